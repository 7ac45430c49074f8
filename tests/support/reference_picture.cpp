// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_picture.h"

#include <QImage>
#include <QString>

#include <filesystem>

namespace reference {

namespace {

// Wraps the caller's buffer without copying it, so p.data must outlive the returned image. The
// width is widened before multiplying by 4 so that the row stride is not computed in int.
QImage imageOf(Pixels p) {
    return QImage(reinterpret_cast<const uchar*>(p.data), p.width, p.height, qsizetype(p.width) * 4,
                  QImage::Format_ARGB32);
}

// The reference over white, faded towards light grey so that red stands out.
std::uint32_t faded(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    std::uint32_t sum = 0;
    // Blends each of the three colour channels over white by alpha, so the sum runs from 0 (opaque
    // black) to 765 (white or fully transparent).
    for (int shift = 0; shift < 24; shift += 8) sum += (((p >> shift) & 0xFF) * a + 255 * (255 - a)) / 255;
    // 765 / 12 is 63, so grey stays within 0xC0 to 0xFF and cannot spill into the next channel;
    // opaque pure red gives 192 + 255 / 12 = 213.
    const std::uint32_t grey = 0xC0 + sum / 12;
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

}  // namespace

std::optional<Picture> readPicture(const std::string& path) {
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
    // Converting a null image gives a null image, so this one check after the conversion also
    // catches a failed load.
    if (image.isNull()) return std::nullopt;
    Picture out;
    out.width = image.width();
    out.height = image.height();
    out.argb.reserve(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        out.argb.insert(out.argb.end(), row, row + image.width());
    }
    return out;
}

bool sameColour(std::uint32_t drawn, std::uint32_t reference) { return ((drawn ^ reference) & 0xFFFFFFu) == 0; }

long countDiffering(Pixels drawn, Pixels reference, SamePixel same) {
    // Must come before the loop, which reads both pictures at the same coordinates.
    if (drawn.width != reference.width || drawn.height != reference.height) return -1;
    long differing = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) differing += !same(drawn.at(x, y), reference.at(x, y));
    return differing;
}

std::string keepFailure(const std::string& name, Pixels drawn, Pixels reference, SamePixel same,
                        const std::string& folder) {
    const std::filesystem::path base = std::filesystem::path(folder) / name;
    const std::string actualPath = base.string() + ".actual.png", diffPath = base.string() + ".diff.png";
    imageOf(drawn).save(QString::fromStdString(actualPath));
    // The drawn picture is already saved here, so a size mismatch still leaves something to look
    // at.
    if (drawn.width != reference.width || drawn.height != reference.height) return actualPath;
    // The new image starts uninitialised; the loop below writes every pixel.
    QImage diff(reference.width, reference.height, QImage::Format_RGB32);
    for (int y = 0; y < reference.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(diff.scanLine(y));
        for (int x = 0; x < reference.width; ++x) {
            const std::uint32_t r = reference.at(x, y);
            row[x] = same(drawn.at(x, y), r) ? faded(r) : 0xFFFF0000u;
        }
    }
    diff.save(QString::fromStdString(diffPath));
    return diffPath;
}

}  // namespace reference
