// SPDX-License-Identifier: GPL-3.0-or-later
// Text records: where the glyphs go, judged by the face's own metrics, and
// the rectangles and backgrounds drawn with them, in both metafile forms.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"
#include "pictures/metafile/metafile_fonts.h"

namespace {

using namespace metafiletest;

// Colours here are in the records' order, 0x00BBGGRR, which is also what play() returns; white and
// black read the same in either order.
constexpr std::uint32_t kWhite = 0xFFFFFF, kInk = 0x000000;
// Alignment flags are combined with `|`, one horizontal and one vertical choice at a time. kTop is
// 0, so leaving the vertical choice out means top. kCenter contains kRight's bit and kBaseline
// contains kBottom's, so neither can be told from the other by testing that one bit.
constexpr int kTop = 0, kRight = 2, kCenter = 6, kBottom = 8, kBaseline = 24, kUpdateCp = 1;
constexpr int kTransparent = 1, kOpaque = 2;
// Option bits of a text record. In the old form either one also decides whether the record carries
// a rectangle at all; see textBytes().
constexpr std::uint16_t kOpaqueRect = 2, kClipRect = 4;

// The tests fill this positionally, as in FontSpec{-40} or a list running up to `charset`, so the
// order of the fields is part of its interface. A new field belongs at the end, or the existing
// lists shift onto the wrong members.
struct FontSpec {
    int height = -40;  // negative: the em; positive: the cell
    std::string face = "Arial";
    // In tenths of a degree, counterclockwise: 900 is a quarter turn that sends the run up the
    // screen.
    int escapement = 0;
    int weight = 400;
    bool underline = false, strikeOut = false;
    int charset = 0;
    // The average character width asked for; 0 keeps the face's own proportions.
    int width = 0;
    // Also in tenths of a degree, but reaches only the enhanced record: the old form's font()
    // writes the escapement in this place.
    int orientation = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // as shown, on white
    // Row by row from the top; x and y must lie inside the picture, as the index is not checked.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Where a colour lies in the picture; empty when it is nowhere.
struct Box {
    // Starts inside out, so the first hit sets all four sides through min and max, and a box
    // without a hit stays empty. As right and bottom are inside, a width is right - left + 1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inside
    bool empty() const { return right < left; }
};

// With `exact` only pixels of that very colour count. Otherwise, for kInk, a pixel counts when it
// is not white and its low byte, the red one, is below 160: an edge pixel of 0x808080 is in, a
// fainter 0xC0C0C0 is out, and a coloured pixel with little red, such as 0x00C000, is in as well.
// For another colour without `exact`, whatever is not white counts.
Box boxOf(const Picture& p, std::uint32_t colour, bool exact = false) {
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.at(x, y);
            // Anti-aliased ink is any pixel that is not the background.
            const bool hit = exact ? c == colour : c != kWhite && (colour != kInk || (c & 0xFF) < 160);
            if (hit) b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.top = std::min(b.top, y),
                     b.bottom = std::max(b.bottom, y);
        }
    return b;
}

// The same text drawing written in either form; one logical unit a pixel.
class Script {
public:
    // Each drawing method only appends records to the body, in the order of the calls, and play()
    // wraps and plays them. State such as the font, the mode or the colours therefore has to be
    // set before the text it should affect.
    Script(bool enhanced, int width, int height) : enhanced_(enhanced), width_(width), height_(height) {}

