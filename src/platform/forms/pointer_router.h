// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

namespace forms {

// Delivers the pointer events of one form's window to its controls:
//  - a left press captures the pointer for the control pressed: every event
//    goes to it until the left button is released;
//  - without that capture every event goes to the topmost control under the
//    pointer, whatever control Qt's implicit grab picked: a right or middle
//    drag begun on a control reports to it only while the pointer is over
//    it, and its release reaches whatever control the pointer is over, or
//    none outside the window.
class PointerRouter : public QObject {
public:
    explicit PointerRouter(QWidget* form);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct EventKey {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons buttons;
        QPointF global;
        bool operator==(const EventKey& o) const {
            return type == o.type && timestamp == o.timestamp && button == o.button && buttons == o.buttons &&
                   global == o.global;
        }
    };

    QWidget* widgetUnder(const QPointF& global) const;
    bool route(QWidget* receiver, QMouseEvent* event);
    void resend(QWidget* target, QMouseEvent* event);

    QWidget* form_;
    QPointer<QWidget> capture_;
    EventKey decided_;
};

}  // namespace forms
