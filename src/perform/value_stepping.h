// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillon {

// A click on a value label below a slider steps it: minimum -> middle -> maximum -> minimum; any other
// value goes to the minimum.
inline int steppedValue(int value, int minimum, int maximum) {
    const int middle = minimum + (maximum - minimum) / 2;
    if (value == minimum)
        return middle;
    if (value == middle)
        return maximum;
    return minimum;
}

} // namespace quillon
