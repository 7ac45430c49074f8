// SPDX-License-Identifier: GPL-3.0-or-later
// Text of metafile records: glyphs drawn with Qt's fonts into coverage maps
// that the canvas blends through its clip.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "metafile_fonts.h"
#include "metafile_player.h"
#include "playback_canvas.h"

namespace pictures::metafile {
namespace {

QFont makeFont(const TextRun& run) {
    QFont font(fontFamily(run.font));
    font.setWeight(QFont::Weight(std::clamp(run.font.weight > 0 ? run.font.weight : 400, 100, 900)));
    font.setItalic(run.font.italic);
    // Glyphs go where the record's advances say, one by one, at whole-pixel
    // widths as the recording system spaces them: no kerning, no hinting
    // that would move them. Lines are drawn across the whole run instead.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    double em = run.emPixels;
    if (em <= 0 && run.cellPixels > 0) {
        // A positive height is the cell (ascent plus descent), not the em.
        font.setPixelSize(1000);
        const QFontMetricsF probe(font);
        em = run.cellPixels * 1000 / std::max(1.0, probe.ascent() + probe.descent());
    }
    font.setPixelSize(std::clamp(int(std::lround(em)), 1, 4096));
    return font;
}

// A run laid out along its baseline, in device pixels from the reference
// point, before it is turned.
struct Layout {
    QString text;
    QFont font;
    std::vector<QString> glyphs;
    std::vector<QPointF> at;  // each glyph's origin on the baseline
    double width = 0;         // how far the advances reach
    double stretch = 1;       // the glyphs' horizontal scale for a font width
    double ascent = 0, descent = 0;
};

bool haveFonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

Layout layOut(const TextRun& run) {
    Layout l;
    l.text = QString::fromStdU16String(run.text);
    if (isSymbolFont(run.font)) l.text = symbolText(l.text);
    l.font = makeFont(run);
    const QFontMetricsF fm(l.font);
    l.ascent = fm.ascent();
    l.descent = fm.descent();
    if (run.widthPixels > 0 && fm.averageCharWidth() > 0)
        l.stretch = std::clamp(run.widthPixels / fm.averageCharWidth(), 1.0 / 64, 64.0);
    const bool spaced = run.advances.size() == run.text.size();
    const bool rises = run.rises.size() == run.text.size();
    double x = 0, y = 0;
    for (qsizetype i = 0; i < l.text.size(); ++i) {
        const bool pair = l.text.at(i).isHighSurrogate() && i + 1 < l.text.size();
        const QString glyph = l.text.mid(i, pair ? 2 : 1);
        l.glyphs.push_back(glyph);
        l.at.push_back({x, y});
        double advance = 0, rise = 0;
        if (spaced) {
            advance = run.advances[std::size_t(i)] + (pair ? run.advances[std::size_t(i + 1)] : 0);
        } else {
            advance = std::round(fm.horizontalAdvance(glyph) * l.stretch);
        }
        if (rises) rise = run.rises[std::size_t(i)] + (pair ? run.rises[std::size_t(i + 1)] : 0);
        x += advance;
        y -= rise;
        if (pair) ++i;
    }
    l.width = x;
    return l;
}

// Where the run starts and where its baseline is, from the alignment flags.
QPointF alignedStart(const TextRun& run, const Layout& l) {
    constexpr int kRight = 2, kCenter = 6, kBottom = 8, kBaseline = 24;
    double x = 0, baseline = l.ascent;
    if ((run.align & kCenter) == kCenter) x = -l.width / 2;
    else if (run.align & kRight) x = -l.width;
    if ((run.align & kBaseline) == kBaseline) baseline = 0;
    else if (run.align & kBottom) baseline = -l.descent;
    return {x, baseline};
}

// Blends what `paint` draws in white, through the canvas's clip and the
// run's own, in `colour`.
template <typename Paint>
void blendPainted(PlaybackCanvas& canvas, const TextRun& run, const QRect& area, bool antialiased, Colour colour,
                  Paint paint) {
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing, antialiased);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        p.translate(-area.left(), -area.top());
        paint(p);
    }
    std::vector<std::uint8_t> coverage(std::size_t(area.width()) * area.height());
    for (int y = 0; y < area.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) coverage[std::size_t(y) * area.width() + x] = std::uint8_t(qAlpha(row[x]));
    }
    if (!run.clipBox.empty()) {
        // Whole pixels whose centres are inside, as figures are filled.
        QPolygonF box;
        for (PointF p : run.clipBox) box << QPointF(p.x, p.y);
        QImage inside(area.size(), QImage::Format_Alpha8);
        inside.fill(0);
        {
            QPainter p(&inside);
            p.translate(-area.left(), -area.top());
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawPolygon(box);
        }
        for (int y = 0; y < area.height(); ++y) {
            const std::uint8_t* row = inside.constScanLine(y);
            for (int x = 0; x < area.width(); ++x)
                if (row[x] < 128) coverage[std::size_t(y) * area.width() + x] = 0;
        }
    }
    canvas.blendCoverage(area.left(), area.top(), area.width(), area.height(), coverage.data(), colour);
}

}  // namespace

