// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace forms {

// A plain container with a raised one-pixel bevel on the button-face colour.
// Pointer events over its empty parts stay with it.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
