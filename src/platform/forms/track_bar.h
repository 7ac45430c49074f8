// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

#include "forms/events.h"

namespace forms {

// A vertical track bar from 0 at the top to 10 at the bottom, a tick at every
// value on the right, in the palette's text colour; the arrow keys step 1 and the page keys 2. Up and Left
// move the thumb towards 0, Down and Right towards 10.
class TrackBar : public QSlider {
public:
    explicit TrackBar(QWidget* parent);

    int position() const { return value(); }
    void setPosition(int position) { setValue(position); }

    // Fires whenever the position changes, by mouse or keyboard.
    NotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
