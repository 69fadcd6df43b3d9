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

std::shared_ptr<PortCatalog> guiPortCatalog(std::shared_ptr<Virtual01WDevice> device, std::string* notice) {
    auto catalog = std::make_shared<PortCatalog>();
    std::vector<MidiSystemState> systems;
    for (RtMidiApi api : {RtMidiApi::Alsa, RtMidiApi::Jack}) {
        auto backend = std::make_shared<RtMidiBackend>(api);
        systems.push_back({api, backend->usable()});
        if (backend->usable())
            catalog->addBackend(backend);
    }
    catalog->addBackend(std::make_shared<VirtualMidiBackend>(std::move(device)));
    if (notice)
        *notice = missingSystemsNotice(systems, true);
    return catalog;
}

} // namespace quillon
