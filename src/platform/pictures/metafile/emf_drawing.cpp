// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing records of the enhanced form: figures, paths, text, bitmaps.
#include <cmath>

#include "pictures/dib/dib.h"
#include "emf_player.h"
#include "emf_records.h"
#include "raster_operation.h"

namespace pictures::metafile {

// Reads `count` points as 16-bit or 32-bit signed pairs and moves `r` past them, so that calls in
// a row read consecutive runs of points. A count of 0 gives an empty vector; a count the rest of
// the record cannot hold throws StreamEnded.
std::vector<PointF> EmfPlayer::readPoints(ByteReader& r, std::uint32_t count, FieldSize size) {
    const bool small = size == FieldSize::Short;
    // The count is checked against the record before anything is made.
    if (count > r.remaining() / (small ? 4 : 8)) throw StreamEnded{};
    const std::size_t step = small ? 4 : 8;
    // One take covers the whole run, after which `p` steps through it by itself. With short fields
    // 3 points are 12 bytes, with long ones 24.
    const std::uint8_t* p = r.take(std::size_t(count) * step);
    std::vector<PointF> pts(count);
    for (std::uint32_t i = 0; i < count; ++i, p += step) {
        // The unsigned fields go through the signed type of the same width first, so that 0xFFFF
        // becomes -1 and not 65535.
        if (small) pts[i] = {double(std::int16_t(le16(p))), double(std::int16_t(le16(p + 2)))};
        else pts[i] = {double(std::int32_t(le32(p))), double(std::int32_t(le32(p + 4)))};
    }
    return pts;
}

// Handles the records that hold one list of points. The 16-bit and 32-bit forms share their cases,
// as `size` has settled the difference by the time the points are read.
void EmfPlayer::polyRecord(std::uint32_t type, ByteReader& r, FieldSize size) {
    r.skip(16);  // bounds
    // `r` is passed by reference and the count is read as an argument, so readPoints starts just
    // behind the count and measures what remains from there.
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

// Reads several figures from one record: first a count for each figure, then the points of all of
// them back to back. They go to the player in one draw call, so that an area's figures are filled
// together and not one over the other.
void EmfPlayer::polyPolyRecord(FigureKind kind, ByteReader& r, FieldSize size) {
    r.skip(16);
    const std::uint32_t polys = r.u32(), total = r.u32();
    // Dividing what remains, rather than multiplying the count, keeps the test from wrapping, and
    // it comes before the vector is sized by a number from the file.
    if (polys > r.remaining() / 4) throw StreamEnded{};
    std::vector<std::uint32_t> counts(polys);
    std::uint64_t sum = 0;
    // Stores each count and adds it up in 64 bits, where 32-bit counts could wrap back below
    // `total`. Counts of 3 and 4 with a total of 6 give 7 and reject the record; a sum below the
    // total is accepted.
    for (auto& c : counts) sum += (c = r.u32());
    if (sum > total) throw BadRecord{};
    std::vector<std::vector<PointF>> figures;
    // Each call checks its own count against what the earlier figures left in the record and moves
    // `r` to the next figure's first point.
    for (std::uint32_t c : counts) figures.push_back(readPoints(r, c, size));
    dc_.draw(figures, kind);
}

// Returns whether the type is one of the figure records. On false nothing has been read from `r`,
// so the record can still be offered to another handler; pathRecord, textRecord and bitmapRecord
// answer in the same way.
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
        // The box is stored with its far edges inside it: they are one
        // device pixel in from where the figure ends, however the mapping
        // scales.
        const PointF a = readPointL(r), b = readPointL(r);
        const PointF far = dc_.onePixelOn(b);
        // The corner size is a further point that RoundRect alone holds, so it is read in that
        // branch and not together with the box.
        if (type == emr::Rectangle) dc_.rectangle(a, far);
        else if (type == emr::Ellipse) dc_.ellipse(a, far);
        else dc_.roundRect(a, far, readPointL(r));
        return true;
    }
    case emr::Arc:
    case emr::Chord:
    case emr::Pie: {
        // Declarators in one statement are initialised from left to right, so the points are read
        // in the record's order. As arguments of a single call the reads would have no fixed
        // order.
        const PointF a = readPointL(r), b = readPointL(r), s = readPointL(r), e = readPointL(r);
        const auto kind = type == emr::Arc ? DcPlayer::ArcKind::Arc
                          : type == emr::Chord ? DcPlayer::ArcKind::Chord : DcPlayer::ArcKind::Pie;
        dc_.arc(a, {b.x + 1, b.y + 1}, s, e, kind);
        return true;
    }
    case emr::ArcTo: {
        const PointF a = readPointL(r), b = readPointL(r), s = readPointL(r), e = readPointL(r);
        dc_.arcTo(a, {b.x + 1, b.y + 1}, s, e);
        return true;
    }
    case emr::ExtFloodFill: {
        const PointF at = readPointL(r);
        const Colour colour = readColour(r);
        dc_.floodFill(at, colour, floodKind(r.u32()));
        return true;
    }
    case emr::SetPixelV: {
        // The point is read in a statement of its own because it comes before the colour in the
        // record, and two reads among one call's arguments could happen in either order.
        const PointF at = readPointL(r);
        dc_.setPixel(at, readColour(r));
        return true;
    }
    default: return false;
    }
}

