// SPDX-License-Identifier: GPL-3.0-or-later
// Playback of old-form records. The placeable header's box is the window and
// the picture is the viewport; window records move or resize the window, and
// viewport and mapping-mode records are left alone, since the picture's size
// is fixed by the header.
#include <algorithm>

#include "pictures/dib/dib.h"
#include "metafile_header.h"
#include "metafile_player.h"
#include "metafile_players.h"

namespace pictures::metafile {
namespace {

enum : std::uint16_t {
    kEof = 0x0000, kSaveDc = 0x001E, kCreatePalette = 0x00F7, kSetRop2 = 0x0104, kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127, kSelectObject = 0x012D, kSetTextAlign = 0x012E, kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0, kCreatePatternBrush = 0x01F9, kSetTextColor = 0x0209, kSetWindowOrg = 0x020B,
    kSetStretchBltMode = 0x0107, kSetWindowExt = 0x020C, kOffsetWindowOrg = 0x020F, kLineTo = 0x0213, kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA, kCreateFontIndirect = 0x02FB, kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324, kPolyline = 0x0325, kScaleWindowExt = 0x0410, kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416, kEllipse = 0x0418, kFloodFill = 0x0419, kRectangle = 0x041B,
    kSetPixel = 0x041F, kTextOut = 0x0521, kPolyPolygon = 0x0538, kExtFloodFill = 0x0548,
    kRoundRect = 0x061C, kPatBlt = 0x061D, kCreateRegion = 0x06FF, kArc = 0x0817, kPie = 0x081A,
    kChord = 0x0830, kDibBitBlt = 0x0940, kExtTextOut = 0x0A32, kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33, kStretchDib = 0x0F43, kSetBkMode = 0x0102, kSetBkColor = 0x0201
};

PointF readYX(ByteReader& r) {
    const double y = r.i16();
    return {double(r.i16()), y};
}

// Reads bottom, right, top, left: a box as the old form stores it.
std::pair<PointF, PointF> readBox(ByteReader& r) {
    const PointF br = readYX(r), tl = readYX(r);
    return {tl, br};
}

// A packed DIB: the header, masks and colour table, then the pixels; one
// of more than `maxPixels` pixels is refused.
Result<ArgbImage> decodePackedDib(ByteReader& r, std::uint64_t maxPixels) {
    const std::uint8_t* p = r.current();
    const std::size_t size = r.remaining();
    auto layout = dib::parseLayout(p, size, DibImage::Plain);
    if (!layout) return Result<ArgbImage>::failure(layout.error());
    const std::uint64_t offset = layout.value().infoBytes;
    if (offset > size) return Result<ArgbImage>::failure(kStreamReadError);
    return decodeDib(p, size, p + offset, size - std::size_t(offset), DibOptions{DibImage::Plain, maxPixels});
}

class WmfPlayer {
public:
    WmfPlayer(const Metafile& m, const PlaceableHeader& h, DrawTarget& target, PlaybackBudget& budget, int width,
              int height)
        : m_(m), dc_(target, budget, Affine{}, {96 / 25.4, 96 / 25.4}), objects_(h.objects) {
        DcState& s = dc_.dc();
        s.mapMode = MapMode::Anisotropic;
        s.windowOrg = {double(h.left), double(h.top)};
        s.windowExt = {double(h.right) - h.left, double(h.bottom) - h.top};
        s.viewportExt = {double(width), double(height)};
    }

    void run() {
        const std::uint8_t* data = m_.bytes.data();
        const std::size_t end = m_.bytes.size();
        std::size_t pos = kPlaceableHeaderSize + kWmfHeaderSize;
        while (end - pos >= 6 && end > pos && dc_.hasBudget()) {
            const std::uint64_t bytes = std::uint64_t(le32(data + pos)) * 2;
            const std::uint16_t function = le16(data + pos + 4);
            if (bytes < 6 || bytes > end - pos || function == kEof) break;
            ByteReader r(data + pos + 6, std::size_t(bytes) - 6);
            try {
                stateRecord(function, r) || objectRecord(function, r) || figureRecord(function, r) ||
                    textRecord(function, r) || bitmapRecord(function, r);
            } catch (const StreamEnded&) {
            } catch (const BadRecord&) {
            }
            pos += std::size_t(bytes);
        }
    }

private:
    bool stateRecord(std::uint16_t f, ByteReader& r);
    bool objectRecord(std::uint16_t f, ByteReader& r);
    bool figureRecord(std::uint16_t f, ByteReader& r);
    bool textRecord(std::uint16_t f, ByteReader& r);
    bool bitmapRecord(std::uint16_t f, ByteReader& r);
    std::vector<PointF> readPoints(ByteReader& r, std::size_t count);
    void create(const GdiObject& o) {
        auto free = std::find_if(objects_.begin(), objects_.end(),
                                 [](const GdiObject& g) { return g.kind == GdiObject::Kind::Empty; });
        if (free != objects_.end()) *free = o;
    }

