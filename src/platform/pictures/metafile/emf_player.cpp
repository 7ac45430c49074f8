// SPDX-License-Identifier: GPL-3.0-or-later
#include "emf_player.h"

#include <cmath>
#include <cstring>

#include "emf_records.h"
#include "metafile_players.h"
#include "wmf_records.h"

namespace pictures::metafile {
namespace {

// Handle tables larger than this are not made, whatever the header says.
constexpr std::uint32_t kMaxHandles = 65536;

// Copies the four bytes with memcpy, since reading an integer through a float pointer would be
// undefined behaviour.
float readFloat(ByteReader& r) {
    const std::uint32_t bits = r.u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Takes six floats in file order, 24 bytes. An infinity or NaN throws BadRecord, which run()
// catches; stateRecord assigns only after this returns, so the world transform then keeps its
// former value.
Affine readXform(ByteReader& r) {
    Affine x;
    x.a = readFloat(r);
    x.b = readFloat(r);
    x.c = readFloat(r);
    x.d = readFloat(r);
    x.e = readFloat(r);
    x.f = readFloat(r);
    if (!x.isFinite()) throw BadRecord{};
    return x;
}

}  // namespace

// Reads x in its own statement ahead of y, the order they have in the record. A 32-bit integer
// fits a double exactly.
PointF readPointL(ByteReader& r) {
    const double x = r.i32();
    return {x, double(r.i32())};
}

// Maps the frame, held in hundredths of a millimetre, onto 0..width by 0..height. With left 1000,
// right 11000, 4 pixels per mm and width 200, l is 40 and w is 400, so sx is 0.5 and the offset
// -20: device x 40 lands on 0 and 440 on 200. Widening to double before subtracting avoids integer
// overflow. An empty or reversed frame gets scale 1 on that axis.
Affine emfDeviceToOutput(const EmfHeader& h, int width, int height) {
    const double l = h.frame.left / 100.0 * h.devicePixelsPerMmX;
    const double t = h.frame.top / 100.0 * h.devicePixelsPerMmY;
    const double w = (double(h.frame.right) - h.frame.left) / 100.0 * h.devicePixelsPerMmX;
    const double hh = (double(h.frame.bottom) - h.frame.top) / 100.0 * h.devicePixelsPerMmY;
    const double sx = w > 0 ? width / w : 1, sy = hh > 0 ? height / hh : 1;
    return Affine{sx, 0, 0, sy, -l * sx, -t * sy};
}

// Holds the metafile by reference, so it must outlive the player, while the header is copied. The
// handle table is sized once here from the header's count, up to the limit, and slot() checks each
// index against it.
EmfPlayer::EmfPlayer(const Metafile& m, const EmfHeader& header, DrawTarget& target, PlaybackBudget& budget,
                     int width, int height)
    : m_(m),
      header_(header),
      dc_(target, budget, emfDeviceToOutput(header, width, height),
          {header.devicePixelsPerMmX, header.devicePixelsPerMmY}),
      objects_(std::min(header.handles, kMaxHandles)) {}

void EmfPlayer::run() {
    const std::uint8_t* data = m_.bytes.data();
    const std::size_t end = m_.bytes.size();
    std::size_t pos = header_.headerSize;
    while (end - pos >= 8 && dc_.hasBudget()) {
        const std::uint32_t type = le32(data + pos);
        const std::uint32_t size = le32(data + pos + 4);
        // A size below 8 could not cover the record's own type and size fields, and zero would
        // keep pos still for ever. Stopping at a size that runs past the end also keeps the
        // unsigned end - pos from wrapping.
        if (size < 8 || size > end - pos) break;
        if (type == emr::Eof) break;
        ByteReader r(data + pos, size);
        r.skip(8);
        try {
            // Each handler returns false for a type it does not know, so the chain stops at the
            // first that takes the record. A type that none takes is passed over. A short or
            // malformed record loses only what it had not yet done, and playback goes on.
            stateRecord(type, r) || objectRecord(type, r) || figureRecord(type, r) || pathRecord(type, r) ||
                textRecord(type, r) || bitmapRecord(type, r);
        } catch (const StreamEnded&) {
        } catch (const BadRecord&) {
        }
        // Steps by the stated size, not by what the handler read, so a half-read record cannot put
        // the next one out of step.
        pos += size;
    }
}

bool EmfPlayer::stateRecord(std::uint32_t type, ByteReader& r) {
    DcState& s = dc_.dc();
    switch (type) {
    case emr::SetWindowExtEx: s.windowExt = readPointL(r); return true;
    case emr::SetWindowOrgEx: s.windowOrg = readPointL(r); return true;
    case emr::SetViewportExtEx: s.viewportExt = readPointL(r); return true;
    case emr::SetViewportOrgEx: s.viewportOrg = readPointL(r); return true;
    case emr::ScaleViewportExtEx:
    case emr::ScaleWindowExtEx: {
        // Separate declarators are evaluated in order, matching the file; as arguments of one call
        // the reads could happen in any order.
        const double xNum = r.i32(), xDen = r.i32(), yNum = r.i32(), yDen = r.i32();
        DcPlayer::scaleExtent(type == emr::ScaleViewportExtEx ? s.viewportExt : s.windowExt, xNum, xDen, yNum, yDen);
        return true;
    }
    case emr::SetMapMode: dc_.setMapMode(r.u32()); return true;
    case emr::SetPolyFillMode: dc_.setFillMode(r.u32()); return true;
    case emr::SetRop2: dc_.setRasterOp(int(r.u32())); return true;
    case emr::SetStretchBltMode: dc_.setStretchMode(r.u32()); return true;
    case emr::SetTextAlign: s.textAlign = int(r.u32()); return true;
    case emr::SetTextColor: s.textColour = readColour(r); return true;
    case emr::SetBkColor: s.background = readColour(r); return true;
    case emr::SetBkMode: dc_.setBackgroundMode(r.u32()); return true;
    case emr::MoveToEx: dc_.moveTo(readPointL(r)); return true;
    case emr::SaveDc: dc_.save(); return true;
    case emr::RestoreDc: dc_.restore(r.i32()); return true;
    case emr::SetWorldTransform: s.world = readXform(r); return true;
    case emr::ModifyWorldTransform: {
        // The matrix comes before the mode and is read for every mode, so a non-finite one drops
        // even a reset to identity (mode 1). Mode 2 applies the record's transform ahead of the
        // current one, mode 3 after it, and mode 4 replaces it.
        const Affine x = readXform(r);
        switch (r.u32()) {
        case 1: s.world = Affine{}; break;
        case 2: s.world = s.world.after(x); break;
        case 3: s.world = x.after(s.world); break;
        case 4: s.world = x; break;
        default: break;
        }
        return true;
    }
    case emr::IntersectClipRect:
    case emr::ExcludeClipRect: {
        const PointF a = readPointL(r), b = readPointL(r);
        dc_.clipRect(a, b, type == emr::IntersectClipRect ? ClipCombine::And : ClipCombine::Diff);
        return true;
    }
    case emr::ExtSelectClipRgn: {
        const std::uint32_t cb = r.u32();
        // The mode is stored ahead of the region data, so it has to be read before readRegion
        // moves the reader on.
        const ClipCombine how = clipCombine(r.u32());
        dc_.clipRegion(readRegion(r, cb), how);
        return true;
    }
    case emr::FillRgn:
    case emr::PaintRgn: {
        r.skip(16);  // bounds
        const std::uint32_t cb = r.u32();
        // FillRgn names its brush; PaintRgn paints with the selected one.
        const Brush selected = dc_.dc().brush;
        if (type == emr::FillRgn) {
            const std::uint32_t index = r.u32();
            // A slot that is empty or holds another kind of object leaves the selected brush in
            // use.
            if (index & 0x80000000u) dc_.selectStock(index & 0x7FFFFFFFu);
            else if (GdiObject* o = slot(index); o && o->kind == GdiObject::Kind::Brush) dc_.selectObject(*o);
        }
        const std::vector<std::pair<PointF, PointF>> rects = readRegion(r, cb);
        dc_.fillRegion(rects);
        dc_.dc().brush = selected;
        return true;
    }
    default: return false;
    }
}

// A region's header and rectangles, `size` bytes of them.
std::vector<std::pair<PointF, PointF>> EmfPlayer::readRegion(ByteReader& r, std::uint32_t size) {
    std::vector<std::pair<PointF, PointF>> rects;
    // The size serves only for this test: too small for the 32-byte header means no rectangles.
    // The number of rectangles comes from the header itself.
    if (size < 32) return rects;
    r.skip(8);
    const std::uint32_t count = r.u32();
    r.skip(4 + 16);
    // Checked before the loop, by division so that a huge count cannot overflow. With 40 bytes
    // left, 40 / 16 is 2, so a count of 3 throws.
    if (count > r.remaining() / 16) throw StreamEnded{};
    for (std::uint32_t i = 0; i < count; ++i) {
        const PointF a = readPointL(r), b = readPointL(r);
        rects.push_back({a, b});
    }
    return rects;
}

// Handle 0 stands for the metafile itself in this format, so it names no object. Callers must test
// for null, which also covers indexes past the table.
GdiObject* EmfPlayer::slot(std::uint32_t index) {
    if (index == 0 || index >= objects_.size()) return nullptr;
    return &objects_[index];
}

bool EmfPlayer::objectRecord(std::uint32_t type, ByteReader& r) {
    switch (type) {
    case emr::SelectObject: {
        const std::uint32_t index = r.u32();
        // The top bit marks a stock object rather than a table slot: 0x80000005 selects stock
        // object 5, while 5 selects slot 5.
        if (index & 0x80000000u) dc_.selectStock(index & 0x7FFFFFFFu);
        else if (GdiObject* o = slot(index)) dc_.selectObject(*o);
        return true;
    }
    case emr::DeleteObject:
        if (GdiObject* o = slot(r.u32())) *o = GdiObject{};
        return true;
    case emr::CreatePen: {
        GdiObject* o = slot(r.u32());
        // Parsed before the slot is written, so a record that throws leaves the old object there.
        // The other creating records keep this order too.
        const Pen pen = readLogPen(r, FieldSize::Long);
        if (o) *o = GdiObject{GdiObject::Kind::Pen, pen, {}, {}};
        return true;
    }
    case emr::ExtCreatePen: {
        GdiObject* o = slot(r.u32());
        r.skip(16);  // the pattern brush's bitmap
        const Pen pen = readExtendedPen(r);
        if (o) *o = GdiObject{GdiObject::Kind::Pen, pen, {}, {}};
        return true;
    }
    case emr::CreateBrushIndirect: {
        GdiObject* o = slot(r.u32());
        const Brush brush = readLogBrush(r, FieldSize::Long);
        if (o) *o = GdiObject{GdiObject::Kind::Brush, {}, brush, {}};
        return true;
    }
    case emr::CreateMonoBrush:
    case emr::CreateDibPatternBrushPt: {
        GdiObject* o = slot(r.u32());
        const std::uint32_t usage = r.u32();
        const std::uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        // A pattern that cannot be read is drawn as mid grey.
        Brush brush{false, 0x808080};
        // Offsets count from the start of the record, hence the whole size. The sums are 64-bit
        // because 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the test.
        const std::uint64_t size = r.size();
        if (std::uint64_t(offBmi) + cbBmi <= size && std::uint64_t(offBits) + cbBits <= size) {
            // One bit a pixel in the text and background colours, unless the
            // pattern brings its own colours.
            if (type == emr::CreateMonoBrush || usage != 0)
                brush.pattern = monoPattern(r.data() + offBmi, cbBmi, r.data() + offBits, cbBits);
            ArgbImage img;
            // Usage 0 means the bitmap carries its own RGB colours. If decoding fails, the pattern
            // stays unset and the grey remains.
            if (!brush.pattern && usage == 0 && decodeBitmap(r, offBmi, cbBmi, offBits, cbBits, img))
                brush.pattern = colourPattern(img);
        }
        if (o) *o = GdiObject{GdiObject::Kind::Brush, {}, brush, {}};
        return true;
    }
    case emr::ExtCreateFontIndirectW: {
        GdiObject* o = slot(r.u32());
        const Font font = readLogFont(r, FieldSize::Long);
        if (o) *o = GdiObject{GdiObject::Kind::Font, {}, {}, font};
        return true;
    }
    default: return false;
    }
}

// Draws nothing when the header cannot be parsed. The player is a temporary, so its object table
// and drawing state last for this one call.
void playEnhancedRecords(const Metafile& m, DrawTarget& target, PlaybackBudget& budget, int width, int height) {
    EmfHeader header;
    if (!parseEmfHeader(m.bytes.data(), m.bytes.size(), header)) return;
    EmfPlayer(m, header, target, budget, width, height).run();
}

}  // namespace pictures::metafile