// Passes the path records on to the player, which holds the path between them. SelectClipPath is
// the one case here that reads a field, the way the path combines with the clip.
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

namespace {

constexpr std::uint32_t kEtoOpaque = 0x0002, kEtoClipped = 0x0004, kEtoGlyphIndices = 0x0010, kEtoNoRect = 0x0100,
                        kEtoSmallChars = 0x0200, kEtoPairs = 0x2000;
constexpr std::uint32_t kAdvancedMode = 2;

// The characters of 8-bit or 16-bit text at `offString` of the record, with
// its spacing array at `offDx` (none when 0).
TextRecord readRun(ByteReader& r, std::uint32_t chars, std::uint64_t offString, std::uint64_t offDx,
                   std::uint32_t options, bool wide, int charset) {
    // Widened before multiplying, as a 32-bit count times 2 could wrap. The test below subtracts
    // only once `offString` is known to lie inside the record: with 100 bytes, an offset of 90 and
    // 6 wide characters, 12 is more than the 10 left and the record ends too early.
    const std::uint64_t bytes = std::uint64_t(chars) * (wide ? 2 : 1);
    if (offString > r.size() || bytes > r.size() - offString) throw StreamEnded{};
    // The spacing array has one entry a character, or two (across and
    // down) with the pairs option.
    const std::uint64_t step = options & kEtoPairs ? 8 : 4;
    std::vector<double> across, down;
    // A spacing array that is absent or does not fit is left out rather than failing the record,
    // so the text still comes through with empty `across` and `down`. Five characters with the
    // pairs option need 40 bytes, without it 20.
    if (offDx != 0 && offDx <= r.size() && std::uint64_t(chars) * step <= r.size() - offDx) {
        for (std::uint32_t i = 0; i < chars; ++i) {
            const std::uint8_t* at = r.data() + offDx + step * i;
            across.push_back(std::int32_t(le32(at)));
            if (step == 8) down.push_back(std::int32_t(le32(at + 4)));
        }
    }
    TextRecord text;
    if (wide) {
        // The 16-bit units are copied one for one, so entry i of the spacing arrays still belongs
        // to unit i of the text.
        for (std::uint32_t i = 0; i < chars; ++i)
            text.text.push_back(char16_t(le16(r.data() + offString + 2 * i)));
        text.advances = std::move(across);
        text.rises = std::move(down);
    } else {
        // `across` and `down` have one entry a byte here, while the decoded text need not have one
        // character a byte. The decoder therefore gets them with the bytes, and the spacing must
        // be taken from its result.
        DecodedText decoded = decodeCharsetRun(r.data() + offString, chars, charset, across, down);
        text.text = std::move(decoded.text);
        text.advances = std::move(decoded.advances);
        text.rises = std::move(decoded.rises);
    }
    return text;
}

// Completes a record readRun has filled, and so has to run after it: clearing the text any earlier
// would be undone.
void setRectangle(TextRecord& text, std::uint32_t options, PointF a, PointF b) {
    // Glyph numbers of the recording system's face name glyphs of no face
    // here; their rectangle is still drawn.
    if (options & kEtoGlyphIndices) text.text.clear();
    // The no-rectangle option overrules the other two: with options 0x0102 the opaque bit is set,
    // but `opaque` comes out false.
    const bool rect = !(options & kEtoNoRect);
    text.boxA = a;
    text.boxB = b;
    text.opaque = rect && (options & kEtoOpaque);
    text.clipped = rect && (options & kEtoClipped);
}

}  // namespace

