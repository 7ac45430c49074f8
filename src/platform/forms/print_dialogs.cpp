#include "forms/print_dialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace forms {

// The printer is made only when a dialog is shown: finding printers can take
// long, and the program never prints.
PrinterSetupDialog::PrinterSetupDialog(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) {
    setObjectName(name);
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

bool PrinterSetupDialog::execute() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(printer_.get(), owner_);
    dialog.setObjectName(objectName());
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialog::PrintDialog(QWidget* owner, const QString& name) : QObject(owner), owner_(owner) {
    setObjectName(name);
}

bool PrintDialog::execute() {
    QPrinter printer;
    QPrintDialog dialog(&printer, owner_);
    dialog.setObjectName(objectName());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace forms
