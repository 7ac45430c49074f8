// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QLineEdit>

#include "../forms/modal.h"

// Types a name into a file dialog's name field, as a user does; the dialog
// may still be selecting the name it opened on in its list.
inline void typeName(QFileDialog* dialog, const QString& name) {
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    else
        dialog->selectFile(name);
}
