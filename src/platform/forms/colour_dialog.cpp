// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/colour_dialog.h"

#include <QColorDialog>

#include "forms/shape.h"

namespace forms {

ColourDialog::ColourDialog(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) {
    setObjectName(name);
    custom_.fill(kEmptyCustomColour);
}

ColourDialog::~ColourDialog() {
    delete dialog_.data();
}

QColorDialog* ColourDialog::dialog() {
    if (!dialog_) {
        dialog_ = new QColorDialog(owner_);
        dialog_->setObjectName(objectName());
        dialog_->setOption(QColorDialog::DontUseNativeDialog);
    }
    return dialog_;
}

namespace {

QColor shownAs(Colour custom) {
    return custom == ColourDialog::kEmptyCustomColour ? QColor(Qt::white) : toQColor(custom);
}

}  // namespace

// Qt keeps one set of custom colours for all its colour dialogs, and the
// dialog changes it as soon as the user adds a colour, confirmed or not. So
// the set is loaded from ours before each showing and taken back only on
// confirmation; a cancelled dialog leaves ours as it was.
bool ColourDialog::execute() {
    QColorDialog* d = dialog();
    for (int i = 0; i < kCustomColourCount; ++i)
        QColorDialog::setCustomColor(i, shownAs(custom_[std::size_t(i)]));
    d->setCurrentColor(toQColor(colour_));
    if (d->exec() != QDialog::Accepted)
        return false;
    colour_ = fromQColor(d->selectedColor());
    for (int i = 0; i < kCustomColourCount; ++i) {
        // A slot still showing what it showed keeps its value, so an empty
        // one stays empty rather than becoming white.
        Colour& slot = custom_[std::size_t(i)];
        const QColor shown = QColorDialog::customColor(i);
        if (shown != shownAs(slot))
            slot = fromQColor(shown);
    }
    return true;
}

}  // namespace forms
