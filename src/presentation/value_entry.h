// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// How a control shows each value of its range ("-12", "C#2", "L54", "OFF", "049 A. Bass2LP").
using ShownText = std::function<std::string(int value)>;

// A typed text read back as a value of a control: the value, or why the text is none.
struct TypedValue {
    std::optional<int> value;
    std::string refusal; // empty when a value was found
};

// Reads a text typed the way the control shows its values. Case and surrounding blanks do not matter.
// A number names the value shown with that number ("5" is "+05", "49" is "049 A. Bass2LP"); words
// complete a name ("bass2" is "049 A. Bass2LP") as long as one value alone fits them.
TypedValue parseShownValue(std::string_view typed, int minimum, int maximum, const ShownText& shown);

// "0 to 99", "-12 to 12", "C-1 to G9": the ends of the range as they are shown.
std::string shownRange(int minimum, int maximum, const ShownText& shown);

// Whether the values are names worth completing while they are typed (not plain numbers or notes).
bool shownAsNames(int minimum, int maximum, const ShownText& shown);

} // namespace quillon
