// SPDX-License-Identifier: GPL-3.0-or-later
// Text of metafile records: character sets of the old form, and glyphs drawn
// with Qt's fonts into a coverage map that the canvas blends through its clip.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "playback_canvas.h"
#include "metafile_player.h"

namespace pictures::metafile {
namespace {

const char* charsetEncoding(int charset) {
    switch (charset) {
    case 128: return "Shift_JIS";
    case 129: return "EUC-KR";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    default: return "windows-1252";
    }
}

QFont makeFont(const TextRun& run) {
    QFont font(QString::fromStdU16String(run.font.face));
    font.setWeight(QFont::Weight(std::clamp(run.font.weight > 0 ? run.font.weight : 400, 100, 900)));
    font.setItalic(run.font.italic);
    font.setUnderline(run.font.underline);
    font.setStrikeOut(run.font.strikeOut);
    double em = run.emPixels;
    if (em <= 0 && run.cellPixels > 0) {
        // A positive height is the cell (ascent plus descent), not the em.
        font.setPixelSize(100);
        const QFontMetricsF probe(font);
        em = run.cellPixels * 100 / std::max(1.0, probe.ascent() + probe.descent());
    }
    font.setPixelSize(std::clamp(int(std::lround(em)), 1, 4096));
    return font;
}

}  // namespace

std::u16string decodeCharset(const std::uint8_t* bytes, std::size_t size, int charset) {
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    QStringDecoder decoder(charsetEncoding(charset));
    const QString text = decoder.isValid() ? QString(decoder(data)) : QString::fromLatin1(data);
    return text.toStdU16String();
}

void PlaybackCanvas::text(const TextRun& run) {
    // Fonts exist only inside a Qt GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const QString text = QString::fromStdU16String(run.text);
    const QFont font = makeFont(run);
    const QFontMetricsF fm(font);
    const bool spaced = run.advances.size() == run.text.size();
    double total = 0;
    if (spaced) {
        for (double a : run.advances) total += a;
    } else {
        total = fm.horizontalAdvance(text);
    }
    if (!std::isfinite(total) || std::fabs(total) > 1e6) return;

    // Offsets of the text's start and baseline from the reference point.
    constexpr int kRight = 2, kCenter = 6, kBottom = 8, kBaseline = 24;
    double startX = 0, baseline = fm.ascent();
    if ((run.align & kCenter) == kCenter) startX = -total / 2;
    else if (run.align & kRight) startX = -total;
    if ((run.align & kBaseline) == kBaseline) baseline = 0;
    else if (run.align & kBottom) baseline = -fm.descent();

    QTransform local;
    local.translate(run.origin.x, run.origin.y);
    local.rotate(-run.angle);
    const double pad = fm.height();
    const QRectF box = local.mapRect(QRectF(startX - pad, baseline - fm.ascent() - pad,
                                            std::fabs(total) + 2 * pad, fm.height() + 2 * pad));
    const QRect area = box.toAlignedRect().intersected(QRect(0, 0, width(), height()));
    if (area.isEmpty()) return;

    QImage glyphs(area.size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter p(&glyphs);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(-area.left(), -area.top());
        p.setTransform(local, true);
        p.setFont(font);
        p.setPen(Qt::white);
        if (!spaced) {
            p.drawText(QPointF(startX, baseline), text);
        } else {
            double x = startX;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
                p.drawText(QPointF(x, baseline), text.mid(i, pair ? 2 : 1));
                x += run.advances[std::size_t(i)];
                if (pair) x += run.advances[std::size_t(++i)];
            }
        }
    }
    std::vector<std::uint8_t> coverage(std::size_t(area.width()) * area.height());
    for (int y = 0; y < area.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) coverage[std::size_t(y) * area.width() + x] = std::uint8_t(qAlpha(row[x]));
    }
    blendCoverage(area.left(), area.top(), area.width(), area.height(), coverage.data(), run.colour);
}

}  // namespace pictures::metafile

namespace pictures::metafile {

std::string encodeText(const std::u16string& text, int& charset) {
    const QString s = QString::fromStdU16String(text);
    bool latin = true;
    for (QChar c : s) latin = latin && c.unicode() < 0x100;
    if (latin) {
        charset = 0;
        return s.toLatin1().toStdString();
    }
    // Chinese text in either script has a code in GBK, which old-form
    // readers know as character set 134.
    QStringEncoder encoder("GBK");
    if (!encoder.isValid()) {
        charset = 0;
        return s.toLatin1().toStdString();
    }
    charset = 134;
    const QByteArray bytes = encoder(s);
    return bytes.toStdString();
}

}  // namespace pictures::metafile
