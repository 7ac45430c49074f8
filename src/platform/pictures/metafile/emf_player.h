// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/byte_reader.h"
#include "pictures/dib/dib.h"
#include "metafile_header.h"
#include "metafile_player.h"

namespace pictures::metafile {

// Walks the records of an enhanced metafile and drives a DcPlayer. State and
// object records are in emf_player.cpp, drawing records in emf_drawing.cpp.
class EmfPlayer {
public:
    EmfPlayer(const Metafile& m, const EmfHeader& header, DrawTarget& target, PlaybackBudget& budget, int width,
              int height);
    void run();

private:
    // `r` spans the whole record, positioned after its type and size.
    bool stateRecord(std::uint32_t type, ByteReader& r);
    bool objectRecord(std::uint32_t type, ByteReader& r);
    bool figureRecord(std::uint32_t type, ByteReader& r);
    bool pathRecord(std::uint32_t type, ByteReader& r);
    bool textRecord(std::uint32_t type, ByteReader& r);
    TextRecord readText(ByteReader& r, bool wide);
    bool bitmapRecord(std::uint32_t type, ByteReader& r);

    std::vector<PointF> readPoints(ByteReader& r, std::uint32_t count, FieldSize size);
    void polyRecord(std::uint32_t type, ByteReader& r, FieldSize size);
    void polyPolyRecord(FigureKind kind, ByteReader& r, FieldSize size);
    void blit(ByteReader& r, bool stretch);
    void stretchDiBits(ByteReader& r);
    void setDiBitsToDevice(ByteReader& r);
    void alphaBlend(ByteReader& r);
    void maskBlt(ByteReader& r);
    void plgBlt(ByteReader& r);
    bool decodeBitmap(ByteReader& r, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                      std::uint32_t cbBits, ArgbImage& out, DibImage kind = DibImage::Plain);
    GdiObject* slot(std::uint32_t index);
    std::vector<std::pair<PointF, PointF>> readRegion(ByteReader& r, std::uint32_t size);

    const Metafile& m_;
    EmfHeader header_;
    DcPlayer dc_;
    std::vector<GdiObject> objects_;
};

Affine emfDeviceToOutput(const EmfHeader& h, int width, int height);
PointF readPointL(ByteReader& r);

}  // namespace pictures::metafile
