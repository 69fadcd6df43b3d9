// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillon {

// A program or combination name as a file name the dialog can propose: the padding blanks at the end
// dropped, and every character that a file system would take as a folder separator or refuses in a name
// (/ \ : * ? " < > | and control characters) replaced by "_", as are leading dots and names that Windows
// keeps for devices ("CON", "COM1", ...). Bytes of 80h and above stay as they are (the caller shows them as
// Latin-1). Empty for a name of blanks only.
std::string proposedFileName(const std::string& name);

} // namespace quillon
