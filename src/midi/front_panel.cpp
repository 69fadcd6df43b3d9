// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/front_panel.h"

#include "midi/catalogue.h"

namespace quillon {

Bytes frontPanelMessage(int slider, int value, int channel) {
    // The slider number is sent as the third address byte, after 00h and 05h.
    return parameterChange(0x00, 0x05, static_cast<Byte>(slider), value, channel);
}

} // namespace quillon
