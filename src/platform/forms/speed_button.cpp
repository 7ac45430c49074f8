#include "forms/speed_button.h"

#include <QButtonGroup>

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
    // Captions of three characters must fit a 33-pixel button.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    setAttribute(Qt::WA_NoMousePropagation);
    if (groupIndex != 0) {
        setCheckable(true);
        radioGroup(parent, groupIndex)->addButton(this);
    }
    connect(this, &QToolButton::clicked, this, [this] { OnClick.fire(this); });
}

}  // namespace forms
