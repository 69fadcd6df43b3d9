// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QObject>
#include <functional>
#include <map>

namespace quillon {

// The program editor's quick-choice pop-up menus. A choice calls the handler with the menu's name, the
// tag its caller set (which oscillator or field) and the index chosen; the program parameters wire it.
class QuickMenus : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& menu, int tag, int choice)>;
    explicit QuickMenus(QObject* parent = nullptr);
    ~QuickMenus() override;

    QMenu* menu(const QString& name) const;
    // Shows a menu at `where` for the target `tag`.
    void popup(const QString& name, int tag, const QPoint& where);
    void setHandler(Handler handler) { m_handler = std::move(handler); }

private:
    std::map<QString, QMenu*> m_menus;
    Handler m_handler;
    int m_tag = 0;
};

} // namespace quillon
