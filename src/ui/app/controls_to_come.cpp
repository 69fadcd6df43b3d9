// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/controls_to_come.h"

#include <QAction>

namespace quillon {

namespace {
constexpr const char* kStillToComeProperty = "stillToCome";
} // namespace

const QStringList& controlsStillToCome() {
    static const QStringList controls{
        // Main window: File menu.
    };
    return controls;
}

void greyControlsStillToCome(QWidget* window) {
    for (QAction* action : window->findChildren<QAction*>())
        if (controlsStillToCome().contains(action->objectName())) {
            action->setEnabled(false);
            action->setProperty(kStillToComeProperty, true);
        }
}

bool isStillToCome(const QObject* control) {
    return control && control->property(kStillToComeProperty).toBool();
}

} // namespace quillon
