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

bool ColourDialog::execute() {
    QColorDialog* d = dialog();
    // Qt keeps one set of custom colours for all its colour dialogs.
    for (int i = 0; i < kCustomColourCount; ++i) {
        const Colour c = custom_[static_cast<std::size_t>(i)];
        QColorDialog::setCustomColor(i, c == kEmptyCustomColour ? QColor(Qt::white) : toQColor(c));
    }
    d->setCurrentColor(toQColor(colour_));
    if (d->exec() != QDialog::Accepted)
        return false;
    colour_ = fromQColor(d->selectedColor());
    return true;
}

}  // namespace forms
