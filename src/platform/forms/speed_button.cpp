// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/speed_button.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <cmath>

namespace forms {

namespace {

QButtonGroup* radioGroup(QWidget* parent, int index) {
    const QString name = QStringLiteral("speedButtonGroup%1").arg(index);
    auto* group = parent->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(parent);
        group->setObjectName(name);
        group->setExclusive(true);
    }
    return group;
}

}  // namespace

SpeedButton::SpeedButton(QWidget* parent, int groupIndex) : QToolButton(parent), groupIndex_(groupIndex) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAttribute(Qt::WA_NoMousePropagation);
    if (groupIndex != 0) {
        setCheckable(true);
        radioGroup(parent, groupIndex)->addButton(this);
    }
    connect(this, &QToolButton::clicked, this, [this] { OnClick.fire(this); });
}

namespace {

// The bevel's width, and the gap kept between it and the caption.
constexpr int kBevel = 1;
constexpr int kGap = 1;

}  // namespace

QFont SpeedButton::captionFont() const {
    QFont captionFont = font();
    const QString caption = text();
    const int room = width() - 2 * (kBevel + kGap);
    const qreal advance = QFontMetricsF(captionFont).horizontalAdvance(caption);
    // Three CJK characters at the window's size are as wide as the button and
    // their ink fills their cells, so closer spacing would run them into each
    // other; narrower characters of the same height keep them apart.
    if (advance > room)
        captionFont.setStretch(static_cast<int>(std::floor(100 * room / advance)));
    return captionFont;
}

// The style would draw the caption inside its own margins, which leave a
// three-character caption too little room; the bevel is the style's, the
// caption is placed here, centred on whole pixels.
void SpeedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QString caption = text();
    if (caption.isEmpty())
        return;
    const QFont shown = captionFont();
    const QFontMetricsF metrics(shown);
    const int x = static_cast<int>(std::lround((width() - metrics.horizontalAdvance(caption)) / 2));
    const int baseline = static_cast<int>(std::lround((height() - metrics.height()) / 2 + metrics.ascent()));
    painter.setFont(shown);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QPoint(x, baseline), caption);
}

}  // namespace forms
