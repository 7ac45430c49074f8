// SPDX-License-Identifier: GPL-3.0-or-later
// Playback of old-form records. The placeable header's box is the window and
// the picture is the viewport; window records move or resize the window, and
// the file's own mapping-mode and viewport records replace the header's
// mapping, as the platform plays them, while the picture keeps the header's
// size.
#include <algorithm>

#include "pictures/dib/dib.h"
#include "metafile_header.h"
#include "metafile_player.h"
#include "metafile_players.h"
#include "wmf_records.h"

namespace pictures::metafile {
namespace {

// Plays a placeable file's records in order into a DcPlayer, which holds the drawing state and
// passes figures on to the target. run() cuts the byte stream into records by their stored sizes
// and offers each one to the handlers in turn until one knows its function number. The handlers
// share dc_ and the object table, so a record's effect depends on the state and selection records
// before it. Parameters are mostly stored last argument first, so the order of the read calls is
// the file format itself. A record that proves short or bad is given up by an exception and
// playback goes on with the next.
PointF readYX(ByteReader& r) {
    // y is stored first and must be read before the braces, which evaluate left to right: the
    // words 20, 10 give x = 10, y = 20.
    const double y = r.i16();
    return {double(r.i16()), y};
}

// Reads bottom, right, top, left: a box as the old form stores it.
std::pair<PointF, PointF> readBox(ByteReader& r) {
    // The declarators are initialised in order, so br takes the first two words. The words 40, 30,
    // 20, 10 return the corners (10, 20) and (30, 40).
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
    // Tested before the subtraction below, which would wrap round if the header and colour table
    // claimed more bytes than the record has left.
    if (offset > size) return Result<ArgbImage>::failure(kStreamReadError);
    return decodeDib(p, size, p + offset, size - std::size_t(offset), DibOptions{DibImage::Plain, maxPixels});
}

// One playback of one file. It keeps references to the metafile, so that must outlive the player.
class WmfPlayer {
public:
    WmfPlayer(const Metafile& m, const PlaceableHeader& h, DrawTarget& target, PlaybackBudget& budget, int width,
              int height)
        : m_(m), dc_(target, budget, Affine{}, {96 / 25.4, 96 / 25.4}), objects_(h.objects) {
        DcState& s = dc_.dc();
        s.mapMode = MapMode::Anisotropic;
        s.windowOrg = {double(h.left), double(h.top)};
        // With the viewport below this scales the header's box to the picture: for a box from 100
        // to 1100 and a picture 500 wide, x = 600 lies (600 - 100) * 500 / 1000 = 250 pixels from
        // the viewport's origin.
        s.windowExt = {double(h.right) - h.left, double(h.bottom) - h.top};
        s.viewportExt = {double(width), double(height)};
    }

