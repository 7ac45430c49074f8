// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/track_bar.h"

#include <QKeyEvent>

namespace forms {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setRange(0, 10);
    setValue(0);
    // Smallest value at the top, and the Up key moves the thumb up.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setTickPosition(QSlider::TicksRight);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
    setAttribute(Qt::WA_NoMousePropagation);
    connect(this, &QSlider::valueChanged, this, [this] { OnChange.fire(this); });
}

// Qt's inverted controls would turn Left into a step towards 10; here Left
// goes with Up and Right with Down, whatever the orientation.
void TrackBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Right: triggerAction(SliderSingleStepAdd); break;
    default: QSlider::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace forms
