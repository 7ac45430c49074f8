// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "forms/events.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace forms {

enum class MenuItemKind { Plain, Check, Separator };

// A menu item. A check item toggles its own check mark each time it is
// chosen, before OnClick fires. An item with items of its own opens them as
// a submenu.
class MenuItem : public QObject {
public:
    MenuItem(QObject* owner, const QString& name, const QString& caption, MenuItemKind kind = MenuItemKind::Plain);
    ~MenuItem() override;

    QString caption() const;
    bool checked() const;
    void setChecked(bool checked);
    bool enabled() const;
    void setEnabled(bool enabled);
    bool isCheckItem() const { return kind_ == MenuItemKind::Check; }
    bool isSeparator() const { return kind_ == MenuItemKind::Separator; }

    void add(MenuItem* item);
    const std::vector<MenuItem*>& items() const { return items_; }
    QAction* action() const { return action_; }

    NotifyEvent OnClick;

private:
    MenuItemKind kind_;
    QAction* action_;
    QMenu* submenu_ = nullptr;
    std::vector<MenuItem*> items_;
};

// The menu bar of a form.
class MainMenu : public QObject {
public:
    MainMenu(QWidget* form, const QString& name);

    void add(MenuItem* menu);
    const std::vector<MenuItem*>& items() const { return items_; }
    QMenuBar* bar() const { return bar_; }

private:
    QMenuBar* bar_;
    std::vector<MenuItem*> items_;
};

// A context menu; shown only where a control is given it.
class PopupMenu : public QObject {
public:
    PopupMenu(QWidget* owner, const QString& name);

    void add(MenuItem* item);
    const std::vector<MenuItem*>& items() const { return items_; }
    QMenu* menu() const { return menu_; }

private:
    QMenu* menu_;
    std::vector<MenuItem*> items_;
};

}  // namespace forms
