// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/value_entry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "model/text_format.h"

namespace quillon {

namespace {

namespace entry_texts {
constexpr const char* kEmpty = "Type a value from ";
constexpr const char* kOutside = " is outside ";
constexpr const char* kNoValue = " is no value here: type ";
constexpr const char* kSeveral = " fits several values (";
constexpr const char* kTypeMore = "): type more";
} // namespace entry_texts

// Lower case, no blanks at the ends, runs of blanks as one: how typed and shown texts are compared.
std::string folded(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The number a text begins with ("+05" 5, "-12" -12, "049 a. bass" 49), or nothing.
std::optional<int> leadingNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 1000000)
        n = n * 10 + (text[i++] - '0');
    if (i == digits)
        return std::nullopt;
    return static_cast<int>(negative ? -n : n);
}

// Whether the whole text is one number.
bool isNumber(std::string_view text) {
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return text.size() > sign &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Whether `word` starts one of the words of `text` (a word starts the text or follows a blank, a dot or a
// dash).
bool startsAWord(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if (at == 0 || text[at - 1] == ' ' || text[at - 1] == '.' || text[at - 1] == '-')
            return true;
    return false;
}

// A shown text without the number it begins with: "hall" of "1 hall", "a. bass2lp" of "049 a. bass2lp".
std::string withoutNumber(const std::string& text) {
    const std::size_t at = text.find_first_not_of("+-0123456789");
    if (at == 0 || at == std::string::npos)
        return at == 0 ? text : std::string();
    return folded(text.substr(at));
}

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i)
        out += (i ? ", " : "") + names[i];
    return names.size() > 3 ? out + ", ..." : out;
}

} // namespace

std::string shownRange(int minimum, int maximum, const ShownText& shown) {
    return trimmed(shown(minimum)) + " to " + trimmed(shown(maximum));
}

bool shownAsNames(int minimum, int maximum, const ShownText& shown) {
    for (int v = minimum; v <= maximum; ++v) {
        const std::string text = shown(v);
        int run = 0;
        for (const char c : text)
            if ((run = std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0) >= 4)
                return true;
    }
    return false;
}

TypedValue parseShownValue(std::string_view typed, int minimum, int maximum, const ShownText& shown) {
    const std::string text = folded(typed);
    const std::string quoted = "\"" + std::string(typed) + "\"";
    std::vector<std::pair<int, std::string>> values;
    for (int v = minimum; v <= maximum; ++v)
        values.emplace_back(v, folded(shown(v)));
    // An empty text is the value shown blank (a stage switch that is off), where there is one.
    for (const auto& [v, s] : values)
        if (s == text)
            return {v, {}};
    if (text.empty())
        return {std::nullopt, entry_texts::kEmpty + shownRange(minimum, maximum, shown)};
    if (isNumber(text)) {
        const int number = *leadingNumber(text);
        std::optional<int> found;
        for (const auto& [v, s] : values)
            if (leadingNumber(s) == number && (!found || isNumber(s)))
                found = v;
        if (found)
            return {found, {}};
        if (isNumber(values.front().second))
            return {std::nullopt, quoted + entry_texts::kOutside + shownRange(minimum, maximum, shown)};
    }
    std::vector<int> fits;
    for (const auto& [v, s] : values)
        if (startsAWord(s, text))
            fits.push_back(v);
    if (fits.size() == 1)
        return {fits.front(), {}};
    // "hall" is "1 Hall", not "2 Ensemble Hall": a name typed whole beats the names it begins.
    for (const int v : fits)
        if (withoutNumber(values[static_cast<std::size_t>(v - minimum)].second) == text)
            return {v, {}};
    if (fits.empty())
        return {std::nullopt, quoted + entry_texts::kNoValue + shownRange(minimum, maximum, shown)};
    std::vector<std::string> names;
    for (const int v : fits)
        names.push_back(trimmed(shown(v)));
    return {std::nullopt, quoted + entry_texts::kSeveral + listed(names) + entry_texts::kTypeMore};
}

} // namespace quillon
