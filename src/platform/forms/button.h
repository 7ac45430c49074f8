// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

#include "forms/events.h"

namespace forms {

// A push button; a left click fires OnClick.
class Button : public QPushButton {
public:
    Button(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
        setAttribute(Qt::WA_NoMousePropagation);
        connect(this, &QPushButton::clicked, this, [this] { OnClick.fire(this); });
    }

    NotifyEvent OnClick;
};

}  // namespace forms
