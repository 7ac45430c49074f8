#pragma once

#include <QObject>
#include <memory>

class QPrinter;

class QWidget;

namespace forms {

// The printer set-up dialog: page and printer settings, kept by the
// platform's printer support; nothing of the program reads them.
class PrinterSetupDialog : public QObject {
public:
    PrinterSetupDialog(QWidget* owner, const QString& name);
    ~PrinterSetupDialog() override;
    // Shows the dialog modally; true when confirmed.
    bool execute();

private:
    QWidget* owner_;
    std::unique_ptr<QPrinter> printer_;  // keeps what was chosen for the session
};

// The print dialog.
class PrintDialog : public QObject {
public:
    PrintDialog(QWidget* owner, const QString& name);
    bool execute();

private:
    QWidget* owner_;
};

}  // namespace forms
