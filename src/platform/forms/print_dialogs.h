// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

class QPrinter;
class QWidget;

namespace forms {

class Printing;

// The printer set-up dialog: the printer, its paper size and the page's
// orientation. The choice is kept in a printer object for the session; nothing
// of the program reads it, and nothing is written to settings. Qt's print
// support is loaded when the dialog is first shown (forms/printing.h).
class PrinterSetupDialog : public QObject {
public:
    PrinterSetupDialog(QWidget* owner, const QString& name);
    ~PrinterSetupDialog() override;
    // Shows the dialog modally; true when confirmed, and only then is the
    // choice kept.
    bool execute();

    // The session's printer, made on the first execute(); null before.
    const QPrinter* printer() const;

private:
    QWidget* owner_;
    std::unique_ptr<Printing> printing_;
};

// The print dialog.
class PrintDialog : public QObject {
public:
    PrintDialog(QWidget* owner, const QString& name);
    ~PrintDialog() override;
    bool execute();

private:
    QWidget* owner_;
    std::unique_ptr<Printing> printing_;
};

}  // namespace forms
