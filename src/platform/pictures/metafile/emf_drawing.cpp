// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing records of the enhanced form: figures, paths, text, bitmaps.
#include <cmath>

#include "pictures/dib/dib.h"
#include "emf_player.h"
#include "emf_records.h"

namespace pictures::metafile {

std::vector<PointF> EmfPlayer::readPoints(ByteReader& r, std::uint32_t count, FieldSize size) {
    const bool small = size == FieldSize::Short;
    // The count is checked against the record before anything is made.
    if (count > r.remaining() / (small ? 4 : 8)) throw StreamEnded{};
    std::vector<PointF> pts;
    pts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (small) {
            const double x = r.i16();
            pts.push_back({x, double(r.i16())});
        } else {
            pts.push_back(readPointL(r));
        }
    }
    return pts;
}

void EmfPlayer::polyRecord(std::uint32_t type, ByteReader& r, FieldSize size) {
    r.skip(16);  // bounds
    std::vector<PointF> pts = readPoints(r, r.u32(), size);
    if (pts.empty()) return;
    switch (type) {
    case emr::PolyBezier:
    case emr::PolyBezier16: dc_.polyBezier(pts); break;
    case emr::Polygon:
    case emr::Polygon16: dc_.draw({pts}, FigureKind::Area); break;
    case emr::Polyline:
    case emr::Polyline16: dc_.draw({pts}, FigureKind::Line); break;
    case emr::PolyBezierTo:
    case emr::PolyBezierTo16: dc_.bezierTo(pts); break;
    case emr::PolylineTo:
    case emr::PolylineTo16: dc_.lineTo(pts); break;
    default: break;
    }
}

void EmfPlayer::polyPolyRecord(FigureKind kind, ByteReader& r, FieldSize size) {
    r.skip(16);
    const std::uint32_t polys = r.u32(), total = r.u32();
    if (polys > r.remaining() / 4) throw StreamEnded{};
    std::vector<std::uint32_t> counts(polys);
    std::uint64_t sum = 0;
    for (auto& c : counts) sum += (c = r.u32());
    if (sum > total) throw BadRecord{};
    std::vector<std::vector<PointF>> figures;
    for (std::uint32_t c : counts) figures.push_back(readPoints(r, c, size));
    dc_.draw(figures, kind);
}

bool EmfPlayer::figureRecord(std::uint32_t type, ByteReader& r) {
    switch (type) {
    case emr::PolyBezier: case emr::Polygon: case emr::Polyline: case emr::PolyBezierTo: case emr::PolylineTo:
        polyRecord(type, r, FieldSize::Long);
        return true;
    case emr::PolyBezier16: case emr::Polygon16: case emr::Polyline16: case emr::PolyBezierTo16:
    case emr::PolylineTo16:
        polyRecord(type, r, FieldSize::Short);
        return true;
    case emr::PolyPolyline: polyPolyRecord(FigureKind::Line, r, FieldSize::Long); return true;
    case emr::PolyPolygon: polyPolyRecord(FigureKind::Area, r, FieldSize::Long); return true;
    case emr::PolyPolyline16: polyPolyRecord(FigureKind::Line, r, FieldSize::Short); return true;
    case emr::PolyPolygon16: polyPolyRecord(FigureKind::Area, r, FieldSize::Short); return true;
    case emr::LineTo: dc_.lineTo({readPointL(r)}); return true;
    case emr::Rectangle:
    case emr::Ellipse:
    case emr::RoundRect: {
        // The box is stored with its far edges inside it.
        const PointF a = readPointL(r), b = readPointL(r);
        const PointF far{b.x + 1, b.y + 1};
        if (type == emr::Rectangle) dc_.rectangle(a, far);
        else if (type == emr::Ellipse) dc_.ellipse(a, far);
        else dc_.roundRect(a, far, readPointL(r));
        return true;
    }
    case emr::Arc:
    case emr::Chord:
    case emr::Pie: {
        const PointF a = readPointL(r), b = readPointL(r), s = readPointL(r), e = readPointL(r);
        const auto kind = type == emr::Arc ? DcPlayer::ArcKind::Arc
                          : type == emr::Chord ? DcPlayer::ArcKind::Chord : DcPlayer::ArcKind::Pie;
        dc_.arc(a, {b.x + 1, b.y + 1}, s, e, kind);
        return true;
    }
    case emr::ExtFloodFill: {
        const PointF at = readPointL(r);
        const Colour colour = readColour(r);
        dc_.floodFill(at, colour, floodKind(r.u32()));
        return true;
    }
    case emr::SetPixelV: {
        const PointF at = readPointL(r);
        dc_.setPixel(at, readColour(r));
        return true;
    }
    default: return false;
    }
}

