// SPDX-License-Identifier: GPL-3.0-or-later
// screenshot OUT.png [WxH+X+Y]: saves the X screen of $DISPLAY as a PNG file,
// for the end-to-end tests and the README. With a geometry (as xdotool and
// xwininfo print it) only that rectangle of the screen is saved.
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>

namespace {

// Reads "WxH+X+Y"; an empty rectangle when the text is not one.
QRect parseGeometry(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})\\+(\\d{1,5})\\+(\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: screenshot OUT.png [WxH+X+Y]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QRect area;
    if (argc == 3) {
        area = parseGeometry(QString::fromLocal8Bit(argv[2]));
        if (area.isEmpty()) {
            std::fprintf(stderr, "screenshot: %s is not a geometry WxH+X+Y\n", argv[2]);
            return 2;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screenshot: cannot grab the screen\n");
        return 1;
    }
    if (!area.isEmpty() && !screen->geometry().contains(area)) {
        std::fprintf(stderr, "screenshot: %s lies outside the screen\n", argv[2]);
        return 2;
    }
    const QPixmap shot = area.isEmpty() ? screen->grabWindow(0)
                                        : screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "screenshot: cannot grab the screen or write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
