// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a metafile: the header of either form, then every record's framing,
// so that the players can trust each record's size to stay inside the file.
//
// Read: enhanced metafiles (told by their header record and signature) and
// old-form metafiles with the placeable header, whatever the file's name.
// Rejected: old-form files without the placeable header, a wrong placeable
// checksum, headers of impossible sizes, records smaller than their own
// header, and shown sizes of more than maxPicturePixels() pixels.
#include <algorithm>
#include <cmath>

#include "pictures/byte_reader.h"
#include "metafile.h"
#include "emf_records.h"
#include "metafile_header.h"
#include "wmf_records.h"

namespace pictures {
namespace metafile {
namespace {

Rect32 readRect(ByteReader& r) {
    Rect32 rc;
    rc.left = r.i32();
    rc.top = r.i32();
    rc.right = r.i32();
    rc.bottom = r.i32();
    return rc;
}

// Pixels at 96 dpi of a length in some unit; 0 when the result is absurd.
int shownPixels(double length, double unitsPerInch) {
    const double px = std::round(std::fabs(length) * 96.0 / unitsPerInch);
    if (!(px >= 1) || px > double(maxPicturePixels())) return 0;
    return static_cast<int>(px);
}

bool acceptableSize(int w, int h) {
    return w > 0 && h > 0 && std::uint64_t(w) * std::uint64_t(h) <= maxPicturePixels();
}

// Walks the enhanced records inside nBytes: each must hold its own 8-byte
// header, be a multiple of four, and end inside the file.
Result<void> checkEmfRecords(const std::uint8_t* data, std::size_t end, std::size_t first) {
    std::size_t pos = first;
    while (pos < end) {
        if (end - pos < 8) throw StreamEnded{};
        const std::uint32_t type = le32(data + pos);
        const std::uint32_t size = le32(data + pos + 4);
        if (size < 8 || size % 4 != 0) return Result<void>::failure(std::string(kInvalidMetafile));
        if (size > end - pos) throw StreamEnded{};
        pos += size;
        if (type == emr::Eof) break;
    }
    return {};
}

// Walks the old-form records; `end` receives where the end record finishes,
// and `sawEnd` whether there was one.
Result<void> checkWmfRecords(const std::uint8_t* data, std::size_t& end, std::size_t first, bool& sawEnd) {
    std::size_t pos = first;
    while (pos < end) {
        if (end - pos < 6) throw StreamEnded{};
        const std::uint64_t bytes = std::uint64_t(le32(data + pos)) * 2;
        const std::uint16_t function = le16(data + pos + 4);
        if (bytes < 6) return Result<void>::failure(std::string(kInvalidMetafile));
        if (bytes > end - pos) throw StreamEnded{};
        pos += static_cast<std::size_t>(bytes);
        if (function == wmr::Eof) {
            end = pos;
            sawEnd = true;
            break;
        }
    }
    return {};
}

Result<Metafile> readEnhanced(const std::uint8_t* data, std::size_t size) {
    EmfHeader h;
    if (auto done = parseEmfHeader(data, size, h); !done) return Result<Metafile>::failure(done.error());
    if (h.fileBytes > size) throw StreamEnded{};
    if (auto done = checkEmfRecords(data, h.fileBytes, h.headerSize); !done)
        return Result<Metafile>::failure(done.error());

    Metafile m;
    m.form = Metafile::Form::Enhanced;
    m.width = shownPixels(double(h.frame.right) - h.frame.left, 2540.0);
    m.height = shownPixels(double(h.frame.bottom) - h.frame.top, 2540.0);
    if (!acceptableSize(m.width, m.height)) return Result<Metafile>::failure(kInvalidMetafile);
    m.bytes.assign(data, data + h.fileBytes);
    return m;
}

Result<Metafile> readPlaceable(const std::uint8_t* data, std::size_t size) {
    PlaceableHeader h;
    if (auto done = parsePlaceableHeader(data, size, h); !done) return Result<Metafile>::failure(done.error());
    // Some writers count the placeable header in the file size as well, so
    // a size beyond the file is only an error when the records run out
    // before their end record.
    const std::uint64_t announced = kPlaceableHeaderSize + std::uint64_t(h.fileWords) * 2;
    std::size_t recordsEnd = static_cast<std::size_t>(std::min<std::uint64_t>(announced, size));
    bool sawEnd = false;
    if (auto done = checkWmfRecords(data, recordsEnd, kPlaceableHeaderSize + kWmfHeaderSize, sawEnd); !done)
        return Result<Metafile>::failure(done.error());
    if (!sawEnd && announced > size) throw StreamEnded{};

    Metafile m;
    m.form = Metafile::Form::Placeable;
    m.width = shownPixels(double(h.right) - h.left, h.unitsPerInch);
    m.height = shownPixels(double(h.bottom) - h.top, h.unitsPerInch);
    if (!acceptableSize(m.width, m.height)) return Result<Metafile>::failure(kInvalidMetafile);
    m.bytes.assign(data, data + recordsEnd);
    return m;
}

}  // namespace

Result<void> parseEmfHeader(const std::uint8_t* data, std::size_t size, EmfHeader& h) {
    ByteReader r(data, size);
    if (r.u32() != emr::Header) return Result<void>::failure(std::string(kInvalidMetafile));
    h.headerSize = r.u32();
    h.bounds = readRect(r);
    h.frame = readRect(r);
    if (r.u32() != kEmfSignature) return Result<void>::failure(std::string(kInvalidMetafile));
    r.skip(4);  // version
    h.fileBytes = r.u32();
    r.skip(4);  // record count: the records are counted by walking them
    h.handles = r.u16();
    r.skip(2 + 4 + 4 + 4);  // reserved, description, palette entries
    const std::int32_t devW = r.i32(), devH = r.i32(), mmW = r.i32(), mmH = r.i32();
    if (h.headerSize < 88 || h.headerSize % 4 != 0 || h.headerSize > size || h.fileBytes < h.headerSize)
        return Result<void>::failure(std::string(kInvalidMetafile));
    if (devW <= 0 || devH <= 0 || mmW <= 0 || mmH <= 0) return Result<void>::failure(std::string(kInvalidMetafile));
    // Newer headers also give the device's size in micrometres, but playback
    // maps the frame through the whole millimetres, and so does this.
    h.devicePixelsPerMmX = double(devW) / mmW;
    h.devicePixelsPerMmY = double(devH) / mmH;
    return {};
}

Result<void> parsePlaceableHeader(const std::uint8_t* data, std::size_t size, PlaceableHeader& h) {
    ByteReader r(data, size);
    if (r.u32() != kPlaceableKey) return Result<void>::failure(std::string(kInvalidMetafile));
    r.skip(2);  // handle
    h.left = r.i16();
    h.top = r.i16();
    h.right = r.i16();
    h.bottom = r.i16();
    h.unitsPerInch = r.u16();
    r.skip(4);
    const std::uint16_t checksum = r.u16();
    std::uint16_t x = 0;
    for (int i = 0; i < 10; ++i) x ^= le16(data + 2 * i);
    if (x != checksum || h.unitsPerInch == 0) return Result<void>::failure(std::string(kInvalidMetafile));

    const std::uint16_t type = r.u16();
    const std::uint16_t headerWords = r.u16();
    r.skip(2);  // version
    h.fileWords = r.u32();
    h.objects = r.u16();
    r.skip(4 + 2);  // largest record, unused
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderSize / 2 || h.fileWords < kWmfHeaderSize / 2)
        return Result<void>::failure(std::string(kInvalidMetafile));
    return {};
}

}  // namespace metafile

Result<Metafile> readMetafile(const std::uint8_t* data, std::size_t size) {
    using namespace metafile;
    try {
        if (size >= 4 && le32(data) == kPlaceableKey) return readPlaceable(data, size);
        if (size >= 44 && le32(data) == emr::Header && le32(data + 40) == kEmfSignature)
            return readEnhanced(data, size);
        return Result<Metafile>::failure(kInvalidMetafile);
    } catch (const StreamEnded&) {
        return Result<Metafile>::failure(kStreamReadError);
    }
}

}  // namespace pictures