// One text object as the text records hold it, read from where `r` is:
// reference point, counts and offsets from the record's start, options,
// rectangle.
TextRecord EmfPlayer::readText(ByteReader& r, bool wide) {
    // The fixed fields take 40 bytes: 8 for the point, 12 for the counts and options, 16 for the
    // rectangle and 4 for the spacing offset. readRun reaches the characters by offset and does
    // not move `r`, so afterwards `r` stands at the next object of a PolyTextOut record.
    const PointF origin = readPointL(r);
    const std::uint32_t chars = r.u32(), offString = r.u32(), options = r.u32();
    const PointF a = readPointL(r), b = readPointL(r);
    const std::uint32_t offDx = r.u32();
    // 8-bit text is decoded by the charset of the font selected at this moment, so font records
    // must have been played before the text that uses them.
    TextRecord text = readRun(r, chars, offString, offDx, options, wide, dc_.dc().font.charset);
    text.origin = origin;
    setRectangle(text, options, a, b);
    return text;
}

bool EmfPlayer::textRecord(std::uint32_t type, ByteReader& r) {
    switch (type) {
    case emr::ExtTextOutA:
    case emr::ExtTextOutW: {
        r.skip(16);  // bounds
        const bool advanced = r.u32() == kAdvancedMode;
        r.skip(8);  // scales
        TextRecord text = readText(r, type == emr::ExtTextOutW);
        text.advanced = advanced;
        dc_.text(std::move(text));
        return true;
    }
    case emr::PolyTextOutA:
    case emr::PolyTextOutW: {
        r.skip(16);
        const bool advanced = r.u32() == kAdvancedMode;
        r.skip(8);
        const std::uint32_t count = r.u32();
        // The bytes readText reads for one object, without characters or spacing. With 3999 bytes
        // left at most 99 objects fit, so a count of 100 is refused before the first one is drawn.
        constexpr std::uint32_t kTextObject = 40;
        if (count > r.remaining() / kTextObject) throw StreamEnded{};
        // The budget is asked again before each object, so a long list stops part way once it is
        // spent; what was drawn until then stays and the record still counts as handled.
        for (std::uint32_t i = 0; i < count && dc_.hasBudget(); ++i) {
            TextRecord text = readText(r, type == emr::PolyTextOutW);
            text.advanced = advanced;
            dc_.text(std::move(text));
        }
        return true;
    }
    case emr::SmallTextOut: {
        const PointF origin = readPointL(r);
        const std::uint32_t chars = r.u32(), options = r.u32();
        const bool advanced = r.u32() == kAdvancedMode;
        r.skip(8);  // scales
        PointF a, b;
        // In this record the rectangle is really missing from the bytes when the option says so.
        // Reading it regardless would swallow the first 16 bytes of the characters.
        if (!(options & kEtoNoRect)) a = readPointL(r), b = readPointL(r);
        // The characters follow the fields directly, so the current position serves as their
        // offset and must be taken after the optional rectangle. The 0 says that there is no
        // spacing array.
        TextRecord text = readRun(r, chars, r.position(), 0, options, !(options & kEtoSmallChars),
                                  dc_.dc().font.charset);
        text.origin = origin;
        text.advanced = advanced;
        setRectangle(text, options, a, b);
        dc_.text(std::move(text));
        return true;
    }
    default: return false;
    }
}

// Decodes the bitmap a blit record carries; both parts must lie inside the
// record, checked in 64 bits so hostile offsets cannot wrap.
bool EmfPlayer::decodeBitmap(ByteReader& r, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                             std::uint32_t cbBits, ArgbImage& out, DibImage kind) {
    const std::uint64_t size = r.size();
    // A header length of 0 is how a record says it has no bitmap; the answer is then the same
    // false as for one that does not fit.
    if (cbBmi == 0 || std::uint64_t(offBmi) + cbBmi > size || std::uint64_t(offBits) + cbBits > size) return false;
    Result<ArgbImage> img =
        decodeDib(r.data() + offBmi, cbBmi, r.data() + offBits, cbBits, DibOptions{kind, dc_.pixelAllowance()});
    // A bitmap that fails to decode gives false instead of an exception, so the callers pass over
    // this one drawing and the playback can go on. `out` is left as it was.
    if (!img) return false;
    out = img.take();
    return true;
}