    void run() {
        const std::uint8_t* data = m_.bytes.data();
        const std::size_t end = m_.bytes.size();
        std::size_t pos = kPlaceableHeaderSize + kWmfHeaderSize;
        // The difference is unsigned and wraps to a huge value if the file ends before pos; the
        // second test catches that before anything is read.
        while (end - pos >= 6 && end > pos && dc_.hasBudget()) {
            // The size counts 16-bit words and includes the six bytes of size and function, so 5
            // words leave 4 bytes of parameters. It is widened before doubling, since 0x80000000
            // words would wrap to 0 in 32 bits.
            const std::uint64_t bytes = std::uint64_t(le32(data + pos)) * 2;
            const std::uint16_t function = le16(data + pos + 4);
            // A size under six bytes would leave pos inside this record, or for zero repeat it
            // forever, so the stream ends here. What was drawn so far stays.
            if (bytes < 6 || bytes > end - pos || function == wmr::Eof) break;
            // The reader covers this record's parameters only, so a handler cannot run on into the
            // next record.
            ByteReader r(data + pos + 6, std::size_t(bytes) - 6);
            try {
                // A handler returns false only before it has read anything, so the next one starts
                // at the first parameter. A function that none of them knows is skipped.
                stateRecord(function, r) || objectRecord(function, r) || figureRecord(function, r) ||
                    textRecord(function, r) || bitmapRecord(function, r);
            } catch (const StreamEnded&) {
            } catch (const BadRecord&) {
            }
            // The step is the stored size, not what the handler read, so unread words or an
            // exception do not shift the records after it.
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
    // Puts an object into the lowest free slot, which is how the file's later indexes find it:
    // after slot 1 of a full table is deleted, the next object becomes number 1. With no free slot
    // the object is dropped.
    void create(const GdiObject& o) {
        auto free = std::find_if(objects_.begin(), objects_.end(),
                                 [](const GdiObject& g) { return g.kind == GdiObject::Kind::Empty; });
        if (free != objects_.end()) *free = o;
    }

    const Metafile& m_;
    DcPlayer dc_;
    // The size is fixed by the header; indexes from records are checked against it before use.
    std::vector<GdiObject> objects_;
};

bool WmfPlayer::stateRecord(std::uint16_t f, ByteReader& r) {
    DcState& s = dc_.dc();
    switch (f) {
    case wmr::SetWindowOrg: s.windowOrg = readYX(r); return true;
    case wmr::SetWindowExt: s.windowExt = readYX(r); return true;
    // The file's own mapping records replace what the placeable header
    // set up, as the platform plays them.
    case wmr::SetMapMode: dc_.setMapMode(r.u16()); return true;
    case wmr::SetViewportOrg: s.viewportOrg = readYX(r); return true;
    case wmr::SetViewportExt: s.viewportExt = readYX(r); return true;
    case wmr::OffsetWindowOrg: {
        const PointF d = readYX(r);
        s.windowOrg = {s.windowOrg.x + d.x, s.windowOrg.y + d.y};
        return true;
    }
    case wmr::ScaleWindowExt: {
        // Stored denominator first and y before x: the words 2, 1, 4, 3 mean 1/2 for y and 3/4 for
        // x.
        const double yDen = r.i16(), yNum = r.i16(), xDen = r.i16(), xNum = r.i16();
        DcPlayer::scaleExtent(s.windowExt, xNum, xDen, yNum, yDen);
        return true;
    }
    case wmr::SetRop2: dc_.setRasterOp(r.u16()); return true;
    case wmr::SetStretchBltMode: dc_.setStretchMode(r.u16()); return true;
    case wmr::SetPolyFillMode: dc_.setFillMode(r.u16()); return true;
    case wmr::SetTextAlign: s.textAlign = r.u16(); return true;
    case wmr::SetTextColor: s.textColour = readColour(r); return true;
    case wmr::SetBkColor: s.background = readColour(r); return true;
    case wmr::SetBkMode: dc_.setBackgroundMode(r.u16()); return true;
    case wmr::MoveTo: dc_.moveTo(readYX(r)); return true;
    case wmr::SaveDc: dc_.save(); return true;
    // Read as signed because a negative number counts back from the current state, -1 being the
    // last one saved.
    case wmr::RestoreDc: dc_.restore(r.i16()); return true;
    case wmr::IntersectClipRect:
    case wmr::ExcludeClipRect: {
        const auto [a, b] = readBox(r);
        dc_.clipRect(a, b, f == wmr::IntersectClipRect ? ClipCombine::And : ClipCombine::Diff);
        return true;
    }
    default: return false;
    }
}

bool WmfPlayer::objectRecord(std::uint16_t f, ByteReader& r) {
    switch (f) {
    case wmr::SelectObject: {
        const std::uint16_t i = r.u16();
        // An index past the table leaves the current selection as it was.
        if (i < objects_.size()) dc_.selectObject(objects_[i]);
        return true;
    }
    case wmr::DeleteObject: {
        const std::uint16_t i = r.u16();
        // Emptying the slot makes it available to create(); the other objects keep their numbers.
        if (i < objects_.size()) objects_[i] = GdiObject{};
        return true;
    }
    case wmr::CreatePenIndirect:
        create(GdiObject{GdiObject::Kind::Pen, readLogPen(r, FieldSize::Short), {}, {}});
        return true;
    case wmr::CreateBrushIndirect:
        create(GdiObject{GdiObject::Kind::Brush, {}, readLogBrush(r, FieldSize::Short), {}});
        return true;
    case wmr::CreateFontIndirect:
        create(GdiObject{GdiObject::Kind::Font, {}, {}, readLogFont(r, FieldSize::Short)});
        return true;
    case wmr::DibCreatePatternBrush: {
        r.u16();  // style
        const std::uint16_t usage = r.u16();
        // A pattern that cannot be read is drawn as mid grey.
        Brush brush{false, 0x808080};
        // A DIB header begins with its own size. With fewer than four bytes left this is 0, which
        // fails the next test and leaves the brush grey.
        const std::size_t infoSize = r.remaining() >= 4 ? le32(r.current()) : 0;
        if (infoSize >= 12 && infoSize <= r.remaining()) {
            const std::uint8_t* info = r.current();
            if (usage != 0) {
                // In this branch the pixels are taken to start right after the header, with no
                // colour table skipped; the other branch leaves the layout to decodePackedDib.
                brush.pattern = monoPattern(info, infoSize, info + infoSize, r.remaining() - infoSize);
            } else if (Result<ArgbImage> img = decodePackedDib(r, dc_.pixelAllowance())) {
                brush.pattern = colourPattern(img.value());
            }
        }
        // Created even when the pattern was not read, since a missing object would shift the slots
        // of those created later.
        create(GdiObject{GdiObject::Kind::Brush, {}, brush, {}});
        return true;
    }
    case wmr::CreatePatternBrush:
        // Device-dependent pattern brushes are drawn as mid grey.
        create(GdiObject{GdiObject::Kind::Brush, {}, Brush{false, 0x808080}, {}});
        return true;
    case wmr::CreatePalette:
    case wmr::CreateRegion:
        // Palettes and regions take a slot in the table though they are not used.
        create(GdiObject{GdiObject::Kind::Other, {}, {}, {}});
        return true;
    default: return false;
    }
}

std::vector<PointF> WmfPlayer::readPoints(ByteReader& r, std::size_t count) {
    // A point takes four bytes, so 10 bytes left allow 2 points. Testing first keeps a false count
    // from causing a large allocation.
    if (count > r.remaining() / 4) throw StreamEnded{};
    // Read straight from the checked bytes: files of many polygons spend
    // more here than on anything but filling them.
    const std::uint8_t* p = r.take(count * 4);
    std::vector<PointF> pts(count);
    // These points are stored x first, unlike the single points readYX reads. The cast restores
    // the sign: 0xFFFF is -1.
    for (std::size_t i = 0; i < count; ++i, p += 4)
        pts[i] = {double(std::int16_t(le16(p))), double(std::int16_t(le16(p + 2)))};
    return pts;
}

bool WmfPlayer::figureRecord(std::uint16_t f, ByteReader& r) {
    switch (f) {
    case wmr::LineTo: dc_.lineTo({readYX(r)}); return true;
    case wmr::Polygon:
    case wmr::Polyline: {
        const std::vector<PointF> pts = readPoints(r, r.u16());
        if (!pts.empty()) dc_.draw({pts}, f == wmr::Polygon ? FigureKind::Area : FigureKind::Line);
        return true;
    }
    case wmr::PolyPolygon: {
        const std::uint16_t polys = r.u16();
        // Each count takes two bytes, so this bounds the vector below by the record's real size.
        if (polys > r.remaining() / 2) throw StreamEnded{};
        std::vector<std::uint16_t> counts(polys);
        for (auto& c : counts) c = r.u16();
        std::vector<std::vector<PointF>> figures;
        // All the counts come before all the points: counts of 3 and 4 are followed by 7 points.
        // If one figure is short, the exception leaves before draw() and none of the record's
        // polygons appear.
        for (std::uint16_t c : counts) figures.push_back(readPoints(r, c));
        dc_.draw(figures, FigureKind::Area);
        return true;
    }
    case wmr::Rectangle: { const auto [a, b] = readBox(r); dc_.rectangle(a, b); return true; }
    case wmr::Ellipse: { const auto [a, b] = readBox(r); dc_.ellipse(a, b); return true; }
    case wmr::RoundRect: {
        const PointF corner = readYX(r);
        const auto [a, b] = readBox(r);
        dc_.roundRect(a, b, corner);
        return true;
    }
    case wmr::Arc: case wmr::Pie: case wmr::Chord: {
        // The end point is stored before the start point, while arc() takes the start first.
        const PointF end = readYX(r), start = readYX(r);
        const auto [a, b] = readBox(r);
        dc_.arc(a, b, start, end, f == wmr::Arc ? DcPlayer::ArcKind::Arc
                                  : f == wmr::Pie ? DcPlayer::ArcKind::Pie : DcPlayer::ArcKind::Chord);
        return true;
    }
    case wmr::FloodFill:
    case wmr::ExtFloodFill: {
        // Only ExtFloodFill has the leading kind word; reading one for FloodFill would take half
        // of its colour.
        const FloodKind kind = f == wmr::ExtFloodFill ? floodKind(r.u16()) : FloodKind::Border;
        const Colour colour = readColour(r);
        dc_.floodFill(readYX(r), colour, kind);
        return true;
    }
    case wmr::SetPixel: {
        // Read into a local because the colour is stored first and the order in which a call's
        // arguments are evaluated is not fixed.
        const Colour colour = readColour(r);
        dc_.setPixel(readYX(r), colour);
        return true;
    }
    case wmr::PatBlt: {
        const std::uint32_t rop = r.u32();
        const PointF size = readYX(r), at = readYX(r);
        dc_.blitWithoutSource(at, size, rop);
        return true;
    }
    default: return false;
    }
}

bool WmfPlayer::textRecord(std::uint16_t f, ByteReader& r) {
    // Bytes are decoded by the charset of the font selected at this moment, so the same bytes may
    // give other text after another SelectObject.
    const int charset = dc_.dc().font.charset;
    TextRecord text;
    if (f == wmr::TextOut) {
        const std::int16_t count = r.i16();
        if (count < 0) throw BadRecord{};
        // The string is padded to whole words: a count of 5 takes 6 bytes, and without the padding
        // byte the origin after it would be read askew. Only count bytes are decoded.
        const std::uint8_t* bytes = r.take(std::size_t(count + 1) & ~std::size_t(1));
        text.origin = readYX(r);
        text.text = decodeCharset(bytes, std::size_t(count), charset);
        dc_.text(std::move(text));
        return true;
    }
    if (f != wmr::ExtTextOut) return false;
    constexpr std::uint16_t kOpaque = 0x0002, kClipped = 0x0004;
    // Here the position comes before the string; in TextOut it comes after.
    text.origin = readYX(r);
    const std::int16_t count = r.i16();
    const std::uint16_t options = r.u16();
    if (count < 0) throw BadRecord{};
    // The box is stored only when one of these flags is set; otherwise the string follows at once.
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
    // The advances are optional and taken all or none, one word for each byte of the string. As a
    // character may take several bytes, the run's final advances come from decodeCharsetRun with
    // the text.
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
    // The blits' form without a bitmap is as long as the function's high
    // byte says in words, and has a reserved word after the source's corner.
    const bool blit = f == wmr::DibBitBlt || f == wmr::DibStretchBlt || f == wmr::BitBlt || f == wmr::StretchBlt;
    // DibBitBlt is 0x0940, so 9 words or 18 bytes: operation 4, corner and reserved word 6, size
    // 4, destination 4. DibStretchBlt, 0x0B41, has 22, the source's size being the 4 more.
    const bool noBitmap = blit && r.remaining() == std::size_t(f >> 8) * 2;
    if (noBitmap) {
        rop = r.u32();
        if (f == wmr::DibStretchBlt || f == wmr::StretchBlt) r.skip(4);  // the source's size
        r.skip(6);                           // the source's corner, reserved
        destSize = readYX(r);
        dest = readYX(r);
        dc_.blitWithoutSource(dest, destSize, rop);
        return true;
    }
    switch (f) {
    case wmr::StretchDib:
    case wmr::DibStretchBlt:
        rop = r.u32();
        // DibStretchBlt lacks this word; the fields after it are the same in both.
        if (f == wmr::StretchDib) r.skip(2);  // colour usage
        srcSize = readYX(r);
        src = readYX(r);
        destSize = readYX(r);
        dest = readYX(r);
        break;
    case wmr::DibBitBlt:
        rop = r.u32();
        src = readYX(r);
        // One stored size serves as both source and destination.
        destSize = srcSize = readYX(r);
        dest = readYX(r);
        break;
    case wmr::SetDibToDev:
        // This record gives no raster operation, so rop stays kSourceCopy.
        r.skip(6);
        src = readYX(r);
        destSize = srcSize = readYX(r);
        dest = readYX(r);
        break;
    // BitBlt and StretchBlt with a bitmap of their own also end here and draw nothing.
    default: return false;
    }
    // The fields are stored height first; readYX gave them as (width, height).
    Result<ArgbImage> img = decodePackedDib(r, dc_.pixelAllowance());
    // A bitmap that cannot be decoded, or exceeds the pixel allowance, is left out, but the record
    // still counts as handled.
    if (img) dc_.image(img.value(), dest, destSize, src, srcSize, rop);
    return true;
}

}  // namespace

// Draws nothing if the header does not parse. Width and height are the picture's size on the
// target, and playback stops early once the budget is spent.
void playPlaceableRecords(const Metafile& m, DrawTarget& target, PlaybackBudget& budget, int width, int height) {
    PlaceableHeader header;
    if (!parsePlaceableHeader(m.bytes.data(), m.bytes.size(), header)) return;
    WmfPlayer(m, header, target, budget, width, height).run();
}

}  // namespace pictures::metafile
