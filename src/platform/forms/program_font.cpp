// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>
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

// Sets the program's font back whenever something else sets the
// application's font. Queued, so that the other change has finished first.
class KeepFont : public QObject {
public:
    using QObject::QObject;
    QFont font;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange && QApplication::font() != font)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QApplication::font() != font)
                        QApplication::setFont(font);
                },
                Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

QString programFontFamily() {
    const QString builtIn = builtInFamily();
    return builtIn.isEmpty() ? QString::fromLatin1(systemFamily) : builtIn;
}

void preferTraditionalChineseFonts() {
    // The program speaks Traditional Chinese whatever the user's locale, so
    // fontconfig, which takes its language from the locale, is told so: a
    // character the built-in font lacks (a file name, Qt's own dialogs) then
    // comes from the Traditional Chinese face it was cut from, as before the
    // cut, not from the locale's preferred CJK face. A language the user set
    // for fontconfig alone is left as it is.
    if (qEnvironmentVariableIsEmpty("FC_LANG"))
        qputenv("FC_LANG", "zh-tw");
}

void useProgramFont() {
    // One family: a list would make Qt gather its fallback fonts before the
    // window is shown; alone, it does so when a character is missing.
    QFont font(programFontFamily());
    font.setPixelSize(11);
    QApplication::setFont(font);
    // The window's layout is made for this font, and a platform theme may
    // set its user's font over it once the event loop runs, and again when
    // its settings change (qt6ct does both): it is set back each time.
    // Guarded: the keeper ends with its application, and a later one gets
    // a keeper of its own.
    static QPointer<KeepFont> keeper;
    if (keeper.isNull() || keeper->parent() != qApp) {
        keeper = new KeepFont(qApp);
        qApp->installEventFilter(keeper);
    }
    keeper->font = font;
}

}  // namespace forms