void EmfPlayer::stretchDiBits(ByteReader& r) {
    r.skip(16);
    // The source size comes here with the two corners, but the destination size only after the
    // operation, as the last field read.
    const PointF dest = readPointL(r), src = readPointL(r), srcSize = readPointL(r);
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    r.skip(4);  // colour usage
    const std::uint32_t rop = r.u32();
    const PointF destSize = readPointL(r);
    ArgbImage img;
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.image(img, dest, destSize, src, srcSize, rop);
}

namespace {

// The fields BitBlt, StretchBlt and MaskBlt begin with: the destination,
// the operation, the source's corner and where the source bitmap lies.
struct BlitHead {
    PointF dest, destSize;
    std::uint32_t rop = 0;
    PointF src;
    std::uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
};

// Reads the 92 bytes the three records share and leaves `r` behind them, where StretchBlt goes on
// with its source size and MaskBlt with its mask. The offsets are only stored; decodeBitmap checks
// them.
BlitHead readBlitHead(ByteReader& r) {
    BlitHead h;
    r.skip(16);  // bounds
    h.dest = readPointL(r);
    h.destSize = readPointL(r);
    h.rop = r.u32();
    h.src = readPointL(r);
    r.skip(24 + 4 + 4);  // source transform, background colour, colour usage
    h.offBmi = r.u32(), h.cbBmi = r.u32(), h.offBits = r.u32(), h.cbBits = r.u32();
    return h;
}

}  // namespace

void EmfPlayer::blit(ByteReader& r, bool stretch) {
    const BlitHead head = readBlitHead(r);
    const PointF dest = head.dest, destSize = head.destSize, src = head.src;
    const std::uint32_t rop = head.rop;
    const std::uint32_t offBmi = head.offBmi, cbBmi = head.cbBmi, offBits = head.offBits, cbBits = head.cbBits;
    // BitBlt has no source size field and copies one to one, so the destination's size stands in
    // for it.
    const PointF srcSize = stretch ? readPointL(r) : destSize;
    // No bitmap is a valid record, for operations that need only the brush or the picture. It has
    // to be told apart here, since decodeBitmap would answer false and nothing would be drawn.
    if (cbBmi == 0) {
        dc_.blitWithoutSource(dest, destSize, rop);
        return;
    }
    ArgbImage img;
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.image(img, dest, destSize, src, srcSize, rop);
}

void EmfPlayer::setDiBitsToDevice(ByteReader& r) {
    r.skip(16);
    // One size serves source and destination, as this record never scales, and it has no operation
    // field either.
    const PointF dest = readPointL(r), src = readPointL(r), size = readPointL(r);
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    ArgbImage img;
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.unscaledImage(img, dest, src, size);
}

void EmfPlayer::alphaBlend(ByteReader& r) {
    r.skip(16);
    const PointF dest = readPointL(r), destSize = readPointL(r);
    // The four single bytes up to the alpha format fill the place where the other blits keep their
    // 32-bit operation, so each must be read, used or not, to keep the later fields aligned.
    r.u8();  // the blend operation: only "over" exists
    r.u8();  // flags, unused
    Placement::Blend blend;
    blend.active = true;
    blend.constantAlpha = r.u8();
    blend.sourceAlpha = (r.u8() & 0x01) != 0;
    const PointF src = readPointL(r);
    r.skip(24 + 4 + 4);  // source transform, background colour, colour usage
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    const PointF srcSize = readPointL(r);
    ArgbImage img;
    // The bitmap's fourth byte is asked for as alpha only when the record says that it holds some;
    // otherwise it is decoded as a plain bitmap, and the constant alpha is what remains to blend
    // with.
    if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img, blend.sourceAlpha ? DibImage::StoredAlpha : DibImage::Plain))
        dc_.image(img, dest, destSize, src, srcSize, kSourceCopy, blend);
}

