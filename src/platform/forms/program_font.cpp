// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

#include "forms/application.h"

namespace forms {

namespace {

// The face the built-in font was cut from, and what the program asks for
// when the build had no font to cut.
const char systemFamily[] = "Noto Sans CJK TC";

// The family of the built-in font, registered the first time it is asked
// for; empty when the program has none built in or Qt refuses it.
QString builtInFamily() {
#ifdef HUABU_PROGRAM_FONT
    static const QString family = [] {
        const QResource font(QStringLiteral(HUABU_PROGRAM_FONT));
        if (!font.isValid() || font.compressionAlgorithm() != QResource::NoCompression)
            return QString();
        // Stored uncompressed: Qt reads the font where the program holds it.
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                                        static_cast<qsizetype>(font.size()));
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(data));
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
#else
    return {};
#endif
}

}  // namespace

QString programFontFamily() {
    const QString builtIn = builtInFamily();
    return builtIn.isEmpty() ? QString::fromLatin1(systemFamily) : builtIn;
}

void useProgramFont() {
    QFont font(programFontFamily());
    // Characters the built-in font lacks (a file name, Qt's own dialogs)
    // come from the face it was cut from, loaded only then, so that they
    // look as they did before the cut; what that face lacks, from the
    // system's other fonts.
    if (font.family() != QLatin1String(systemFamily))
        font.setFamilies({font.family(), QString::fromLatin1(systemFamily)});
    font.setPixelSize(11);
    QApplication::setFont(font);
}

}  // namespace forms
