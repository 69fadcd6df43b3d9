// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/slider_marks.h"

namespace quillon {

// Only these five ranges have marks of their own. -12 to 12 and 0 to 9 get one mark per value (25
// and 10), and any other range gets 0.
int sliderScaleMarks(int minimum, int maximum) {
    if (minimum == 0 && maximum == 99)
        return 11;
    if (minimum == -99 && maximum == 99)
        return 21;
    if (minimum == -12 && maximum == 12)
        return 25;
    if (minimum == 0 && maximum == 9)
        return 10;
    if (minimum == 0 && maximum == 127)
        return 11;
    return 0;
}

} // namespace quillon
