// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QObject>

class QWidget;

namespace forms {

// The font dialog, holding the font it opens on and returns.
class FontDialog : public QObject {
public:
    FontDialog(QWidget* owner, const QString& name);

    QFont font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }
    // Shows the dialog modally; on confirmation font() is the font chosen.
    bool execute();

private:
    QWidget* owner_;
    QFont font_;
};

}  // namespace forms
