// SPDX-License-Identifier: GPL-3.0-or-later
// The logical pens, brushes and fonts of both forms' records, and the modes
// they share, decoded once for both players.
#include <algorithm>
#include <cmath>
#include <memory>

#include "metafile_player.h"
#include "wmf_records.h"

namespace pictures::metafile {
namespace {

// Each reader below takes a record's fields in stored order, so the sequence of calls is the
// layout itself, and a field nobody needs must still be read or skipped. FieldSize chooses between
// 32-bit and 16-bit fields, which lets one reader serve both forms.
std::uint32_t readWord(ByteReader& r, FieldSize size) { return size == FieldSize::Long ? r.u32() : r.u16(); }
// Sign-extends the 16-bit case, so a stored 0xFFFF gives -1 here where readWord gives 65535.
std::int32_t readInt(ByteReader& r, FieldSize size) { return size == FieldSize::Long ? r.i32() : r.i16(); }

}  // namespace

// A negative width counts by its magnitude. No PenStyle is attached, so caps and joins stay at the
// pen's defaults.
Pen readLogPen(ByteReader& r, FieldSize size) {
    const std::uint32_t style = readWord(r, size);
    const double width = readInt(r, size);
    readInt(r, size);  // the width point's unused y
    const Colour colour = readColour(r);
    const std::uint32_t kind = style & penstyle::StyleMask;
    // Styles outside the dashed range, null and inside-frame among them, get dash 0; the two flags
    // set below tell those apart.
    const int dash = kind >= penstyle::Dash && kind <= penstyle::DashDotDot ? int(kind) : 0;
    Pen pen{kind == penstyle::Null, std::fabs(width), colour, dash};
    pen.insideFrame = kind == penstyle::InsideFrame;
    return pen;
}

// Reads the richer pen: dash, cap, join and user lengths go into a PenStyle, attached at the end
// only if the pen differs from a plain solid one with round caps and joins.
Pen readExtendedPen(ByteReader& r) {
    const std::uint32_t style = r.u32(), width = r.u32(), brushStyle = r.u32();
    const Colour colour = readColour(r);
    const std::uint32_t dash = style & penstyle::StyleMask;
    const bool geometric = (style & penstyle::TypeMask) == penstyle::Geometric;
    // Either a null line style or a null brush makes the pen draw nothing. A non-geometric pen
    // gets width 0, which no mapping can enlarge.
    Pen pen{dash == penstyle::Null || brushStyle == brushstyle::Null, geometric ? double(width) : 0.0, colour, {}};
    auto extra = std::make_shared<PenStyle>();
    extra->dash = dash;
    extra->geometric = geometric;
    switch (style & penstyle::EndCapMask) {
    case penstyle::EndCapSquare: extra->cap = raster::LineCap::Square; break;
    case penstyle::EndCapFlat: extra->cap = raster::LineCap::Flat; break;
    default: break;
    }
    switch (style & penstyle::JoinMask) {
    case penstyle::JoinBevel: extra->join = raster::LineJoin::Bevel; break;
    case penstyle::JoinMiter: extra->join = raster::LineJoin::Miter; break;
    default: break;
    }
    // Eight bytes are the hatch and the count; with fewer left, the list stays empty and the pen
    // is treated as solid below.
    if (dash == penstyle::UserStyle && r.remaining() >= 8) {
        r.skip(4);  // hatch
        // At most sixteen lengths, as pens take.
        const std::uint32_t count = std::min<std::uint32_t>(r.u32(), 16);
        // The count is checked against the bytes left: a count of 10 with 12 bytes remaining gives
        // three lengths.
        for (std::uint32_t i = 0; i < count && r.remaining() >= 4; ++i) extra->user.push_back(r.u32());
    }
    // Only geometric pens have ends and joins; only cosmetic ones alternate.
    if (!geometric) extra->cap = raster::LineCap::Round, extra->join = raster::LineJoin::Round;
    if (geometric && dash == penstyle::Alternate) extra->dash = penstyle::Solid;
    const bool solid = extra->dash == penstyle::Solid || extra->dash == penstyle::InsideFrame ||
                       (extra->dash == penstyle::UserStyle && extra->user.empty());
    // Inside-frame and empty user styles become Solid here, so the attached style asks for no
    // dashes when there are none to draw.
    if (!(solid && extra->cap == raster::LineCap::Round && extra->join == raster::LineJoin::Round)) {
        if (solid) extra->dash = penstyle::Solid;
        pen.style = std::move(extra);
    }
    return pen;
}

// The hatch is read for the hatched style alone; after other styles the reader stands just past
// the colour.
Brush readLogBrush(ByteReader& r, FieldSize size) {
    const std::uint32_t style = readWord(r, size);
    const Colour colour = readColour(r);
    Brush brush{style == brushstyle::Null, colour};
    if (style == brushstyle::Hatched) brush.pattern = hatchPattern(readWord(r, size));
    return brush;
}

// The charset has to be read before the face, because the 16-bit form decodes its face bytes by
// it.
Font readLogFont(ByteReader& r, FieldSize size) {
    Font f;
    f.height = readInt(r, size);
    f.width = readInt(r, size);
    f.escapement = readInt(r, size);
    f.orientation = readInt(r, size);
    f.weight = readInt(r, size);
    f.italic = r.u8() != 0;
    f.underline = r.u8() != 0;
    f.strikeOut = r.u8() != 0;
    f.charset = r.u8();
    r.skip(3);  // precisions, quality
    f.pitchAndFamily = r.u8();
    constexpr std::size_t kFaceUnits = 32;
    if (size == FieldSize::Long) {
        // The name ends at a zero, after 32 units or at the end of the record, so a missing
        // terminator does no harm.
        while (r.remaining() >= 2 && f.face.size() < kFaceUnits) {
            const char16_t c = r.u16();
            if (c == 0) break;
            f.face.push_back(c);
        }
    } else {
        std::string face;
        while (r.remaining() > 0 && face.size() < kFaceUnits) {
            const char c = char(r.u8());
            if (c == 0) break;
            face.push_back(c);
        }
        f.face = decodeCharset(reinterpret_cast<const std::uint8_t*>(face.data()), face.size(), f.charset);
    }
    return f;
}

// An unknown mode throws BadRecord instead of falling back to some other combination.
ClipCombine clipCombine(std::uint32_t mode) {
    switch (mode) {
    case regionmode::And: return ClipCombine::And;
    case regionmode::Or: return ClipCombine::Or;
    case regionmode::Xor: return ClipCombine::Xor;
    case regionmode::Diff: return ClipCombine::Diff;
    case regionmode::Copy: return ClipCombine::Copy;
    default: throw BadRecord{};
    }
}

// Any type other than Surface is taken as Border.
FloodKind floodKind(std::uint32_t type) {
    return type == floodfill::Surface ? FloodKind::Surface : FloodKind::Border;
}

}  // namespace pictures::metafile