// A blit through a monochrome mask: where the mask is set the low three
// bytes' operation meets the source, elsewhere the high byte's does. The
// mask repeats past its own size; where the source bitmap ends, the set
// mask's operation leaves the picture as it is.
void EmfPlayer::maskBlt(ByteReader& r) {
    const BlitHead head = readBlitHead(r);
    const PointF dest = head.dest, destSize = head.destSize, src = head.src;
    const std::uint32_t rop = head.rop;
    const std::uint32_t offBmi = head.offBmi, cbBmi = head.cbBmi, offBits = head.offBits, cbBits = head.cbBits;
    const PointF maskAt = readPointL(r);
    r.skip(4);  // the mask's colour usage
    const std::uint32_t offMaskBmi = r.u32(), cbMaskBmi = r.u32(), offMaskBits = r.u32(), cbMaskBits = r.u32();
    // Both operations share the low 16 bits and differ in the third byte. From 0xAACC0020 the
    // foreground is 0x00CC0020, and the background 0x00AA0020, as the high byte moves down into
    // the third.
    const std::uint32_t foreground = rop & 0x00FFFFFFu, background = ((rop >> 8) & 0x00FF0000u) | (rop & 0xFFFFu);
    ArgbImage mask;
    // A mask that is absent, cannot be decoded or has no pixels leads to the same plain blit. The
    // size test also protects the remainders by width and height further down from dividing by 0.
    if (cbMaskBmi == 0 || !decodeBitmap(r, offMaskBmi, cbMaskBmi, offMaskBits, cbMaskBits, mask) || mask.width <= 0 ||
        mask.height <= 0) {
        // Without a mask it is a plain blit of the foreground operation.
        ArgbImage img;
        if (cbBmi == 0) dc_.blitWithoutSource(dest, destSize, foreground);
        else if (decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) dc_.image(img, dest, destSize, src, destSize, foreground);
        return;
    }
    ArgbImage img;
    // A source that is there but cannot be decoded drops the record, while a record without one
    // goes on, since either operation may do without a source.
    if (cbBmi != 0 && !decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) return;
    // A negative size mirrors the drawing. The working images need the plain extent, while
    // `destSize` keeps its sign for the calls at the end.
    const double w = std::fabs(destSize.x), h = std::fabs(destSize.y);
    // Checked before the two images are allocated, and in floating point, where the product of two
    // 32-bit sizes does not overflow.
    if (!(w >= 1 && h >= 1) || w * h > double(dc_.pixelAllowance())) return;
    const int cw = int(w), ch = int(h);
    // The two operations' pixels, each clear where the other one applies.
    ArgbImage set{cw, ch, std::vector<std::uint32_t>(std::size_t(cw) * std::size_t(ch), 0)};
    ArgbImage unset = set;
    const long mx = long(maskAt.x), my = long(maskAt.y), sx = long(src.x), sy = long(src.y);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            // The remainder of a negative number is negative in C++, so the width is added and the
            // remainder taken again: for -3 and a width of 8 that gives -3, then 5, then 5.
            const long u = ((mx + x) % mask.width + mask.width) % mask.width;
            const long v = ((my + y) % mask.height + mask.height) % mask.height;
            // The top byte is masked off before the test because it holds alpha, not colour; a
            // mask pixel is set when its colour is anything but black.
            const bool on = (mask.pixels[std::size_t(v) * std::size_t(mask.width) + std::size_t(u)] & 0xFFFFFFu) != 0;
            const long px = sx + x, py = sy + y;
            const bool inside = px >= 0 && py >= 0 && px < img.width && py < img.height;
            const std::uint32_t s = inside ? img.pixels[std::size_t(py) * std::size_t(img.width) + std::size_t(px)] | 0xFF000000u
                                           : 0xFF000000u;
            const std::size_t i = std::size_t(y) * std::size_t(cw) + std::size_t(x);
            // A pixel left at 0 takes no part in the drawing. Outside the source one is filled,
            // with opaque black, only if the operation ignores the source: the value then merely
            // marks the place where the operation applies.
            if (on && (inside || !readsSource(foreground))) set.pixels[i] = s;
            if (!on && (inside || !readsSource(background))) unset.pixels[i] = s;
        }
    }
    // Each mask pixel filled at most one of the two images, so the operations do not meet on the
    // same working pixel. The source size is the positive extent, and any mirroring comes from the
    // sign in `destSize`.
    dc_.image(set, dest, destSize, {0, 0}, {w, h}, foreground);
    dc_.image(unset, dest, destSize, {0, 0}, {w, h}, background);
}

