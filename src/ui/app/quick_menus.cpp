// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/quick_menus.h"

namespace quillon {

namespace {
struct MenuText {
    const char* name;
    std::vector<const char*> choices;
};
const MenuText kMenus[] = {
    {"QOscMode", {"SINGLE", "DOUBLE", "DRUMS"}},
    {"QAssign", {"POLY", "MONO"}},
    {"QOctave", {"OCT 32'", "OCT 16'", "OCT 8'", "OCT 4'"}},
    {"QMode", {"OFF", "LOW", "HIGH", "ALL"}},
    {"QPGM", {"TRIANGLE", "SAW UP", "SAW DOWN", "SQUARE", "RANDOM", "SQUARE 2"}},
    {"QOscDes", {"OFF", "OSC 1", "OSC 2", "BOTH"}},
    {"Drum", {"Drum Kit 1", "Drum Kit 2"}},
};
} // namespace

QuickMenus::QuickMenus(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MENU"));
    for (const MenuText& m : kMenus) {
        const QString name = QString::fromLatin1(m.name);
        auto* menu = new QMenu(name);
        menu->setObjectName(name);
        for (int i = 0; i < static_cast<int>(m.choices.size()); ++i) {
            QAction* a = menu->addAction(QString::fromLatin1(m.choices[static_cast<std::size_t>(i)]));
            connect(a, &QAction::triggered, this, [this, name, i] {
                if (m_handler)
                    m_handler(name, m_tag, i);
            });
        }
        m_menus[name] = menu;
    }
}

QuickMenus::~QuickMenus() {
    for (auto& [name, menu] : m_menus)
        delete menu;
}

QMenu* QuickMenus::menu(const QString& name) const {
    const auto it = m_menus.find(name);
    return it == m_menus.end() ? nullptr : it->second;
}

void QuickMenus::popup(const QString& name, int tag, const QPoint& where) {
    m_tag = tag;
    if (QMenu* m = menu(name))
        m->popup(where);
}

} // namespace quillon