    // Creates the font and selects it in the one slot this class uses, handle 1 in the enhanced
    // form and slot 0 in the old, so a second call replaces the first font.
    void font(const FontSpec& f) {
        // Four one-byte fields packed into a little-endian word: italic (left 0), underline,
        // strike-out and character set, from the lowest byte up.
        const int flags = (f.underline ? 1 << 8 : 0) | (f.strikeOut ? 1 << 16 : 0) | f.charset << 24;
        if (enhanced_) {
            std::vector<std::int32_t> p = {1, f.height, f.width, f.escapement, f.orientation, f.weight, flags, 0};
            std::u16string face(f.face.begin(), f.face.end());
            // The record holds exactly 32 UTF-16 units, so a shorter name is filled up with zeros.
            // They go out two to a word, the first in the low half, giving 16 words.
            face.resize(32);
            for (int i = 0; i < 32; i += 2) p.push_back(face[i] | face[i + 1] << 16);
            record(body_, 40, {1});
            record(body_, 82, p);
            record(body_, 37, {1});
        } else {
            // The same fields in 16-bit words. The escapement is written twice, the second time in
            // the orientation's place, and the byte-sized fields share words, the first of each
            // pair in the low byte.
            std::vector<std::int16_t> p = {std::int16_t(f.height), std::int16_t(f.width), std::int16_t(f.escapement),
                                           std::int16_t(f.escapement), std::int16_t(f.weight),
                                           std::int16_t(f.underline ? 1 << 8 : 0),
                                           std::int16_t((f.strikeOut ? 1 : 0) | f.charset << 8), 0, 0};
            std::string face = f.face;
            face.resize(32);
            // The casts to std::uint8_t keep a byte of 0x80 or more from being sign-extended,
            // which would set all the bits of its neighbour in the high half.
            for (int i = 0; i < 32; i += 2) p.push_back(std::int16_t(std::uint8_t(face[i]) | std::uint8_t(face[i + 1]) << 8));
            // An old-form object takes the lowest free slot instead of naming one. Deleting slot 0
            // first makes the next font land there again; without it the new font would go to slot
            // 1 and the selection below would pick the old one. On the first call there is nothing
            // to delete.
            if (fontMade_) wmfRecord(body_, 0x01F0, {0});
            wmfRecord(body_, 0x02FB, p);
            wmfRecord(body_, 0x012D, {0});
            fontMade_ = true;
        }
    }
    // For this and the three setters below, the first number is the enhanced record's type and the
    // second the old form's function; the last argument says whether the value is a colour, which
    // the old form writes in two words.
    void align(int flags) { state(22, 0x012E, std::uint32_t(flags), false); }
    void textColour(std::uint32_t c) { state(24, 0x0209, c, true); }
    void backgroundMode(int mode) { state(18, 0x0102, std::uint32_t(mode), false); }
    void background(std::uint32_t c) { state(25, 0x0201, c, true); }
    // The old form stores its parameters in reverse, so the box goes out as bottom, right, top,
    // left; moveTo() likewise writes y before x.
    void intersectClip(int l, int t, int r, int b) {
        if (enhanced_) record(body_, 30, {l, t, r, b});
        else wmfRecord(body_, 0x0416, {std::int16_t(b), std::int16_t(r), std::int16_t(t), std::int16_t(l)});
    }
    void moveTo(int x, int y) {
        if (enhanced_) record(body_, 27, {x, y});
        else wmfRecord(body_, 0x0214, {std::int16_t(y), std::int16_t(x)});
    }
    // A world transform; the old form has none.
    void world(float a, float b, float c, float d, float e, float f) {
        // Writes an enhanced record whatever form the script has, so it is for enhanced scripts
        // only. The six values map (x, y) to (a*x + c*y + e, b*x + d*y + f).
        std::vector<std::int32_t> p;
        for (float v : {a, b, c, d, e, f}) {
            // The record holds the floats' bit patterns, which memcpy keeps: 1.0f goes out as
            // 0x3F800000, where a conversion would write the integer 1.
            std::int32_t bits;
            std::memcpy(&bits, &v, 4);
            p.push_back(bits);
        }
        record(body_, 35, p);
    }