// A blit onto a parallelogram, given by where the source rectangle's top
// left, top right and bottom left corners go. The platform's playback
// takes the points as picture pixels, unmapped, and fills the upright box
// from the first corner to the parallelogram's fourth; through a mask,
// clear mask pixels are black.
void EmfPlayer::plgBlt(ByteReader& r) {
    r.skip(16);
    const PointF p0 = readPointL(r), p1 = readPointL(r), p2 = readPointL(r);
    const PointF src = readPointL(r), size = readPointL(r);
    r.skip(24 + 4 + 4);  // source transform, background colour, colour usage
    const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    const PointF maskAt = readPointL(r);
    r.skip(4);  // the mask's colour usage
    const std::uint32_t offMaskBmi = r.u32(), cbMaskBmi = r.u32(), offMaskBits = r.u32(), cbMaskBits = r.u32();
    ArgbImage img, mask;
    if (!decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img)) return;
    // A mask that cannot be decoded counts as none, and the source is then drawn whole.
    const bool masked = cbMaskBmi != 0 && decodeBitmap(r, offMaskBmi, cbMaskBmi, offMaskBits, cbMaskBits, mask) &&
                        mask.width > 0 && mask.height > 0;
    // `size` is the source rectangle's and also sets the size of the working image. Written this
    // way round, the test refuses zero and negative sizes along with those over the allowance.
    if (!(size.x >= 1 && size.y >= 1) || size.x * size.y > double(dc_.pixelAllowance())) return;
    const int cw = int(size.x), ch = int(size.y);
    ArgbImage part{cw, ch, std::vector<std::uint32_t>(std::size_t(cw) * std::size_t(ch), 0)};
    const long sx = long(src.x), sy = long(src.y), mx = long(maskAt.x), my = long(maskAt.y);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const long px = sx + x, py = sy + y;
            // Places outside the source bitmap stay 0, that is transparent, unlike those a clear
            // mask pixel turns to opaque black.
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
            std::uint32_t s = img.pixels[std::size_t(py) * std::size_t(img.width) + std::size_t(px)] | 0xFF000000u;
            if (masked) {
                const long u = mx + x, v = my + y;
                // The mask does not repeat here as it does in maskBlt: a place beyond its edges
                // counts as clear and becomes black.
                const bool on = u >= 0 && v >= 0 && u < mask.width && v < mask.height &&
                                (mask.pixels[std::size_t(v) * std::size_t(mask.width) + std::size_t(u)] & 0xFFFFFFu) != 0;
                if (!on) s = 0xFF000000u;
            }
            part.pixels[std::size_t(y) * std::size_t(cw) + std::size_t(x)] = s;
        }
    }
    // The fourth corner is the second plus the third minus the first: (10,10), (30,10) and (15,40)
    // give (35,40).
    const PointF far{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y};
    // Scales and moves without shear. With those corners and a part of 50 by 60 pixels both
    // factors are 0.5, from 25 / 50 and 30 / 60, and the part's far corner lands on (35,40).
    const Affine toPicture{(far.x - p0.x) / cw, 0, 0, (far.y - p0.y) / ch, p0.x, p0.y};
    dc_.pictureImage(part, toPicture);
}

// True means that the type belongs here, not that something was drawn: a blit whose bitmap could
// not be decoded is still a handled record.
bool EmfPlayer::bitmapRecord(std::uint32_t type, ByteReader& r) {
    switch (type) {
    case emr::StretchDiBits: stretchDiBits(r); return true;
    case emr::BitBlt: blit(r, false); return true;
    case emr::StretchBlt: blit(r, true); return true;
    case emr::SetDiBitsToDevice: setDiBitsToDevice(r); return true;
    case emr::AlphaBlend: alphaBlend(r); return true;
    case emr::MaskBlt: maskBlt(r); return true;
    case emr::PlgBlt: plgBlt(r); return true;
    case emr::GradientFill: {
        r.skip(16);
        const std::uint32_t vertexCount = r.u32(), shapes = r.u32(), mode = r.u32();
        // A vertex takes 16 bytes, 8 for its point and 2 for each of four channels. The count is
        // held against the record before the vector is sized by it.
        if (vertexCount > r.remaining() / 16) throw BadRecord{};
        std::vector<GradientVertex> vertices(vertexCount);
        for (GradientVertex& v : vertices) {
            v.at = readPointL(r);
            v.red = r.u16(), v.green = r.u16(), v.blue = r.u16();
            r.u16();  // alpha, unused
        }
        // Mode 2 is triangles, with three vertex numbers a shape; the rectangle modes name two
        // opposite corners. With 24 bytes left there is room for 2 triangles or 3 rectangles.
        const std::size_t per = mode == 2 ? 3 : 2;
        if (shapes > r.remaining() / (4 * per)) throw BadRecord{};
        std::vector<std::uint32_t> indices(std::size_t(shapes) * per);
        for (std::uint32_t& i : indices) i = r.u32();
        dc_.gradient(vertices, indices, int(mode));
        return true;
    }
    default: return false;
    }
}

}  // namespace pictures::metafile
