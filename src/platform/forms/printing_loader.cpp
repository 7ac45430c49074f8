// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <string>

#include "forms/component_error.h"

namespace forms {

namespace {

// Where the module is: installed, at the same place relative to the program
// as the install rule puts it; in the build tree, where it was built, for
// programs run from there (the program and the tests) and for no others.
QStringList modulePaths() {
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList paths{QDir(programDir).filePath(QStringLiteral(HUABU_PRINTING_FROM_PROGRAM))};
    const QString buildTree = QFileInfo(QStringLiteral(HUABU_BUILD_TREE)).canonicalFilePath();
    if (!buildTree.isEmpty() && QFileInfo(programDir).canonicalFilePath().startsWith(buildTree + '/'))
        paths << QStringLiteral(HUABU_PRINTING_BUILT);
    return paths;
}

}  // namespace

NewPrinting findPrintingEntry(const QStringList& paths) {
    // The reason is the program's own: Qt's would come in the language of
    // Qt's catalogue, in the middle of the program's English message.
    std::string why;
    for (const QString& path : paths) {
        QLibrary module(path);
        // The module stays loaded: its objects live until the program ends.
        if (auto entry = reinterpret_cast<NewPrinting>(module.resolve("huabuNewPrinting")))
            return entry;
        if (why.empty()) {
            const std::string file = QDir::toNativeSeparators(QDir::cleanPath(path)).toStdString();
            if (!QFileInfo::exists(path))
                why = file + " does not exist";
            else if (!module.isLoaded())
                why = file + " is not a library that can be loaded";
            else
                why = file + " is not the program's printing module";
        }
    }
    throw ComponentError("Cannot load the printing module: " + why);
}

std::unique_ptr<Printing> loadPrinting() {
    static const NewPrinting entry = findPrintingEntry(modulePaths());
    return std::unique_ptr<Printing>(entry());
}

}  // namespace forms
