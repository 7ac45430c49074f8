// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/byte_reader.h"
#include "metafile_budget.h"
#include "metafile_target.h"

// The device context both record players share: the selected pen, brush and
// font, the mapping from logical to device coordinates, the current position,
// the path being built and the stack of saved states. The players turn
// records into calls here; this class turns figures into device coordinates
// and sends them to the target.
namespace pictures::metafile {

enum class MapMode { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

struct DcState {
    MapMode mapMode = MapMode::Text;
    PointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    Affine world;
    Pen pen;
    Brush brush;
    Font font;
    Colour textColour = 0;
    Colour background = 0xFFFFFF;
    bool opaqueBackground = true;
    int textAlign = 0;
    FillRule fillRule = FillRule::Alternate;
    RasterOp rasterOp = RasterOp::CopyPen;
    StretchMode stretchMode = StretchMode::AndScans;
    PointF position;  // logical
};

struct GdiObject {
    enum class Kind { Empty, Pen, Brush, Font, Other };
    Kind kind = Kind::Empty;
    Pen pen;
    Brush brush;
    Font font;
};

// The record-reading parts throw this, like ByteReader's StreamEnded, for a
// record whose contents make no sense; the player skips that record.
struct BadRecord {};

// A text record as read, in logical units.
struct TextRecord {
    std::u16string text;
    PointF origin;
    std::vector<double> advances;  // per UTF-16 unit; may be empty
    std::vector<double> rises;     // vertical advances, when the record has them
    // The record's rectangle: filled with the background colour first
    // (opaque), and the glyphs kept inside it (clipped).
    bool opaque = false, clipped = false;
    PointF boxA, boxB;
    // In the advanced graphics mode each glyph is turned by the font's
    // orientation; otherwise with the baseline.
    bool advanced = false;
};

// Open figures are outlined with the pen; areas are closed, filled with the
// brush and outlined.
enum class FigureKind { Line, Area };
// What a path is used for once it is ended.
enum class PathUse { Fill, Stroke, StrokeAndFill };
// Record integers: 32-bit in the enhanced form, 16-bit in the old form and
// in the enhanced form's short records.
enum class FieldSize { Long, Short };

class DcPlayer {
public:
    // `deviceToOutput` maps the recording device's pixels onto the picture;
    // `pixelsPerMm` is the recording device's resolution, for the metric
    // mapping modes. Figures and bitmaps are paid for from `budget`.
    DcPlayer(DrawTarget& target, PlaybackBudget& budget, Affine deviceToOutput, PointF pixelsPerMm);

    DcState& dc() { return dc_; }
    const DcState& dc() const { return dc_; }
    Affine logicalToDevice() const;
    PointF toDevice(PointF logical) const { return logicalToDevice().map(logical); }
    std::vector<PointF> toDevice(const std::vector<PointF>& logical) const;
    // Device pixels per logical unit, on average and vertically.
    double deviceScale() const { return logicalToDevice().scale(); }
    // The logical point one device pixel on from `p` in both directions of
    // the logical axes; one logical unit on under a turning mapping.
    PointF onePixelOn(PointF p) const;
    const Affine& deviceToOutput() const { return deviceToOutput_; }
    bool hasBudget() const { return budget_.left(); }
    DrawTarget& target() { return target_; }

    void save();
    void restore(int relative);
    void setRasterOp(int op);
    // Out-of-range modes are ignored.
    void setMapMode(std::uint32_t mode);
    // Scales a window or viewport extent by two fractions; a zero
    // denominator leaves it as it is.
    static void scaleExtent(PointF& ext, double xNum, double xDen, double yNum, double yDen);
    void setFillMode(std::uint32_t mode);
    void selectObject(const GdiObject& object);
    void selectStock(std::uint32_t index);

    // Figures in logical coordinates. Inside a path bracket they are added to
    // the path instead.
    void draw(const std::vector<std::vector<PointF>>& figures, FigureKind kind);
    void moveTo(PointF p);
    // Lines and curves from the current position, which moves to the last point.
    void lineTo(const std::vector<PointF>& points);
    void bezierTo(const std::vector<PointF>& controls);
    // `controls` holds a start point and then three points a segment.
    void polyBezier(const std::vector<PointF>& controls);
    void rectangle(PointF a, PointF b);
    void roundRect(PointF a, PointF b, PointF corner);
    void ellipse(PointF a, PointF b);
    // Arc, chord and pie from the box and the two radial points.
    enum class ArcKind { Arc, Chord, Pie };
    void arc(PointF a, PointF b, PointF start, PointF end, ArcKind kind);
    // A line from the current position to the arc's start, then the arc;
    // the position moves to the arc's end.
    void arcTo(PointF a, PointF b, PointF start, PointF end);

    void beginPath();
    void endPath() { inPath_ = false; }
    void abortPath();
    void closeFigure();
    void fillPath(PathUse use);
    void selectClipPath(ClipCombine how);
    void clipRect(PointF a, PointF b, ClipCombine how);
    // A region's rectangles in device pixels of the recording device.
    void clipRegion(const std::vector<std::pair<PointF, PointF>>& rects, ClipCombine how);
    // Fills a region's rectangles, as clipRegion takes them, with the brush.
    void fillRegion(const std::vector<std::pair<PointF, PointF>>& rects);
    // Fills, with the brush, the band `width` x `height` logical units wide
    // just inside the region's edges.
    void frameRegion(const std::vector<std::pair<PointF, PointF>>& rects, double width, double height);

