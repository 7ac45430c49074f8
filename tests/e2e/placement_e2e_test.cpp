// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on screens smaller than its layout was made for: it keeps
// the layout's place along each side where it fits, else moves just enough
// to lie on the screen, else starts at the screen's edge.
#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

#include "x_session.h"

namespace {

// Where the window lies along one side of the screen.
enum class Along { Layout, FlushToEnd, AtStart };

struct Screen {
    QSize size;
    double scale;
    Along x, y;
};

std::ostream& operator<<(std::ostream& out, const Screen& s) {
    return out << s.size.width() << "x" << s.size.height() << " at scale " << s.scale;
}

// The layout's place, (281, 286) in the window's own pixels.
constexpr int kLayoutX = 281, kLayoutY = 286;

int expectedStart(Along along, int layout, double scale, int length, int screenLength) {
    switch (along) {
    case Along::Layout: return int(layout * scale);
    case Along::FlushToEnd: return screenLength - length;
    case Along::AtStart: break;
    }
    return 0;
}

TEST(PlacementOnX, WindowLiesOnSmallScreens) {
    const Screen screens[] = {
        {{1280, 1024}, 1, Along::Layout, Along::Layout},
        {{1024, 768}, 1, Along::FlushToEnd, Along::FlushToEnd},
        {{1366, 768}, 1, Along::Layout, Along::FlushToEnd},
        {{2400, 1500}, 2, Along::Layout, Along::FlushToEnd},
        {{1366, 768}, 2, Along::AtStart, Along::AtStart},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::PrintToString(s));
        e2e::XSession session;
        session.setScreen(s.size, s.scale);
        // start() waits until the window is painted where the screen shows
        // it: the status bar at its bottom-left corner, when on the screen.
        ASSERT_TRUE(session.start(QStringLiteral(HUABU_PROGRAM))) << session.error().toStdString();
        const QRect window = session.window();
        EXPECT_EQ(window.x(), expectedStart(s.x, kLayoutX, s.scale, window.width(), s.size.width()));
        EXPECT_EQ(window.y(), expectedStart(s.y, kLayoutY, s.scale, window.height(), s.size.height()));
        if (s.x != Along::AtStart && s.y != Along::AtStart) {
            EXPECT_TRUE(QRect(QPoint(0, 0), s.size).contains(window)) << "window off the screen";
        }
    }
}

}  // namespace
