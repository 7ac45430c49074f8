// SPDX-License-Identifier: GPL-3.0-or-later
// The printing module's loader when the module is not where it should be: the
// message is the program's, in its one language, even with Qt's Chinese
// catalogue installed (as the test's Application installs it), and names the
// file the program looked for.
#include <gtest/gtest.h>

#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <string>

#include "forms/component_error.h"
#include "forms/printing.h"

namespace {

std::string errorOf(const QStringList& paths) {
    try {
        forms::findPrintingEntry(paths);
    } catch (const forms::ComponentError& e) {
        return e.message();
    }
    return "(loaded)";
}

TEST(PrintingModule, AMissingModuleIsReportedInTheProgramsOwnWords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("modules/huabu_printing.so"));
    const QString text = dir.filePath(QStringLiteral("huabu_printing.so"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    // A real library, but not the module: it lacks the entry.
    const QString other = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    ASSERT_TRUE(QFile::exists(other)) << other.toStdString();

    const struct {
        QStringList paths;
        std::string expected;
    } cases[] = {
        {{missing}, missing.toStdString() + " does not exist"},
        {{text}, text.toStdString() + " is not a library that can be loaded"},
        {{other}, other.toStdString() + " is not the program's printing module"},
        // The installed place is the one named; the build tree's is only a fallback.
        {{missing, text}, missing.toStdString() + " does not exist"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf(c.paths);
        EXPECT_EQ(message, "Cannot load the printing module: " + c.expected);
        // Nothing of Qt's translated reasons; the temporary folder's name is plain ASCII.
        for (unsigned char ch : message) EXPECT_LT(ch, 0x80) << message;
    }
}

}  // namespace
