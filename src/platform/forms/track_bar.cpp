#include "forms/track_bar.h"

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

}  // namespace forms
