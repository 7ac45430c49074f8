// SPDX-License-Identifier: GPL-3.0-or-later
// readme_screenshot OUT.png: starts the program on a private X server, draws
// a few strokes with the pen and saves the main window alone, for the README.
#include <QCoreApplication>
#include <cmath>
#include <cstdio>

#include "x_session.h"

namespace {

// Presses land clear of the button and the overlay control on the canvas,
// which would take them; strokes may cross them.
std::vector<std::vector<QPoint>> drawing() {
    // A house drawn in one stroke, every edge once.
    const QPoint bottomLeft{360, 400}, bottomRight{520, 400}, topLeft{360, 260}, topRight{520, 260}, roof{440, 170};
    std::vector<std::vector<QPoint>> strokes{
        {bottomLeft, topLeft, topRight, bottomLeft, bottomRight, topLeft, roof, topRight, bottomRight}};
    // A sun, as a polygon of short steps.
    std::vector<QPoint> sun;
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 2 * M_PI / 36;
        sun.push_back({600 + static_cast<int>(std::lround(40 * std::cos(a))),
                       90 + static_cast<int>(std::lround(40 * std::sin(a)))});
    }
    strokes.push_back(sun);
    // Rolling ground.
    std::vector<QPoint> ground;
    for (int x = 20; x <= 660; x += 16)
        ground.push_back({x, 425 + static_cast<int>(std::lround(8 * std::sin(x / 40.0)))});
    strokes.push_back(ground);
    return strokes;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: readme_screenshot OUT.png\n");
        return 2;
    }
    e2e::XSession session;
    bool ok = session.start(QStringLiteral(HUABU_PROGRAM));
    const auto strokes = drawing();
    for (const auto& stroke : strokes)
        ok = ok && session.stroke(1, stroke);
    ok = ok && session.movePointerAway();
    // The last stroke on the screen means every stroke before it is too.
    const std::vector<QPoint>& last = strokes.back();
    QImage shot;
    ok = ok && session.waitForScreen(
                   [&](const QImage& s) {
                       for (const QPoint& p : e2e::pixelsAlong(session.onScreen(last[last.size() - 2]),
                                                               session.onScreen(last.back())))
                           if (!e2e::colourNear(s, p, 0x000000))
                               return false;
                       return true;
                   },
                   QString(), shot);
    ok = ok && session.saveWindow(QString::fromLocal8Bit(argv[1]));
    if (!ok) {
        std::fprintf(stderr, "readme_screenshot: %s\n", qPrintable(session.error()));
        return 1;
    }
    return 0;
}
