// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillon {

// The flags every part of the session reads and several set.
struct SharedFlags {
    // The editors show an older edit buffer than the model holds and fill themselves again when shown.
    bool editorStale = false;
    // No instrument: requests are answered from the banks kept here.
    bool offline = false;
};

} // namespace quillon
