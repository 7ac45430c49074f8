// SPDX-License-Identifier: GPL-3.0-or-later
// The pen-width track bar's tick marks stand out from the bar's background
// whatever the palette: light, dark, and the two plain contrasts.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <set>

#include "forms/track_bar.h"

namespace {

struct Scheme {
    const char* name;
    QColor window, windowText, button, base, text, highlight;
};

QPalette paletteOf(const Scheme& s) {
    QPalette p(s.window);
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Highlight, s.highlight);
    return p;
}

// How far apart two colours are in lightness, 0 to 255.
int contrast(QRgb a, QRgb b) {
    return std::abs(QColor(a).lightness() - QColor(b).lightness());
}

TEST(TrackBarPalette, TickMarksStandOutFromTheBackground) {
    const Scheme schemes[] = {
        {"light", QColor(0xef, 0xef, 0xef), Qt::black, QColor(0xef, 0xef, 0xef), Qt::white, Qt::black, QColor(0x30, 0x8c, 0xc6)},
        {"dark", QColor(0x2a, 0x2e, 0x32), QColor(0xfc, 0xfc, 0xfc), QColor(0x31, 0x36, 0x3b), QColor(0x1b, 0x1e, 0x20),
         QColor(0xfc, 0xfc, 0xfc), QColor(0x3d, 0xae, 0xe9)},
        {"black", Qt::black, Qt::white, Qt::black, Qt::black, Qt::white, Qt::white},
        {"white", Qt::white, Qt::black, Qt::white, Qt::white, Qt::black, Qt::black},
    };
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.name);
        QWidget box;
        box.setPalette(paletteOf(s));
        box.setAutoFillBackground(true);
        box.resize(67, 97);
        forms::TrackBar bar(&box);
        bar.setGeometry(17, 8, 33, 81);  // as the window places it
        const QImage shot = bar.grab().toImage();
        const QRgb background = s.window.rgb();
        // The ticks lie right of the groove and the thumb, in the bar's
        // right third: each is a short row of pixels that stand out.
        std::set<int> tickRows;
        for (int y = 0; y < shot.height(); ++y) {
            int standing = 0;
            for (int x = shot.width() * 2 / 3; x < shot.width(); ++x)
                standing += contrast(shot.pixel(x, y), background) >= 64;
            if (standing >= 2)
                tickRows.insert(y);
        }
        // Eleven marks, 0 to 10, each its own run of rows.
        int marks = 0;
        for (auto it = tickRows.begin(); it != tickRows.end(); ++it)
            marks += it == tickRows.begin() || *std::prev(it) != *it - 1;
        EXPECT_EQ(marks, 11);
    }
}

}  // namespace
