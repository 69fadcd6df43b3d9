// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/records.h"

namespace quillon {

// The front-panel sliders: slider i (0-7) at value v as a parameter change.
Bytes frontPanelMessage(int slider, int value, int channel);

} // namespace quillon