    void text(TextRecord record);
    void setBackgroundMode(std::uint32_t mode);
    void setStretchMode(std::uint32_t mode);
    // Draws a bitmap decoded within pixelAllowance() and spends its pixels:
    // the source rectangle `src`, `srcSize` stretched onto the logical one
    // `dest`, `destSize`, through the raster operation `rop`.
    // With an active `blend` the bitmap is blended instead.
    void image(const ArgbImage& image, PointF dest, PointF destSize, PointF src, PointF srcSize,
               std::uint32_t rop, const Placement::Blend& blend = {});
    // Copies the source rectangle `src`, `size` pixel for pixel onto the
    // picture, its top left corner at the logical point `dest`: the mapping
    // places it but does not scale or mirror it.
    void unscaledImage(const ArgbImage& image, PointF dest, PointF src, PointF size);
    // Copies the whole bitmap through `toPicture`, which maps its pixels to
    // the picture's.
    void pictureImage(const ArgbImage& image, const Affine& toPicture);
    // A bitmap record without a bitmap: the logical rectangle `dest`,
    // `destSize` combined with the brush by `rop`. An operation that reads
    // the source has nothing to read and draws nothing.
    void blitWithoutSource(PointF dest, PointF destSize, std::uint32_t rop);
    void floodFill(PointF at, Colour colour, FloodKind kind);
    // A gradient record's boxes (`mode` 0 across, 1 down: index pairs) or
    // triangles (`mode` 2: index triples) over logical vertices.
    void gradient(const std::vector<GradientVertex>& vertices, const std::vector<std::uint32_t>& indices, int mode);
    // The selected brush with its pattern's colours taken from the state.
    Brush drawingBrush() const;
    // The selected pen with its gaps' colour taken from the state.
    Pen drawingPen() const;
    // Whatever the pen and the raster operation.
    void setPixel(PointF at, Colour colour);

    // Charges points to the budget; false when it is spent.
    bool spend(std::size_t points);
    // The most pixels a bitmap may be decoded with.
    std::uint64_t pixelAllowance() const { return budget_.bitmapPixels(); }

private:
    Affine page() const;
    // Adds device points to the path's open figure, opening one at the
    // current position if there is none.
    void addToPath(const std::vector<PointF>& device);
    void output(Contours shape, bool fillable);
    void boxFigure(BoxFigure kind, PointF a, PointF b, PointF corner);
    // The box of two logical corners on the device; false when the mapping
    // turns it.
    bool deviceBox(PointF a, PointF b, DeviceBox& box) const;
    // An arc's device points in drawing order, counter-clockwise on the
    // screen from the start's ray to the end's.
    std::vector<PointF> arcPoints(PointF a, PointF b, PointF start, PointF end) const;
    // The pen's width in device pixels.
    double penWidth() const;
    // The pen as the target takes it: a geometric user style's lengths in
    // device pixels.
    Pen devicePen() const;

    DrawTarget& target_;
    PlaybackBudget& budget_;
    Affine deviceToOutput_;
    PointF pixelsPerMm_;
    DcState dc_;
    std::vector<DcState> saved_;
    bool inPath_ = false;
    Contours path_;
    bool figureOpen_ = false;
};

// A colour of the records as the surface holds it; the top byte, which only
// says how a palette device would pick it, is dropped.
inline Colour readColour(ByteReader& r) { return r.u32() & 0x00FFFFFFu; }

// The objects and modes both forms' records hold, their integers of `size`.
// A logical pen: style, width (a point whose x is the width), colour.
Pen readLogPen(ByteReader& r, FieldSize size);
// An extended logical pen: style, width, brush style, colour, hatch and the
// user style's lengths.
Pen readExtendedPen(ByteReader& r);
// A logical brush: style and colour; hatched brushes are drawn solid.
Brush readLogBrush(ByteReader& r, FieldSize size);
// The 8 x 8 pattern of hatch style `style` (0 to 5), or none for another.
std::shared_ptr<const BrushPattern> hatchPattern(std::uint32_t style);
// A one-bit DIB (header and bits) as a pattern of foreground and background
// cells, or none when it is not one; at most 256 x 256.
std::shared_ptr<const BrushPattern> monoPattern(const std::uint8_t* info, std::size_t infoSize,
                                                const std::uint8_t* bits, std::size_t bitsSize);
// A decoded bitmap as a pattern of its colours, or none when larger than
// 256 x 256.
std::shared_ptr<const BrushPattern> colourPattern(const ArgbImage& image);
// A logical font; its face is UTF-16 in the enhanced form and bytes in the
// old, and ends at its terminator or the record's end.
Font readLogFont(ByteReader& r, FieldSize size);
// The clip combination of a region mode; BadRecord for any other value.
ClipCombine clipCombine(std::uint32_t mode);
FloodKind floodKind(std::uint32_t type);

// Decodes the text of an old-form record in the font's character set.
std::u16string decodeCharset(const std::uint8_t* bytes, std::size_t size, int charset);
// Decodes 8-bit text with its spacing arrays, which have an entry a byte:
// a character of two bytes advances by the sum of its two entries. An array
// that does not cover every byte is dropped.
struct DecodedText {
    std::u16string text;
    std::vector<double> advances, rises;
};
DecodedText decodeCharsetRun(const std::uint8_t* bytes, std::size_t size, int charset,
                             const std::vector<double>& advances, const std::vector<double>& rises);
// How far a run's glyphs reach along its baseline, in device pixels, as the
// canvas lays them out; 0 when no Qt GUI application provides fonts.
double textRunWidth(const TextRun& run);
// Encodes text for an old-form record; `charset` receives the font character
// set the bytes are in.
std::string encodeText(const std::u16string& text, int& charset);

}  // namespace pictures::metafile