    const Metafile& m_;
    DcPlayer dc_;
    std::vector<GdiObject> objects_;
};

bool WmfPlayer::stateRecord(std::uint16_t f, ByteReader& r) {
    DcState& s = dc_.dc();
    switch (f) {
    case kSetWindowOrg: s.windowOrg = readYX(r); return true;
    case kSetWindowExt: s.windowExt = readYX(r); return true;
    case kOffsetWindowOrg: {
        const PointF d = readYX(r);
        s.windowOrg = {s.windowOrg.x + d.x, s.windowOrg.y + d.y};
        return true;
    }
    case kScaleWindowExt: {
        const double yDen = r.i16(), yNum = r.i16(), xDen = r.i16(), xNum = r.i16();
        if (xDen != 0 && yDen != 0) s.windowExt = {s.windowExt.x * xNum / xDen, s.windowExt.y * yNum / yDen};
        return true;
    }
    case kSetRop2: dc_.setRasterOp(r.u16()); return true;
    case kSetStretchBltMode: dc_.setStretchMode(r.u16()); return true;
    case kSetPolyFillMode: s.fillRule = r.u16() == 2 ? FillRule::Winding : FillRule::Alternate; return true;
    case kSetTextAlign: s.textAlign = r.u16(); return true;
    case kSetTextColor: s.textColour = readColour(r); return true;
    case kSetBkColor: s.background = readColour(r); return true;
    case kSetBkMode: dc_.setBackgroundMode(r.u16()); return true;
    case kMoveTo: dc_.moveTo(readYX(r)); return true;
    case kSaveDc: dc_.save(); return true;
    case kRestoreDc: dc_.restore(r.i16()); return true;
    case kIntersectClipRect:
    case kExcludeClipRect: {
        const auto [a, b] = readBox(r);
        dc_.clipRect(a, b, f == kIntersectClipRect ? ClipCombine::And : ClipCombine::Diff);
        return true;
    }
    default: return false;
    }
}

bool WmfPlayer::objectRecord(std::uint16_t f, ByteReader& r) {
    switch (f) {
    case kSelectObject: {
        const std::uint16_t i = r.u16();
        if (i < objects_.size()) dc_.selectObject(objects_[i]);
        return true;
    }
    case kDeleteObject: {
        const std::uint16_t i = r.u16();
        if (i < objects_.size()) objects_[i] = GdiObject{};
        return true;
    }
    case kCreatePenIndirect: {
        const std::uint16_t style = r.u16();
        const double width = r.i16();
        r.skip(2);
        const Colour colour = readColour(r);
        create(GdiObject{GdiObject::Kind::Pen, Pen{(style & 0xF) == 5, std::abs(width), colour}, {}, {}});
        return true;
    }
    case kCreateBrushIndirect: {
        const std::uint16_t style = r.u16();
        const Colour colour = readColour(r);
        create(GdiObject{GdiObject::Kind::Brush, {}, Brush{style == 1, colour}, {}});
        return true;
    }
    case kCreateFontIndirect: {
        Font font;
        font.height = r.i16();
        font.width = r.i16();
        font.escapement = r.i16();
        r.skip(2);
        font.weight = r.i16();
        font.italic = r.u8() != 0;
        font.underline = r.u8() != 0;
        font.strikeOut = r.u8() != 0;
        font.charset = r.u8();
        r.skip(3);
        font.pitchAndFamily = r.u8();
        std::string face;
        while (r.remaining() > 0 && face.size() < 32) {
            const char c = char(r.u8());
            if (c == 0) break;
            face.push_back(c);
        }
        font.face = decodeCharset(reinterpret_cast<const std::uint8_t*>(face.data()), face.size(), font.charset);
        create(GdiObject{GdiObject::Kind::Font, {}, {}, font});
        return true;
    }
    case kDibCreatePatternBrush:
    case kCreatePatternBrush:
        // Pattern brushes are drawn as mid grey: their pattern is not read.
        create(GdiObject{GdiObject::Kind::Brush, {}, Brush{false, 0x808080}, {}});
        return true;
    case kCreatePalette:
    case kCreateRegion:
        // Palettes and regions take a slot in the table though they are not used.
        create(GdiObject{GdiObject::Kind::Other, {}, {}, {}});
        return true;
    default: return false;
    }
}

std::vector<PointF> WmfPlayer::readPoints(ByteReader& r, std::size_t count) {
    if (count > r.remaining() / 4) throw StreamEnded{};
    std::vector<PointF> pts;
    pts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = r.i16();
        pts.push_back({x, double(r.i16())});
    }
    return pts;
}

bool WmfPlayer::figureRecord(std::uint16_t f, ByteReader& r) {
    switch (f) {
    case kLineTo: dc_.lineTo({readYX(r)}); return true;
    case kPolygon:
    case kPolyline: {
        const std::vector<PointF> pts = readPoints(r, r.u16());
        if (!pts.empty()) dc_.draw({pts}, f == kPolygon ? FigureKind::Area : FigureKind::Line);
        return true;
    }
    case kPolyPolygon: {
        const std::uint16_t polys = r.u16();
        if (polys > r.remaining() / 2) throw StreamEnded{};
        std::vector<std::uint16_t> counts(polys);
        for (auto& c : counts) c = r.u16();
        std::vector<std::vector<PointF>> figures;
        for (std::uint16_t c : counts) figures.push_back(readPoints(r, c));
        dc_.draw(figures, FigureKind::Area);
        return true;
    }
    case kRectangle: { const auto [a, b] = readBox(r); dc_.rectangle(a, b); return true; }
    case kEllipse: { const auto [a, b] = readBox(r); dc_.ellipse(a, b); return true; }
    case kRoundRect: {
        const PointF corner = readYX(r);
        const auto [a, b] = readBox(r);
        dc_.roundRect(a, b, corner);
        return true;
    }
    case kArc: case kPie: case kChord: {
        const PointF end = readYX(r), start = readYX(r);
        const auto [a, b] = readBox(r);
        dc_.arc(a, b, start, end, f == kArc ? DcPlayer::ArcKind::Arc
                                  : f == kPie ? DcPlayer::ArcKind::Pie : DcPlayer::ArcKind::Chord);
        return true;
    }
    case kFloodFill:
    case kExtFloodFill: {
        const FloodKind kind = f == kExtFloodFill && r.u16() == 1 ? FloodKind::Surface : FloodKind::Border;
        const Colour colour = readColour(r);
        dc_.floodFill(readYX(r), colour, kind);
        return true;
    }
    case kSetPixel: {
        const Colour colour = readColour(r);
        dc_.setPixel(readYX(r), colour);
        return true;
    }
    case kPatBlt: {
        r.skip(4);
        const PointF size = readYX(r), at = readYX(r);
        const Pen saved = dc_.dc().pen;
        dc_.dc().pen = Pen{true, 0, 0};
        dc_.rectangle(at, {at.x + size.x + 1, at.y + size.y + 1});
        dc_.dc().pen = saved;
        return true;
    }
    default: return false;
    }
}

bool WmfPlayer::textRecord(std::uint16_t f, ByteReader& r) {
    const int charset = dc_.dc().font.charset;
    TextRecord text;
    if (f == kTextOut) {
        const std::int16_t count = r.i16();
        if (count < 0) throw BadRecord{};
        const std::uint8_t* bytes = r.take(std::size_t(count + 1) & ~std::size_t(1));
        text.origin = readYX(r);
        text.text = decodeCharset(bytes, std::size_t(count), charset);
        dc_.text(std::move(text));
        return true;
    }
    if (f != kExtTextOut) return false;
    constexpr std::uint16_t kOpaque = 0x0002, kClipped = 0x0004;
    text.origin = readYX(r);
    const std::int16_t count = r.i16();
    const std::uint16_t options = r.u16();
    if (count < 0) throw BadRecord{};
    if (options & (kOpaque | kClipped)) {
        // A rectangle of its own kind: left, top, right, bottom.
        const double left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        text.boxA = {left, top};
        text.boxB = {right, bottom};
        text.opaque = options & kOpaque;
        text.clipped = options & kClipped;
    }
    const std::uint8_t* bytes = count > 0 ? r.take(std::size_t(count + 1) & ~std::size_t(1)) : nullptr;
    std::vector<double> advances;
    if (r.remaining() >= std::size_t(count) * 2)
        for (int i = 0; i < count; ++i) advances.push_back(r.i16());
    DecodedText decoded = decodeCharsetRun(bytes, std::size_t(count), charset, advances, {});
    text.text = std::move(decoded.text);
    text.advances = std::move(decoded.advances);
    dc_.text(std::move(text));
    return true;
}

bool WmfPlayer::bitmapRecord(std::uint16_t f, ByteReader& r) {
    PointF dest, destSize, src, srcSize;
    std::uint32_t rop = kSourceCopy;
    switch (f) {
    case kStretchDib:
    case kDibStretchBlt:
        rop = r.u32();
        if (f == kStretchDib) r.skip(2);  // colour usage
        srcSize = readYX(r);
        src = readYX(r);
        destSize = readYX(r);
        dest = readYX(r);
        break;
    case kDibBitBlt:
        rop = r.u32();
        src = readYX(r);
        destSize = srcSize = readYX(r);
        dest = readYX(r);
        break;
    case kSetDibToDev:
        r.skip(6);
        src = readYX(r);
        destSize = srcSize = readYX(r);
        dest = readYX(r);
        break;
    default: return false;
    }
    // The fields are stored height first; readYX gave them as (width, height).
    Result<ArgbImage> img = decodePackedDib(r, dc_.pixelAllowance());
    if (img) dc_.image(img.value(), dest, destSize, src, srcSize, rop);
    return true;
}

}  // namespace

void playPlaceableRecords(const Metafile& m, DrawTarget& target, PlaybackBudget& budget, int width, int height) {
    PlaceableHeader header;
    if (!parsePlaceableHeader(m.bytes.data(), m.bytes.size(), header)) return;
    WmfPlayer(m, header, target, budget, width, height).run();
}

}  // namespace pictures::metafile
