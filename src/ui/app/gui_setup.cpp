// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/gui_setup.h"

#include <QtGlobal>

#include "midi/rtmidi/rtmidi_backend.h"
#include "virtual01w/virtual_01w_device.h"

static void initResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(manual_images); // made by the build from docs/images
}

namespace quillon {

void initQuillonResources() {
    initResourcesOutsideNamespace();
}

std::shared_ptr<PortCatalog> guiPortCatalog(std::shared_ptr<Virtual01WDevice> device) {
    auto catalog = std::make_shared<PortCatalog>();
    for (RtMidiApi api : {RtMidiApi::Alsa, RtMidiApi::Jack}) {
        auto backend = std::make_shared<RtMidiBackend>(api);
        if (backend->usable())
            catalog->addBackend(backend);
    }
    catalog->addBackend(std::make_shared<VirtualMidiBackend>(std::move(device)));
    return catalog;
}

} // namespace quillon
