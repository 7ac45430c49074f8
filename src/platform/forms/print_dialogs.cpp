// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/print_dialogs.h"

#include <QWidget>

#include "forms/printing.h"

namespace forms {

// Both dialogs forward to a Printing object that their first execute() loads and later calls
// reuse. If loading throws, the pointer stays empty and the next execute() tries again.
PrinterSetupDialog::PrinterSetupDialog(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) {
    setObjectName(name);
}

// Defined here, where Printing is a complete type, because the unique_ptr has to delete it.
PrinterSetupDialog::~PrinterSetupDialog() = default;

bool PrinterSetupDialog::execute() {
    if (!printing_)
        printing_ = loadPrinting();
    return printing_->setUpPrinter(owner_, objectName());
}

const QPrinter* PrinterSetupDialog::printer() const {
    return printing_ ? printing_->printer() : nullptr;
}

PrintDialog::PrintDialog(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) {
    setObjectName(name);
}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::execute() {
    if (!printing_)
        printing_ = loadPrinting();
    return printing_->print(owner_, objectName());
}

}  // namespace forms
