// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillon {

// The status line and the message window, for the parts that report to the user. The session keeps both.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void setStatus(const std::string& text) = 0;
    // A message window. Input waits while it is open.
    virtual void showMessage(const std::string& text) = 0;
};

} // namespace quillon
