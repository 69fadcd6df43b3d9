// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/records.h"

namespace quillon {

// "F0,42,30,2B,41,0,5,2,10,0,F7": the last-command window's form of a message.
std::string lastCommandText(ByteView message);

} // namespace quillon