double textRunWidth(const TextRun& run) {
    if (!haveFonts() || run.text.empty()) return 0;
    return layOut(run).width;
}

void PlaybackCanvas::text(const TextRun& run) {
    PlaybackCanvas& canvas = *this;
    // Fonts exist only inside a Qt GUI application.
    if (!haveFonts() || run.text.empty()) return;
    const Layout l = layOut(run);
    if (!std::isfinite(l.width) || std::fabs(l.width) > 1e6) return;
    const QPointF start = alignedStart(run, l);
    const double left = start.x() + std::min(0.0, l.width), right = start.x() + std::max(0.0, l.width);
    const double top = start.y() - l.ascent, bottom = start.y() + l.descent;

    QTransform local;
    local.translate(run.origin.x, run.origin.y);
    local.rotate(-run.angle);
    double lowest = 0, highest = 0;
    for (const QPointF& p : l.at) lowest = std::min(lowest, p.y()), highest = std::max(highest, p.y());
    if (!(highest - lowest <= 1e6)) return;
    const double pad = l.ascent + l.descent;
    const QRectF reach(left - pad, top + lowest - pad, right - left + 2 * pad, bottom - top + highest - lowest + 2 * pad);
    const QRect area = local.mapRect(reach).toAlignedRect().intersected(QRect(0, 0, canvas.width(), canvas.height()));
    if (area.isEmpty()) return;

    if (run.opaqueBackground) {
        // The cells behind the glyphs: the run's advance by the face's height.
        const QPolygonF cells = local.map(QPolygonF(QRectF(left, top, right - left, bottom - top)));
        blendPainted(canvas, run, area, false, run.background, [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPolygon(cells);
        });
    }
    blendPainted(canvas, run, area, true, run.colour, [&](QPainter& p) {
        p.setTransform(local, true);
        p.setFont(l.font);
        p.setPen(Qt::white);
        for (std::size_t i = 0; i < l.glyphs.size(); ++i) {
            p.save();
            p.translate(start + l.at[i]);
            p.rotate(-run.glyphTurn);
            p.scale(l.stretch, 1);
            p.drawText(QPointF(0, 0), l.glyphs[i]);
            p.restore();
        }
        const QFontMetricsF fm(l.font);
        const double thickness = std::max(1.0, std::round(fm.lineWidth()));
        if (run.font.underline)
            p.fillRect(QRectF(left, start.y() + std::round(fm.underlinePos()), right - left, thickness), Qt::white);
        if (run.font.strikeOut)
            p.fillRect(QRectF(left, start.y() - std::round(fm.strikeOutPos()), right - left, thickness), Qt::white);
    });
}

}  // namespace pictures::metafile