bool EmfPlayer::pathRecord(std::uint32_t type, ByteReader& r) {
    switch (type) {
    case emr::BeginPath: dc_.beginPath(); return true;
    case emr::EndPath: dc_.endPath(); return true;
    case emr::AbortPath: dc_.abortPath(); return true;
    case emr::CloseFigure: dc_.closeFigure(); return true;
    case emr::FillPath: dc_.fillPath(PathUse::Fill); return true;
    case emr::StrokePath: dc_.fillPath(PathUse::Stroke); return true;
    case emr::StrokeAndFillPath: dc_.fillPath(PathUse::StrokeAndFill); return true;
    case emr::SelectClipPath: {
        dc_.selectClipPath(clipCombine(r.u32()));
        return true;
    }
    default: return false;
    }
}

bool EmfPlayer::textRecord(std::uint32_t type, ByteReader& r) {
    if (type != emr::ExtTextOutW && type != emr::ExtTextOutA) return false;
    r.skip(16 + 4 + 8);  // bounds, graphics mode, scales
    const PointF origin = readPointL(r);
    const std::uint32_t chars = r.u32(), offString = r.u32();
    r.skip(4 + 16);  // options, clip rectangle
    const std::uint32_t offDx = r.u32();
    const bool wide = type == emr::ExtTextOutW;
    const std::uint64_t bytes = std::uint64_t(chars) * (wide ? 2 : 1);
    if (offString > r.size() || bytes > r.size() - offString) throw StreamEnded{};
    std::u16string text;
    if (wide) {
        for (std::uint32_t i = 0; i < chars; ++i) text.push_back(char16_t(le16(r.data() + offString + 2 * i)));
    } else {
        text = decodeCharset(r.data() + offString, chars, dc_.dc().font.charset);
    }
    std::vector<double> advances;
    if (offDx != 0 && offDx <= r.size() && std::uint64_t(chars) * 4 <= r.size() - offDx) {
        for (std::uint32_t i = 0; i < chars && i < text.size(); ++i)
            advances.push_back(std::int32_t(le32(r.data() + offDx + 4 * i)));
    }
    if (advances.size() != text.size()) advances.clear();
    dc_.text(std::move(text), origin, advances);
    return true;
}

// Decodes the bitmap a blit record carries; both parts must lie inside the
// record, checked in 64 bits so hostile offsets cannot wrap.
bool EmfPlayer::decodeBitmap(ByteReader& r, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                             std::uint32_t cbBits, ArgbImage& out) {
    const std::uint64_t size = r.size();
    if (cbBmi == 0 || std::uint64_t(offBmi) + cbBmi > size || std::uint64_t(offBits) + cbBits > size) return false;
    Result<ArgbImage> img =
        decodeDib(r.data() + offBmi, cbBmi, r.data() + offBits, cbBits, DibOptions{DibImage::Plain, dc_.pixelAllowance()});
    if (!img) return false;
    out = img.take();
    return true;
}

void EmfPlayer::stretchDiBits(ByteReader& r) {
    r.skip(16);
    const PointF dest = readPointL(r), src = readPointL(r), srcSize = readPointL(r);
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    r.skip(4);  // colour usage
    const std::uint32_t rop = r.u32();
    const PointF destSize = readPointL(r);
    ArgbImage img;
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.image(img, dest, destSize, src, srcSize, rop);
}

void EmfPlayer::blit(ByteReader& r, bool stretch) {
    r.skip(16);
    const PointF dest = readPointL(r), destSize = readPointL(r);
    const std::uint32_t rop = r.u32();
    const PointF src = readPointL(r);
    r.skip(24 + 4 + 4);  // source transform, background colour, colour usage
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    const PointF srcSize = stretch ? readPointL(r) : destSize;
    if (cbBmi == 0) {
        dc_.patternBlt(dest, destSize, rop);
        return;
    }
    ArgbImage img;
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.image(img, dest, destSize, src, srcSize, rop);
}

void EmfPlayer::setDiBitsToDevice(ByteReader& r) {
    r.skip(16);
    const PointF dest = readPointL(r), src = readPointL(r), size = readPointL(r);
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    ArgbImage img;
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.image(img, dest, size, src, size, kSourceCopy);
}

bool EmfPlayer::bitmapRecord(std::uint32_t type, ByteReader& r) {
    switch (type) {
    case emr::StretchDiBits: stretchDiBits(r); return true;
    case emr::BitBlt: blit(r, false); return true;
    case emr::StretchBlt: blit(r, true); return true;
    case emr::SetDiBitsToDevice: setDiBitsToDevice(r); return true;
    default: return false;
    }
}

}  // namespace pictures::metafile
