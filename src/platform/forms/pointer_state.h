// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMouseEvent>
#include <optional>

#include "forms/events.h"

namespace forms {

// The modifier keys and every mouse button held during a Qt mouse event.
inline ShiftState shiftState(const QMouseEvent* event) {
    ShiftState state;
    const auto mods = event->modifiers();
    if (mods & Qt::ShiftModifier) state |= ShiftFlag::Shift;
    if (mods & Qt::AltModifier) state |= ShiftFlag::Alt;
    if (mods & Qt::ControlModifier) state |= ShiftFlag::Ctrl;
    const auto buttons = event->buttons();
    if (buttons & Qt::LeftButton) state |= ShiftFlag::Left;
    if (buttons & Qt::RightButton) state |= ShiftFlag::Right;
    if (buttons & Qt::MiddleButton) state |= ShiftFlag::Middle;
    return state;
}

// The button a press or release is about; none for the other buttons Qt knows.
inline std::optional<MouseButton> mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

}  // namespace forms
