// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace quillon {

// "07" for 7: slot and item numbers in lists, labels and exported texts have two digits at least.
template <std::integral Number> std::string twoDigits(Number n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// `text` without the blanks before and after it (names are padded with blanks to their ten characters).
inline std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace quillon
