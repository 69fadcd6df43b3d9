// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillon {

// The popup slider's scale marks for its range (0 when the range has none of its own).
int sliderScaleMarks(int minimum, int maximum);

} // namespace quillon
