// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFlags>
#include <QObject>
#include <functional>
#include <utility>

#include "forms/guard.h"

namespace forms {

// The control that raised an event.
using Sender = QObject*;

enum class MouseButton { Left, Right, Middle };

// Modifier keys and every mouse button held during a pointer event; a press
// includes the button being pressed. Double marks the second press of a
// double click.
enum class ShiftFlag : unsigned {
    Shift = 1u << 0,
    Alt = 1u << 1,
    Ctrl = 1u << 2,
    Left = 1u << 3,
    Right = 1u << 4,
    Middle = 1u << 5,
    Double = 1u << 6,
};
Q_DECLARE_FLAGS(ShiftState, ShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ShiftState)

// An event of a control, bound to at most one handler. The control raises it
// with fire(), which runs the handler through the one guard; the program may
// call a bound handler directly with invoke(), which lets errors through to
// its own caller (a command that runs another command's handler ends with it).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void bind(Handler handler) { handler_ = std::move(handler); }
    bool bound() const { return static_cast<bool>(handler_); }

    void fire(Args... args) const {
        if (handler_)
            runGuarded([&] { handler_(args...); });
    }
    void invoke(Args... args) const {
        if (handler_)
            handler_(args...);
    }

private:
    Handler handler_;
};

// Binds an event to a handler of a form. The handler is named by a member
// pointer, so a misspelt name or a handler whose parameters do not match
// the event fails to compile; it still runs through the one guard.
template <class Form, class... Args>
void bind(Event<Args...>& event, Form* form, void (Form::*handler)(Args...)) {
    event.bind([form, handler](Args... args) { (form->*handler)(std::forward<Args>(args)...); });
}

using NotifyEvent = Event<Sender>;
using MouseEvent = Event<Sender, MouseButton, ShiftState, int, int>;
using MouseMoveEvent = Event<Sender, ShiftState, int, int>;
using CloseQueryEvent = Event<Sender, bool&>;

}  // namespace forms
