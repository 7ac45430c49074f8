// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/font_dialog.h"

#include <QFontDialog>

namespace forms {

// The font outlives each dialog: execute() builds a new one from it every time and stores the
// selection only on confirmation, so cancelling keeps the previous font.
FontDialog::FontDialog(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) {
    setObjectName(name);
}

bool FontDialog::execute() {
    QFontDialog dialog(font_, owner_);
    dialog.setObjectName(objectName());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font_ = dialog.selectedFont();
    return true;
}

}  // namespace forms
