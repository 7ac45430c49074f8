// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/pointer_router.h"

#include <QApplication>
#include <QMouseEvent>

namespace forms {

PointerRouter::PointerRouter(QWidget* form) : QObject(form), form_(form) {
    qApp->installEventFilter(this);
}

bool PointerRouter::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != form_)
        return false;
    return route(widget, static_cast<QMouseEvent*>(event));
}

QWidget* PointerRouter::widgetUnder(const QPointF& global) const {
    const QPoint local = form_->mapFromGlobal(global.toPoint());
    if (!form_->rect().contains(local))
        return nullptr;
    QWidget* child = form_->childAt(local);
    return child ? child : form_;
}

// Decides once per event: Qt hands an ignored mouse event on to the
// receiver's parents, and those later sightings carry the same key.
bool PointerRouter::route(QWidget* receiver, QMouseEvent* event) {
    const EventKey key{event->type(), event->timestamp(), event->button(), event->buttons(),
                       event->globalPosition()};
    if (key == decided_)
        return false;
    decided_ = key;

    // A capture whose release went elsewhere (a dialog took the pointer) ends
    // with the next event that finds the left button up.
    const bool leftRelease = event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton;
    if (capture_ && !(event->buttons() & Qt::LeftButton) && !leftRelease)
        capture_ = nullptr;

    QWidget* target = capture_ ? capture_.data() : widgetUnder(event->globalPosition());
    const bool leftPress = (event->type() == QEvent::MouseButtonPress ||
                            event->type() == QEvent::MouseButtonDblClick) && event->button() == Qt::LeftButton;
    if (leftPress && !capture_)
        capture_ = target;
    if (leftRelease)
        capture_ = nullptr;

    if (target && (target == receiver || receiver->isAncestorOf(target)))
        return false;
    if (target)
        resend(target, event);
    return true;
}

void PointerRouter::resend(QWidget* target, QMouseEvent* event) {
    const QPointF global = event->globalPosition();
    QMouseEvent copy(event->type(), target->mapFromGlobal(global), target->window()->mapFromGlobal(global), global,
                     event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    // The copy carries the key just decided, so it passes the filter as it is
    // delivered and handed on to the target's parents.
    copy.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(target, &copy);
}

}  // namespace forms