    // An ExtTextOut record: `text` as UTF-16 units in the enhanced form, as
    // bytes in the old one; `rect` is left, top, right, bottom.
    void text(int x, int y, const std::u16string& text, std::vector<int> dx = {}, std::uint16_t options = 0,
              std::vector<int> rect = {0, 0, 0, 0}) {
        if (enhanced_) {
            const std::int32_t chars = std::int32_t(text.size());
            // The string's length in 32-bit words, rounded up: 3 characters are 6 bytes and take
            // (6 + 3) / 4 = 2 words.
            const std::int32_t stringWords = (chars * 2 + 3) / 4;
            // Offsets count from the start of the record: 8 bytes of type and size plus the 17
            // words of `p` make 76, where the string begins. Three characters take 8 bytes, so
            // their spacing starts at 84. An offset of 0 stands for no spacing array, and the
            // face's own advances apply. Adding a word to the fixed part means changing both uses
            // of 76.
            const std::int32_t offDx = dx.empty() ? 0 : 76 + 4 * stringWords;
            std::vector<std::int32_t> p = {0, 0, width_, height_, graphicsMode_, 0, 0, x, y, chars, 76, options,
                                           rect[0], rect[1], rect[2], rect[3], offDx};
            // An odd string gets a zero unit as its partner, so the loop below can read pairs;
            // `chars` still holds the true length.
            std::u16string padded = text;
            padded.resize(std::size_t(stringWords) * 2);
            for (std::size_t i = 0; i < padded.size(); i += 2) p.push_back(padded[i] | padded[i + 1] << 16);
            for (int d : dx) p.push_back(d);
            record(body_, 84, p);
        } else {
            // Keeps the low byte of each unit, so text passed here for the old form must stay
            // below 0x100. Text in a multi-byte character set goes through textBytes() directly.
            std::string bytes;
            for (char16_t c : text) bytes.push_back(char(c));
            textBytes(x, y, bytes, dx, options, rect);
        }
    }
    void textBytes(int x, int y, std::string bytes, std::vector<int> dx = {}, std::uint16_t options = 0,
                   std::vector<int> rect = {0, 0, 0, 0}) {
        // The length is taken here, before the string is padded below, so that the padding byte is
        // not counted as a character.
        std::vector<std::int16_t> p = {std::int16_t(y), std::int16_t(x), std::int16_t(bytes.size()),
                                       std::int16_t(options)};
        // Unlike the enhanced record, which always has room for the rectangle, this one holds it
        // only when an option asks for it. Written without the option, its four words would be
        // read as the start of the string.
        if (options & (kOpaqueRect | kClipRect))
            for (int v : rect) p.push_back(std::int16_t(v));
        // The string fills whole words, and the spacing has to begin on a word boundary after it.
        if (bytes.size() % 2) bytes.push_back('\0');
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            p.push_back(std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
        // One entry for each byte, not each character, following the string with no offset or
        // count of its own.
        for (int d : dx) p.push_back(std::int16_t(d));
        wmfRecord(body_, 0x0A32, p);
    }

    // Text records of the enhanced form in the advanced graphics mode.
    void advancedGraphics() { graphicsMode_ = 2; }
    // Any enhanced-form record.
    void raw(std::uint32_t type, const std::vector<std::int32_t>& params) { record(body_, type, params); }

    // Leaves the script unchanged, so it can be played again or extended afterwards. When the file
    // cannot be read the test is marked failed and the picture returned is empty, 0 by 0.
    Picture play() const {
        const Bytes bytes = enhanced_ ? emfShowing(body_, width_, height_) : wmfShowing(body_, width_, height_);
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        Picture out;
        if (!m.ok()) {
            ADD_FAILURE() << m.error();
            return out;
        }
        // The player gives 0xAARRGGBB, so red and blue change places below: 0xFFC06030 becomes
        // 0x3060C0, the value a test passes to background(). A pixel with alpha 0 was not drawn
        // and becomes white.
        const pictures::ArgbImage img = pictures::playMetafile(m.value());
        out.width = img.width, out.height = img.height;
        // In the records' colour order, 0x00BBGGRR.
        for (std::uint32_t p : img.pixels)
            out.pixels.push_back((p >> 24) == 0 ? kWhite : (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
        return out;
    }

private:
    // The old form needs two words for a colour, the low one first: 0x3060C0 goes out as 0x60C0,
    // 0x0030. Flags and modes take a single word there, while the enhanced form uses one 32-bit
    // word for either.
    void state(std::uint32_t emfType, std::uint16_t wmfFunction, std::uint32_t value, bool colour) {
        if (enhanced_) record(body_, emfType, {std::int32_t(value)});
        else if (colour) wmfRecord(body_, wmfFunction, {std::int16_t(value & 0xFFFF), std::int16_t(value >> 16)});
        else wmfRecord(body_, wmfFunction, {std::int16_t(value)});
    }

    bool enhanced_;
    int width_, height_;
    Bytes body_;
    // Used by the old form only: whether slot 0 already holds a font that font() must delete
    // first.
    bool fontMade_ = false;
    // Copied into each text record as it is written, so advancedGraphics() affects only the text
    // that follows it. 1 is the compatible mode, 2 the advanced one.
    std::int32_t graphicsMode_ = 1;
};

// The face the player draws a font of these records in, as the tests expect it.
QFont face(const char* family, int pixels) {
    // Takes the family that is really drawn, such as Liberation Sans for a record's Arial. Without
    // kerning a glyph's advance does not depend on its neighbour, so expected positions can be
    // added up from single advances.
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

class MetafileText : public ::testing::TestWithParam<bool> {
protected:
    // The expected positions come from the metrics of these families. With one of them absent Qt
    // would silently substitute another face and the numbers would mean nothing, so the test is
    // skipped before its body runs.
    void SetUp() override {
        const QStringList families = QFontDatabase::families();
        for (const char* f : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea"})
            if (!families.contains(QString::fromLatin1(f)))
                GTEST_SKIP() << f << " is not installed: scripts/install-deps installs fonts-liberation2, "
                             << "fonts-crosextra-carlito and fonts-crosextra-caladea";
    }
    // Valid only in TEST_P bodies, where a parameter exists; the TEST_F tests further down name
    // the form themselves.
    bool enhanced() const { return GetParam(); }
};

std::string formName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Enhanced" : "Old"; }

TEST_P(MetafileText, OpaqueRectangleIsFilledWithTheBackgroundWhateverTheMode) {
    for (const int mode : {kTransparent, kOpaque}) {
        for (const bool withText : {false, true}) {
            Script s(enhanced(), 60, 40);
            s.font(FontSpec{-12});
            s.backgroundMode(mode);
            s.background(0x3060C0);
            s.textColour(0x101010);
            // The text's cells lie well inside the rectangle, so in the opaque mode, where they
            // are filled with the same colour, they cannot widen the box measured below.
            s.text(8, 6, withText ? u"ab" : u"", {}, kOpaqueRect, {5, 4, 45, 30});
            const Picture p = s.play();
            const Box b = boxOf(p, 0x3060C0, true);
            SCOPED_TRACE(testing::Message() << "mode " << mode << (withText ? " with text" : " empty"));
            // Right and bottom edges excluded, as rectangles are filled.
            EXPECT_EQ(b.left, 5);
            EXPECT_EQ(b.top, 4);
            EXPECT_EQ(b.right, 44);
            EXPECT_EQ(b.bottom, 29);
            EXPECT_EQ(p.at(4, 10), kWhite);
            EXPECT_EQ(p.at(45, 10), kWhite);
            // Any third colour must come from glyphs, edges included. An empty string must still
            // fill the rectangle but leave no such pixel.
            bool glyphs = false;
            for (std::uint32_t c : p.pixels) glyphs = glyphs || (c != kWhite && c != 0x3060C0);
            EXPECT_EQ(glyphs, withText);
        }
    }
}

TEST_P(MetafileText, ClipRectangleAndTheClipKeepTheGlyphsInside) {
    // A wide run of which only the rectangle's part is drawn: clipped by the
    // record, with and without filling the rectangle, or by the clip.
    for (const std::uint16_t options : {kClipRect, std::uint16_t(kClipRect | kOpaqueRect), std::uint16_t(0)}) {
        Script s(enhanced(), 120, 60);
        s.font(FontSpec{-40});
        s.backgroundMode(kTransparent);
        s.background(0x00C000);
        // Without an option the rectangle handed to text() has no effect, and the old form does
        // not even write it, so here the clip alone holds the glyphs back.
        if (options == 0) s.intersectClip(10, 12, 50, 40);
        s.text(2, 2, u"WWWW", {}, options, {10, 12, 50, 40});
        const Picture p = s.play();
        const Box ink = boxOf(p, kInk);
        SCOPED_TRACE(testing::Message() << "options " << options);
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, 10);
        EXPECT_GE(ink.top, 12);
        EXPECT_LE(ink.right, 49);
        EXPECT_LE(ink.bottom, 39);
        // The fill must appear exactly when its option is set. Its green has a low byte of 0 and
        // so counts as ink in boxOf(), which means the four bounds above check the fill along with
        // the glyphs.
        EXPECT_EQ(!boxOf(p, 0x00C000, true).empty(), bool(options & kOpaqueRect));
    }
}

TEST_P(MetafileText, FontWidthStretchesTheGlyphs) {
    const QFontMetricsF fm(face("Liberation Sans", 40));
    auto inkWidth = [&](int width) {
        Script s(enhanced(), 200, 60);
        FontSpec f{-40};
        f.width = width;
        s.font(f);
        s.backgroundMode(kTransparent);
        s.text(10, 5, u"H");
        const Box b = boxOf(s.play(), kInk);
        return b.right - b.left + 1;
    };
    // Kept as a double so that the ratio below is not cut to a whole number.
    const double natural = inkWidth(0);
    EXPECT_NEAR(natural, fm.tightBoundingRect(QStringLiteral("H")).width(), 1.5);
    // The width in a font record is the average character's, so asking for twice the face's own
    // average should draw the H twice as wide.
    EXPECT_NEAR(inkWidth(int(std::lround(2 * fm.averageCharWidth()))) / natural, 2.0, 0.1);
}

// The opaque background mode fills the text's cells: the run's advance by
// the face's ascent and descent, which a positive height gives outright.
TEST_P(MetafileText, OpaqueBackgroundModeFillsTheCellsByTheHeightsSign) {
    struct Case {
        int height;
        int mode;
    };
    for (const Case c : {Case{30, kOpaque}, Case{-30, kOpaque}, Case{30, kTransparent}}) {
        Script s(enhanced(), 100, 60);
        s.font(FontSpec{c.height});
        s.backgroundMode(c.mode);
        s.background(0xC03030);
        s.text(10, 10, u"xyz", {12, 12, 12});
        const Box b = boxOf(s.play(), 0xC03030, true);
        SCOPED_TRACE(testing::Message() << "height " << c.height << " mode " << c.mode);
        if (c.mode == kTransparent) {
            EXPECT_TRUE(b.empty());
            continue;
        }
        const QFontMetricsF fm(face("Liberation Sans", 30));
        // A positive height is the cell itself, 30 pixels. A negative one is the em, and the cell
        // is then the ascent plus the descent of the face at 30 pixels.
        const double cell = c.height > 0 ? c.height : fm.ascent() + fm.descent();
        EXPECT_EQ(b.left, 10);
        EXPECT_EQ(b.top, 10);
        // Three advances of 12 from x = 10 cover 36 columns, so the last one filled is 45.
        EXPECT_EQ(b.right, 10 + 36 - 1);
        EXPECT_NEAR(b.bottom - b.top + 1, cell, 1.0);
    }
}

TEST_P(MetafileText, AlignmentPutsTheReferencePointWhereTheFlagsSay) {
    const QFont f = face("Liberation Sans", 40);
    const QFontMetricsF fm(f);
    // Its y runs downwards from the baseline, so top() is negative for a capital; adding the
    // rectangle to a baseline point gives the ink's place in the picture.
    const QRectF ink = fm.tightBoundingRect(QStringLiteral("H"));  // from the start of the baseline
    const double advance = std::round(fm.horizontalAdvance(QLatin1Char('H')));
    struct Case {
        int align;
        double startX, baselineY;  // from the reference point
    };
    // Each row shifts the start of the baseline away from the reference point. With kTop the point
    // is the top of the cell and the baseline lies an ascent below it; with kBottom it lies a
    // descent above; kRight moves the start back by the whole advance and kCenter by half of it.
    const Case cases[] = {
        {kTop, 0, fm.ascent()},
        {kBaseline, 0, 0},
        {kBottom, 0, -fm.descent()},
        {kRight | kBaseline, -advance, 0},
        {kCenter | kTop, -advance / 2, fm.ascent()},
    };
    for (const Case& c : cases) {
        Script s(enhanced(), 140, 120);
        s.font(FontSpec{-40});
        s.backgroundMode(kTransparent);
        s.align(c.align);
        s.text(70, 60, u"H");
        const Box b = boxOf(s.play(), kInk);
        SCOPED_TRACE(testing::Message() << "align " << c.align);
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.left, 70 + c.startX + ink.left(), 1.5);
        // The box's right side is its last ink column while the metrics give an edge, hence the +
        // 1 here and for the bottom.
        EXPECT_NEAR(b.right + 1, 70 + c.startX + ink.right(), 1.5);
        EXPECT_NEAR(b.top, 60 + c.baselineY + ink.top(), 1.5);
        EXPECT_NEAR(b.bottom + 1, 60 + c.baselineY + ink.bottom(), 1.5);
    }
}

// The ink columns of a row: where each run of ink pixels starts.
std::vector<int> inkStarts(const Picture& p, int y) {
    // Uses the same threshold of 160 as boxOf(). Runs that touch count as one, and a row that
    // begins with ink gives a start at 0.
    std::vector<int> starts;
    bool in = false;
    for (int x = 0; x < p.width; ++x) {
        const bool ink = (p.at(x, y) & 0xFF) < 160;
        if (ink && !in) starts.push_back(x);
        in = ink;
    }
    return starts;
}

TEST_P(MetafileText, GlyphsGoWhereTheSpacingArraySaysOrAtTheFacesAdvances) {
    const QFontMetricsF fm(face("Liberation Sans", 40));
    const double natural = std::round(fm.horizontalAdvance(QLatin1Char('I')));
    struct Case {
        std::vector<int> dx;
        std::vector<int> gaps;
    };
    const int n = int(natural);
    // The entries are the distances from each glyph to the next, so 30, 9, 30 gives gaps of 30 and
    // 9; the last entry only ends the run. Without an array both gaps are the face's rounded
    // advance.
    for (const Case& c : {Case{{30, 9, 30}, {30, 9}}, Case{{}, {n, n}}}) {
        Script s(enhanced(), 160, 60);
        s.font(FontSpec{-40});
        s.backgroundMode(kTransparent);
        s.align(kBaseline);
        s.text(10, 45, u"III", c.dx);
        const std::vector<int> starts = inkStarts(s.play(), 30);
        SCOPED_TRACE(testing::Message() << "spacing " << (c.dx.empty() ? "of the face" : "of the record"));
        ASSERT_EQ(starts.size(), 3u);
        for (std::size_t i = 0; i < c.gaps.size(); ++i) EXPECT_NEAR(starts[i + 1] - starts[i], c.gaps[i], 1);
    }
    // A run of wide glyphs packed closer than the face would set them ends
    // where the array says.
    Script s(enhanced(), 160, 60);
    s.font(FontSpec{-40});
    s.backgroundMode(kTransparent);
    s.text(10, 5, u"WWWW", {10, 10, 10, 10});
    const Box b = boxOf(s.play(), kInk);
    const QRectF w = fm.tightBoundingRect(QStringLiteral("W"));
    // The last W starts after three entries, at 10 + 30 = 40, and its ink runs to its own right
    // edge from there, however far the glyphs overlap.
    EXPECT_NEAR(b.right + 1, 10 + 30 + w.right(), 1.5);
}

TEST_P(MetafileText, UnderlineAndStrikeOutRunAcrossTheWholeSpacedRun) {
    const QFontMetricsF fm(face("Liberation Sans", 40));
    for (const bool under : {true, false}) {
        Script s(enhanced(), 160, 70);
        FontSpec f{-40};
        f.underline = under;
        f.strikeOut = !under;
        s.font(f);
        s.backgroundMode(kTransparent);
        s.align(kBaseline);
        s.text(10, 50, u"ii", {40, 40});
        const Picture p = s.play();
        // Qt gives both positions as distances from the baseline, the underline's downwards and
        // the strike-out's upwards, hence the opposite signs.
        const int y = int(50 + (under ? std::round(fm.underlinePos()) : -std::round(fm.strikeOutPos())));
        // The line runs from the start through the gap to the far advance.
        int row = -1;
        for (int dy = -1; dy <= 1 && row < 0; ++dy) {
            // A row crossing only the two letters has two runs, as they stand 40 apart. One single
            // run starting exactly at x = 10 can therefore only be the line, looked for a row
            // either side to allow for rounding.
            const std::vector<int> starts = inkStarts(p, y + dy);
            if (starts.size() == 1 && starts[0] == 10) row = y + dy;
        }
        SCOPED_TRACE(under ? "underline" : "strike-out");
        ASSERT_GE(row, 0);
        // Two advances of 40 from x = 10 end at 90: column 89 must be inked and 91 clear, with 90
        // left open for the line's edge.
        EXPECT_EQ((p.at(89, row) & 0xFF) < 160, true);
        EXPECT_EQ(p.at(91, row), kWhite);
    }
}

TEST_P(MetafileText, CurrentPositionMovesPastEachRunByItsAlignment) {
    const QFontMetricsF fm(face("Liberation Sans", 40));
    const double advance = std::round(fm.horizontalAdvance(QLatin1Char('I')));
    for (const int side : {0, kRight}) {
        Script s(enhanced(), 200, 60);
        s.font(FontSpec{-40});
        s.backgroundMode(kTransparent);
        s.align(kUpdateCp | kBaseline | side);
        s.moveTo(100, 45);
        // The point (0, 0) must be ignored, because kUpdateCp takes the position set by moveTo()
        // and moves it after each run.
        s.text(0, 0, u"I");
        s.text(0, 0, u"I");
        // Starts are sorted by x, not by drawing order. Left-aligned, the first run starts at 100
        // and the second an advance further on. Right-aligned, the first ends at 100 and the
        // second ends where the first began, so the first one drawn is starts[1].
        const std::vector<int> starts = inkStarts(s.play(), 30);
        SCOPED_TRACE(side ? "right-aligned" : "left-aligned");
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_NEAR(starts[1] - starts[0], advance, 1);
        // Right-aligned runs end at the position and move it back.
        EXPECT_NEAR(side ? starts[1] : starts[0], 100 + (side ? -advance : 0) + fm.tightBoundingRect("I").left(), 1.5);
    }
}

TEST_P(MetafileText, EscapementTurnsTheRunUpTheScreen) {
    const QFontMetricsF fm(face("Liberation Sans", 40));
    Script s(enhanced(), 100, 160);
    FontSpec f{-40};
    f.escapement = 900;
    s.font(f);
    s.backgroundMode(kTransparent);
    s.align(kBaseline);
    s.text(60, 140, u"HHH");
    const Box b = boxOf(s.play(), kInk);
    ASSERT_FALSE(b.empty());
    // The baseline runs up from the reference point, the glyphs' tops to its left.
    const double run = 3 * std::round(fm.horizontalAdvance(QLatin1Char('H')));
    EXPECT_LE(b.bottom, 140);
    // The tolerance is wider here because the run's length includes the blank space beside the
    // last H, which its ink does not reach.
    EXPECT_NEAR(b.top, 140 - run, 6);
    EXPECT_LE(b.right, 60);
    EXPECT_NEAR(b.left, 60 - fm.capHeight(), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Forms, MetafileText, ::testing::Bool(), formName);

// For tests that need an enhanced record or compare two scripts. They take no parameter and run
// once, outside the instantiation for both forms, but keep the check for installed fonts.
class MetafileTextEnhanced : public MetafileText {};

TEST_F(MetafileTextEnhanced, WorldTransformTurnsTheRunAsTheFontsEscapementDoes) {
    // A quarter turn of the world against an escapement of 90 degrees.
    auto draw = [](bool world) {
        Script s(true, 100, 160);
        FontSpec f{-40};
        f.escapement = world ? 0 : 900;
        s.font(f);
        s.backgroundMode(kTransparent);
        s.align(kBaseline);
        if (world) {
            // Maps (x, y) to (y + 60, 140 - x), so a point 10 along the baseline lands at (60,
            // 130): up the screen from the point where the other drawing places its text.
            s.world(0, -1, 1, 0, 60, 140);
            s.text(0, 0, u"HHH");
        } else {
            s.text(60, 140, u"HHH");
        }
        return boxOf(s.play(), kInk);
    };
    const Box turned = draw(true), escaped = draw(false);
    ASSERT_FALSE(turned.empty());
    EXPECT_NEAR(turned.left, escaped.left, 1);
    EXPECT_NEAR(turned.right, escaped.right, 1);
    EXPECT_NEAR(turned.top, escaped.top, 1);
    EXPECT_NEAR(turned.bottom, escaped.bottom, 1);
}

TEST_F(MetafileTextEnhanced, OrientationTurnsTheGlyphsInTheAdvancedModeOnly) {
    const QFontMetricsF fm(face("Liberation Sans", 40));
    const double advance = std::round(fm.horizontalAdvance(QLatin1Char('H')));
    const QRectF h = fm.tightBoundingRect(QStringLiteral("H"));
    for (const bool advanced : {false, true}) {
        Script s(true, 200, 120);
        FontSpec f{-40};
        f.orientation = 900;
        s.font(f);
        s.backgroundMode(kTransparent);
        s.align(kBaseline);
        // Has to come before the text, whose record carries the mode.
        if (advanced) s.advancedGraphics();
        // With no escapement the glyphs are placed along a level baseline in both modes. The
        // quarter turn takes a point (x, y) of a glyph to (y, -x) about its own origin, so the
        // ink's left and right edges become its bottom and top.
        s.text(50, 80, u"HHH");
        const Box b = boxOf(s.play(), kInk);
        SCOPED_TRACE(advanced ? "advanced" : "compatible");
        ASSERT_FALSE(b.empty());
        // Along the baseline either way; each glyph upright, or a quarter
        // turn with its top to the left of its place.
        EXPECT_NEAR(b.bottom + 1, advanced ? 80 - h.left() : 80 + h.bottom(), 1.5);
        EXPECT_NEAR(b.top, advanced ? 80 - h.right() : 80 + h.top(), 1.5);
        EXPECT_NEAR(b.left, advanced ? 50 + h.top() : 50 + h.left(), 1.5);
        EXPECT_NEAR(b.right + 1, 50 + 2 * advance + (advanced ? h.bottom() : h.right()), 1.5);
    }
}

// 8-bit text in a Chinese or symbol character set shows what the same
// characters show as UTF-16 text; a two-byte character advances by the sum
// of its bytes' entries.
TEST_F(MetafileTextEnhanced, OldFormCharacterSetsShowTheirCharacters) {
    struct Case {
        const char* name;
        FontSpec font;
        std::string bytes;
        std::vector<int> byteDx;
        FontSpec wideFont;
        std::u16string wide;
        std::vector<int> wideDx;
    };
    FontSpec big5{-30, "PMingLiU", 0, 400, false, false, 136};
    FontSpec symbol{-30, "Symbol", 0, 400, false, false, 2};
    FontSpec serif{-30, "Times New Roman"};
    const Case cases[] = {
        {"Big5", big5, "\xA4\xA4\xA4\xE5", {15, 15, 20, 20}, big5, u"中文", {30, 40}},
        {"Symbol", symbol, "abp\xA5", {20, 20, 20, 20}, serif, u"αβπ∞", {20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        Script old(false, 140, 50), wide(true, 140, 50);
        old.font(c.font);
        wide.font(c.wideFont);
        for (Script* s : {&old, &wide}) s->backgroundMode(kTransparent);
        // In the Big5 row each character spans two bytes, so the byte entries 15 + 15 and 20 + 20
        // match the wide text's 30 and 40.
        old.textBytes(5, 5, c.bytes, c.byteDx);
        wide.text(5, 5, c.wide, c.wideDx);
        const Picture a = old.play(), b = wide.play();
        SCOPED_TRACE(c.name);
        // Two blank pictures would be equal too, so the old form must first be seen to draw
        // something.
        EXPECT_FALSE(boxOf(a, kInk).empty());
        EXPECT_EQ(a.pixels, b.pixels);
    }
}

// Text records of several runs, and of 8-bit text without offsets, draw as
// the same runs in ExtTextOut records do.
TEST_F(MetafileTextEnhanced, PolyTextAndSmallTextDrawTheirRuns) {
    auto start = [](Script& s) {
        s.font(FontSpec{-20});
        s.backgroundMode(kTransparent);
    };
    Script single(true, 160, 80), several(true, 160, 80);
    start(single);
    start(several);
    single.text(5, 5, u"ab");
    single.text(40, 30, u"cde", {12, 12, 12});
    single.text(10, 55, u"fg", {}, kOpaqueRect, {8, 52, 60, 75});
    // Two text objects of 40 bytes, their strings and spacing after them.
    const std::int32_t first = 8 + 16 + 12 + 4 + 80, second = first + 4, dx = second + 8;
    several.raw(97, {0, 0, 160, 80, 1, 0, 0, 2,
                     5, 5, 2, first, 0, 0, 0, 0, 0, 0,
                     40, 30, 3, second, 0, 0, 0, 0, 0, dx,
                     'a' | 'b' << 16, 'c' | 'd' << 16, 'e', 12, 12, 12});
    // 8-bit characters, with the rectangle after the scales.
    several.raw(108, {10, 55, 2, kOpaqueRect | 0x0200, 1, 0, 0, 8, 52, 60, 75, 'f' | 'g' << 8});
    EXPECT_EQ(several.play().pixels, single.play().pixels);
}

// Glyph numbers of the recording system's face would show other glyphs
// here: only the rectangle is drawn.
TEST_F(MetafileTextEnhanced, GlyphNumberRunsDrawTheirRectangleOnly) {
    constexpr std::uint16_t kGlyphIndices = 0x0010;
    Script s(true, 80, 40);
    s.font(FontSpec{-20});
    s.background(0x3060C0);
    s.text(5, 5, u"\x0024\x0025", {}, kOpaqueRect | kGlyphIndices, {2, 2, 60, 30});
    const Picture p = s.play();
    const Box rect = boxOf(p, 0x3060C0, true);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.bottom, 29);
    // Any glyph would leave pixels of a third colour. ASSERT stops at the first of them instead of
    // reporting each one of up to 3200 pixels.
    for (std::uint32_t c : p.pixels) ASSERT_TRUE(c == kWhite || c == 0x3060C0);
}

TEST_F(MetafileTextEnhanced, FacesAreTheMetricCompatibleOnesOrChosenByPitchAndFamily) {
    struct Case {
        const char* face;
        int pitchAndFamily;
        int charset;
        const char* family;
    };
    const Case cases[] = {
        {"Arial", 0, 0, "Liberation Sans"},
        {"helvetica", 0, 0, "Liberation Sans"},
        {"Times New Roman", 0, 0, "Liberation Serif"},
        {"Courier New", 0, 0, "Liberation Mono"},
        {"Calibri", 0, 0, "Carlito"},
        {"Cambria", 0, 0, "Caladea"},
        {"Unheard Of", 0x12, 0, "Liberation Serif"},  // variable pitch, roman
        {"Unheard Of", 0x01, 0, "Liberation Mono"},   // fixed pitch
        {"Unheard Of", 0x22, 0, "Liberation Sans"},   // swiss
        {"PMingLiU", 0, 136, "Noto Serif CJK TC"},
        {"SimHei", 0, 134, "Noto Sans CJK SC"},
    };
    for (const Case& c : cases) {
        // Asks the font lookup directly, without a metafile, so only the name, the pitch and
        // family and the character set are filled in. The lower-case "helvetica" row holds the
        // lookup to ignoring case.
        pictures::metafile::Font f;
        f.face = QString::fromLatin1(c.face).toStdU16String();
        f.pitchAndFamily = c.pitchAndFamily;
        f.charset = c.charset;
        const QString family = pictures::metafile::fontFamily(f);
        SCOPED_TRACE(c.face);
        EXPECT_EQ(family.toStdString(), c.family);
        // The family is installed and is what Qt gives for its name.
        EXPECT_EQ(QFontInfo(QFont(family)).family().toStdString(), c.family);
    }
}

}  // namespace
