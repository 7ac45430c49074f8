// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

#include "forms/events.h"

namespace forms {

// A tool-bar button that takes no keyboard focus. Buttons of one parent that
// share a group number other than 0 form a radio group: the one clicked last
// stays down, none is down at start, and a click on the button already down
// leaves it down and clicks it again. Buttons of group 0 spring back.
class SpeedButton : public QToolButton {
public:
    SpeedButton(QWidget* parent, int groupIndex);

    int groupIndex() const { return groupIndex_; }
    bool down() const { return isChecked(); }

    // The font the caption is drawn in: the window's, its characters made
    // narrower (not smaller) when that is what it takes to keep the caption
    // clear of the bevel.
    QFont captionFont() const;

    NotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int groupIndex_;
};

}  // namespace forms
