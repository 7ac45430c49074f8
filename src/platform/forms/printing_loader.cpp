// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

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

using NewPrinting = Printing* (*)();

NewPrinting findEntry() {
    QString why;
    for (const QString& path : modulePaths()) {
        QLibrary module(path);
        // The module stays loaded: its objects live until the program ends.
        if (auto entry = reinterpret_cast<NewPrinting>(module.resolve("huabuNewPrinting")))
            return entry;
        why = module.errorString();
    }
    throw ComponentError("Cannot load the printing module: " + why.toStdString());
}

}  // namespace

std::unique_ptr<Printing> loadPrinting() {
    static const NewPrinting entry = findEntry();
    return std::unique_ptr<Printing>(entry());
}

}  // namespace forms
