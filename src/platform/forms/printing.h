// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

namespace forms {

// The print dialogs, kept with Qt's print support in a module of their own
// (printing/) that the program loads the first time one of them is shown:
// linked into the program, Qt's print support would be loaded and relocated
// at every start-up for dialogs that most runs never open.
class Printing {
public:
    virtual ~Printing() = default;

    // The printer set-up dialog, modal, over `owner`; true when confirmed,
    // and only then is the choice kept, in a printer made on the first call.
    virtual bool setUpPrinter(QWidget* owner, const QString& dialogName) = 0;
    // The printer chosen so far; null before the set-up dialog was shown.
    virtual const QPrinter* printer() const = 0;
    // Qt's print dialog over `owner`, for a printer of its own.
    virtual bool print(QWidget* owner, const QString& dialogName) = 0;
};

// A new Printing from the module, loaded on the first call. Throws
// ComponentError naming the module when it cannot be loaded.
std::unique_ptr<Printing> loadPrinting();

// The module's entry from the first of `paths` that has it, as loadPrinting()
// looks for it. Throws ComponentError when none has it, with the reason the
// first path gave in the program's own words.
using NewPrinting = Printing* (*)();
NewPrinting findPrintingEntry(const QStringList& paths);

}  // namespace forms

// The module's one entry, looked up by this name: a new Printing, owned by
// the caller.
extern "C" forms::Printing* huabuNewPrinting();
