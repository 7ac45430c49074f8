// SPDX-License-Identifier: GPL-3.0-or-later
// Converting an enhanced metafile to the placeable old form: the enhanced
// records are played through the same device context as for display, and
// what reaches the target is written as old-form records in device units.
//
// The old form has no paths, world transforms or clip paths, so figures are
// written flattened to polygons, Béziers as polylines, and a clip path as the
// rectangle around it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "metafile.h"
#include "metafile_header.h"
#include "metafile_player.h"
#include "metafile_players.h"
#include "wmf_records.h"

namespace pictures {
namespace metafile {
namespace {

// Output above this is not written; a converted file is at most this big.
constexpr std::size_t kMaxOutput = std::size_t(128) << 20;
// The header's type, version and object table: the pen, brush and font.
constexpr std::uint16_t kMemoryMetafile = 1, kWmfVersion3 = 0x0300, kObjectSlots = 3;
// The placeable header's checksum covers the ten words before it.
constexpr int kChecksummedWords = 10;
// A bitmap's header: its size, one plane, 24 bits a pixel, no compression,
// and 96 dots an inch in pixels a metre.
constexpr std::uint32_t kInfoHeaderSize = 40, kNoCompression = 0, kPixelsPerMetre = 3780;
constexpr std::uint16_t kPlanes = 1, kBitsPerPixel = 24;

std::int16_t coord(double v) {
    if (!std::isfinite(v)) return 0;
    return std::int16_t(std::clamp(std::lround(v), -32767L, 32767L));
}

class Record {
public:
    explicit Record(std::uint16_t function) { u32(0), u16(function); }
    Record& u16(std::uint16_t v) { bytes_.push_back(std::uint8_t(v)), bytes_.push_back(std::uint8_t(v >> 8)); return *this; }
    Record& i16(double v) { return u16(std::uint16_t(coord(v))); }
    Record& u32(std::uint32_t v) { return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16)); }
    Record& raw(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        if (bytes_.size() % 2) bytes_.push_back(0);
        return *this;
    }
    std::vector<std::uint8_t> finish() {
        const std::uint32_t words = std::uint32_t(bytes_.size() / 2);
        std::memcpy(bytes_.data(), &words, 4);  // little-endian hosts only, as the rest of the codecs
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

class WmfWriter : public DrawTarget {
public:
    // Stops playback through `budget` once the output reaches its limit.
    explicit WmfWriter(PlaybackBudget& budget) : budget_(budget) {
        // Slots 0, 1 and 2 always hold the pen, brush and font, so that a
        // replacement created after deleting one lands in the same slot.
        write(penRecord(Pen{}, 0));
        write(Record(wmr::SelectObject).u16(0).finish());
        write(brushRecord(Brush{}));
        write(Record(wmr::SelectObject).u16(1).finish());
        write(fontRecord(TextRun{}, 0));
        write(Record(wmr::SelectObject).u16(2).finish());
        write(Record(wmr::SetBkMode).u16(bkmode::Transparent).finish());  // for text
    }

    void fill(const Contours& shape, FillRule rule, const Brush& brush) override {
        usePen(Pen{true, 0, 0}, 0);
        useBrush(brush);
        const std::uint16_t mode = rule == FillRule::Winding ? fillmode::Winding : fillmode::Alternate;
        if (mode != fillMode_) write(Record(wmr::SetPolyFillMode).u16(fillMode_ = mode).finish());
        polygons(shape);
    }

    void stroke(const Contours& shape, double width, const Pen& pen) override {
        usePen(pen, width < 2 ? 0 : width);
        useBrush(Brush{true, 0});
        for (const Contour& c : shape) {
            if (c.points.size() > 32767) continue;
            Record r(c.closed ? wmr::Polygon : wmr::Polyline);
            r.u16(std::uint16_t(c.points.size()));
            for (PointF p : c.points) r.i16(p.x).i16(p.y);
            write(r.finish());
        }
    }

    void text(const TextRun& run) override;
    void image(const ArgbImage& image, const Placement& placement) override;

    void floodFill(PointF at, Colour colour, FloodKind kind, const Brush& brush) override {
        useBrush(brush);
        const std::uint16_t type = kind == FloodKind::Surface ? floodfill::Surface : floodfill::Border;
        write(Record(wmr::ExtFloodFill).u16(type).u32(colour).i16(at.y).i16(at.x).finish());
    }
    void setRasterOp(RasterOp op) override {
        if (int(op) != rop_) write(Record(wmr::SetRop2).u16(std::uint16_t(rop_ = int(op))).finish());
    }
    void combineClip(const Contours& shape, FillRule, ClipCombine how) override;
    void save() override { write(Record(wmr::SaveDc).finish()); }
    void restore(int levels) override {
        write(Record(wmr::RestoreDc).i16(-levels).finish());
        // The restored state has other objects selected than the ones last
        // written, so the next figure writes its own.
        pen_.reset();
        brush_.reset();
        font_.clear();
        rop_ = -1;
        fillMode_ = 0;
        textAlign_ = -1;
        textColour_ = 0xFFFFFFFFu;
        backgroundMode_ = -1;
        background_ = 0xFFFFFFFFu;
    }

    std::vector<std::uint8_t> finish(int width, int height, int unitsPerInch);

private:
    void write(std::vector<std::uint8_t> record) {
        maxRecord_ = std::max<std::uint32_t>(maxRecord_, std::uint32_t(record.size() / 2));
        body_.insert(body_.end(), record.begin(), record.end());
        if (body_.size() >= kMaxOutput) budget_.spendAll();
    }
    static std::vector<std::uint8_t> penRecord(const Pen& pen, double width) {
        // The old form's pens dash only when thin, in their own lengths;
        // other extended pens are written solid.
        std::uint16_t style = pen.null ? penstyle::Null : penstyle::Solid;
        if (!pen.null && pen.style && !pen.style->geometric && pen.style->dash >= penstyle::Dash &&
            pen.style->dash <= penstyle::DashDotDot)
            style = std::uint16_t(pen.style->dash);
        return Record(wmr::CreatePenIndirect).u16(style).i16(width).u16(0).u32(pen.colour).finish();
    }
    static std::vector<std::uint8_t> brushRecord(const Brush& brush) {
        const std::uint16_t style = brush.null ? brushstyle::Null : brushstyle::Solid;
        return Record(wmr::CreateBrushIndirect).u16(style).u32(brush.colour).u16(0).finish();
    }
    static std::vector<std::uint8_t> fontRecord(const TextRun& run, int charset);
    void replace(std::uint16_t slot, std::vector<std::uint8_t> create) {
        write(Record(wmr::DeleteObject).u16(slot).finish());
        write(std::move(create));
        write(Record(wmr::SelectObject).u16(slot).finish());
    }
    void usePen(const Pen& pen, double width) {
        const std::vector<std::uint8_t> rec = penRecord(pen, width);
        if (pen_ && *pen_ == rec) return;
        pen_ = std::make_unique<std::vector<std::uint8_t>>(rec);
        replace(0, rec);
    }
    void useBrush(const Brush& brush) {
        const std::vector<std::uint8_t> rec = brushRecord(brush);
        if (brush_ && *brush_ == rec) return;
        brush_ = std::make_unique<std::vector<std::uint8_t>>(rec);
        replace(1, rec);
    }
    void polygons(const Contours& shape) {
        std::size_t total = 0;
        for (const Contour& c : shape) total += c.points.size();
        if (shape.empty() || shape.size() > 32767 || total > 32767) return;
        if (shape.size() == 1) {
            Record r(wmr::Polygon);
            r.u16(std::uint16_t(total));
            for (PointF p : shape[0].points) r.i16(p.x).i16(p.y);
            write(r.finish());
            return;
        }
        Record r(wmr::PolyPolygon);
        r.u16(std::uint16_t(shape.size()));
        for (const Contour& c : shape) r.u16(std::uint16_t(c.points.size()));
        for (const Contour& c : shape)
            for (PointF p : c.points) r.i16(p.x).i16(p.y);
        write(r.finish());
    }

    PlaybackBudget& budget_;
    std::vector<std::uint8_t> body_;
    std::uint32_t maxRecord_ = 0;
    std::unique_ptr<std::vector<std::uint8_t>> pen_, brush_;
    std::vector<std::uint8_t> font_;
    int rop_ = int(RasterOp::CopyPen);
    std::uint16_t fillMode_ = 0;
    int textAlign_ = -1;
    Colour textColour_ = 0xFFFFFFFFu;
    int backgroundMode_ = 1;
    Colour background_ = 0xFFFFFFFFu;
};

std::vector<std::uint8_t> WmfWriter::fontRecord(const TextRun& run, int charset) {
    Record r(wmr::CreateFontIndirect);
    const double height = run.emPixels > 0 ? -run.emPixels : run.cellPixels;
    r.i16(height).i16(run.widthPixels).i16(run.angle * 10).i16(run.angle * 10).i16(run.font.weight);
    r.u16(std::uint16_t((run.font.italic ? 1 : 0) | (run.font.underline ? 1 << 8 : 0)));
    r.u16(std::uint16_t((run.font.strikeOut ? 1 : 0) | charset << 8));
    r.u16(0).u16(std::uint16_t(run.font.pitchAndFamily << 8));
    std::string face;
    for (char16_t c : run.font.face) face.push_back(c < 0x80 ? char(c) : '?');
    face.resize(std::min<std::size_t>(face.size(), 31));
    face.push_back('\0');
    return r.raw(face).finish();
}

void WmfWriter::text(const TextRun& run) {
    int charset = 0;
    const std::string bytes = encodeText(run.text, charset);
    if (bytes.empty() || bytes.size() > 32767) return;
    const std::vector<std::uint8_t> font = fontRecord(run, charset);
    if (font != font_) {
        font_ = font;
        replace(2, font);
    }
    const int align = run.align & ~1;  // the position is given, not the current one
    if (align != textAlign_) write(Record(wmr::SetTextAlign).u16(std::uint16_t(textAlign_ = align)).finish());
    if (run.colour != textColour_) write(Record(wmr::SetTextColor).u32(textColour_ = run.colour).finish());
    const int mode = run.opaqueBackground ? bkmode::Opaque : bkmode::Transparent;
    if (mode != backgroundMode_) write(Record(wmr::SetBkMode).u16(std::uint16_t(backgroundMode_ = mode)).finish());
    if (run.opaqueBackground && run.background != background_)
        write(Record(wmr::SetBkColor).u32(background_ = run.background).finish());
    Record r(wmr::ExtTextOut);
    r.i16(run.origin.y).i16(run.origin.x).u16(std::uint16_t(bytes.size())).u16(0).raw(bytes);
    if (run.advances.size() == bytes.size())
        for (double a : run.advances) r.i16(a);
    write(r.finish());
}

// Written as a 24-bit bottom-up DIB; a rotated placement keeps only its box.
void WmfWriter::image(const ArgbImage& img, const Placement& placement) {
    if (img.width <= 0 || img.height <= 0 || std::uint64_t(img.width) * std::uint64_t(img.height) > maxPicturePixels()) return;
    const PointF a = placement.toDevice.map({0, 0});
    const PointF b = placement.toDevice.map({double(img.width), double(img.height)});
    const std::size_t stride = (std::size_t(img.width) * 3 + 3) & ~std::size_t(3);
    Record r(wmr::StretchDib);
    r.u32(kSourceCopy).u16(0);
    r.i16(img.height).i16(img.width).i16(0).i16(0);
    r.i16(b.y - a.y).i16(b.x - a.x).i16(a.y).i16(a.x);
    r.u32(kInfoHeaderSize).u32(std::uint32_t(img.width)).u32(std::uint32_t(img.height)).u16(kPlanes).u16(kBitsPerPixel);
    r.u32(kNoCompression).u32(std::uint32_t(stride * img.height)).u32(kPixelsPerMetre).u32(kPixelsPerMetre);
    r.u32(0).u32(0);  // colours used and important: all
    std::string row(stride, '\0');
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = img.pixels[std::size_t(y) * img.width + x];
            row[3 * x] = char(p & 0xFF);
            row[3 * x + 1] = char((p >> 8) & 0xFF);
            row[3 * x + 2] = char((p >> 16) & 0xFF);
        }
        r.raw(row);
    }
    write(r.finish());
}

void WmfWriter::combineClip(const Contours& shape, FillRule, ClipCombine how) {
    double l = 1e9, t = 1e9, rr = -1e9, b = -1e9;
    for (const Contour& c : shape)
        for (PointF p : c.points) {
            l = std::min(l, p.x), rr = std::max(rr, p.x);
            t = std::min(t, p.y), b = std::max(b, p.y);
        }
    if (l > rr) return;
    // The old form can only narrow the clip by rectangles; a replaced clip is
    // narrowed to the new one's box, which is what a fresh state gives.
    if (how == ClipCombine::And || how == ClipCombine::Copy)
        write(Record(wmr::IntersectClipRect).i16(b).i16(rr).i16(t).i16(l).finish());
    else if (how == ClipCombine::Diff && shape.size() == 1 && shape[0].points.size() == 4)
        write(Record(wmr::ExcludeClipRect).i16(b).i16(rr).i16(t).i16(l).finish());
}

std::vector<std::uint8_t> WmfWriter::finish(int width, int height, int unitsPerInch) {
    write(Record(wmr::Eof).finish());
    std::vector<std::uint8_t> out;
    auto put16 = [&out](std::uint16_t v) { out.push_back(std::uint8_t(v)), out.push_back(std::uint8_t(v >> 8)); };
    auto put32 = [&](std::uint32_t v) { put16(std::uint16_t(v)), put16(std::uint16_t(v >> 16)); };
    put32(kPlaceableKey);
    put16(0);
    put16(0), put16(0), put16(std::uint16_t(width)), put16(std::uint16_t(height));
    put16(std::uint16_t(unitsPerInch));
    put32(0);
    std::uint16_t checksum = 0;
    for (int i = 0; i < kChecksummedWords; ++i) checksum ^= le16(out.data() + 2 * i);
    put16(checksum);
    std::vector<std::uint8_t> window;
    const std::vector<std::uint8_t> org = Record(wmr::SetWindowOrg).i16(0).i16(0).finish();
    const std::vector<std::uint8_t> ext = Record(wmr::SetWindowExt).i16(height).i16(width).finish();
    const std::uint32_t words = std::uint32_t((kWmfHeaderSize + org.size() + ext.size() + body_.size()) / 2);
    put16(kMemoryMetafile), put16(kWmfHeaderSize / 2), put16(kWmfVersion3), put32(words), put16(kObjectSlots),
        put32(maxRecord_), put16(0);
    out.insert(out.end(), org.begin(), org.end());
    out.insert(out.end(), ext.begin(), ext.end());
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}

}  // namespace
}  // namespace metafile

std::vector<std::uint8_t> encodeMetafile(const Metafile& m, Metafile::Form form) {
    using namespace metafile;
    // Only the enhanced form is ever converted; anything else is written as read.
    if (form == m.form || m.form != Metafile::Form::Enhanced) return m.bytes;
    // Several units a pixel keep the coordinates finer than the picture,
    // within the 16-bit range of the old form.
    const int side = std::max({m.width, m.height, 1});
    const int unitsPerPixel = std::clamp(32000 / side, 1, 16);
    const int width = m.width * unitsPerPixel, height = m.height * unitsPerPixel;
    PlaybackBudget budget(m);
    WmfWriter writer(budget);
    playEnhancedRecords(m, writer, budget, width, height);
    return writer.finish(width, height, 96 * unitsPerPixel);
}

}  // namespace pictures
