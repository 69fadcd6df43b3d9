// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "midi/port_catalog.h"

namespace quillon {

class Virtual01WDevice;

// Makes the program's resources (the manual) available; call once after QApplication exists.
void initQuillonResources();

// The MIDI systems the GUI offers: ALSA and JACK where they work, and always the built-in Virtual 01W.
// `notice` receives the line that says which systems are missing, or an empty text.
std::shared_ptr<PortCatalog> guiPortCatalog(std::shared_ptr<Virtual01WDevice> device,
                                            std::string* notice = nullptr);

} // namespace quillon
