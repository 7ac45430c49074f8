// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace forms {

// Builds a form's menus from MenuItem objects, each holding one QAction. Adding an item places
// that action in a menu bar, a popup menu or another item's submenu, and records the item in the
// list there; ownership does not move. Choosing the action fires OnClick with its item as sender.
MenuItem::MenuItem(QObject* owner, const QString& name, const QString& caption, MenuItemKind kind)
    : QObject(owner), kind_(kind), action_(new QAction(caption, this)) {
    setObjectName(name);
    action_->setObjectName(name);
    action_->setSeparator(kind == MenuItemKind::Separator);
    action_->setCheckable(kind == MenuItemKind::Check);
    // QAction toggles a checkable item before it emits triggered().
    connect(action_, &QAction::triggered, this, [this] { OnClick.fire(this); });
}

MenuItem::~MenuItem() {
    // The submenu has no parent and QAction::setMenu takes no ownership, so it is freed here; null
    // for an item without one.
    delete submenu_;
}

QString MenuItem::caption() const { return action_->text(); }
bool MenuItem::checked() const { return action_->isChecked(); }
void MenuItem::setChecked(bool checked) { action_->setChecked(checked); }
bool MenuItem::enabled() const { return action_->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { action_->setEnabled(enabled); }

void MenuItem::add(MenuItem* item) {
    // Made on the first add only, so an item without children remains a plain action. The
    // submenu's title is the caption at that moment.
    if (!submenu_) {
        submenu_ = new QMenu(action_->text());
        submenu_->setObjectName(objectName() + QStringLiteral("Menu"));
        action_->setMenu(submenu_);
    }
    submenu_->addAction(item->action());
    items_.push_back(item);
}

MainMenu::MainMenu(QWidget* form, const QString& name) : QObject(form), bar_(new QMenuBar(form)) {
    setObjectName(name);
    bar_->setObjectName(name);
    // The menu bar belongs to the window, above its client area, also on
    // desktops that offer a global menu bar of their own.
    bar_->setNativeMenuBar(false);
    // In any other widget the bar stays an ordinary child.
    if (auto* window = qobject_cast<QMainWindow*>(form))
        window->setMenuBar(bar_);
}

void MainMenu::add(MenuItem* menu) {
    bar_->addAction(menu->action());
    items_.push_back(menu);
}

PopupMenu::PopupMenu(QWidget* owner, const QString& name) : QObject(owner), menu_(new QMenu(owner)) {
    setObjectName(name);
    menu_->setObjectName(name);
}

void PopupMenu::add(MenuItem* item) {
    menu_->addAction(item->action());
    items_.push_back(item);
}

}  // namespace forms
