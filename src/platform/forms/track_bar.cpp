// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/track_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionSlider>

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

// The tick marks again, where the style put them, in the palette's text
// colour: a style may draw them in a shade of the background (Fusion does),
// which under a dark palette is dark on dark. The style draws the ticks
// alone into a pixmap whose every drawn pixel then takes the text colour.
void TrackBar::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderTickmarks;
    const qreal ratio = devicePixelRatioF();
    QPixmap ticks(size() * ratio);
    ticks.setDevicePixelRatio(ratio);
    ticks.fill(Qt::transparent);
    {
        QPainter painter(&ticks);
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(rect(), palette().color(QPalette::WindowText));
    }
    QPainter(this).drawPixmap(0, 0, ticks);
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
