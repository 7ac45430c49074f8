// SPDX-License-Identifier: GPL-3.0-or-later
#include "script.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

namespace drawscript {
namespace {

using raster::Point;

// Turns script text into a raster surface, and a surface into BMP bytes. runScript cuts comments,
// splits each line into words, makes the surface from the first command and hands later lines to
// runCommand, which has the word count checked before it converts arguments and draws. The helpers
// report bad input by throwing ParseError; runScript catches it and adds the line number, so it
// does not reach the caller.
struct ParseError {
    std::string message;
};

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Accepts a word only if strtoll consumes all of it: "12x" stops at the x and is refused. An empty
// word would also leave end on the terminator, so it has its own test. errno is cleared first
// because strtoll sets it on overflow but does not reset it on success.
std::int64_t parseInteger(const std::string& word, int base, const char* what) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, base);
    if (word.empty() || *end != '\0' || errno == ERANGE) {
        throw ParseError{std::string("bad ") + what + " '" + word + "'"};
    }
    return v;
}

// The range is checked on the 64-bit value, before narrowing: 2147483648 is refused instead of
// turning negative.
std::int32_t number(const std::string& word) {
    const std::int64_t v = parseInteger(word, 10, "number");
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        throw ParseError{"number out of the 32-bit range '" + word + "'"};
    }
    return static_cast<std::int32_t>(v);
}

// Fewer than six digits will do: 0xFF equals 0x0000FF, which is full red. The test for negative
// values matters because "0x-1" leaves "-1" once the prefix is cut off.
raster::Colour colour(const std::string& word) {
    if (word.size() < 3 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) {
        throw ParseError{"bad colour '" + word + "' (want 0xBBGGRR)"};
    }
    const std::int64_t v = parseInteger(word.substr(2), 16, "colour");
    if (v < 0 || v > 0xFFFFFF) throw ParseError{"colour out of range '" + word + "'"};
    return static_cast<raster::Colour>(v);
}

// Word 0 is the command itself, hence args + 1. This must run before any w[i] is read, as nothing
// later checks the index.
void expectCount(const std::vector<std::string>& w, std::size_t args) {
    if (w.size() != args + 1) {
        throw ParseError{w[0] + " takes " + std::to_string(args) + " arguments, got " +
                         std::to_string(w.size() - 1)};
    }
}

// Needs at least one whole pair: "polyline 0 0 10 5" has five words and gives two points, while an
// odd number of coordinates is refused.
std::vector<Point> points(const std::vector<std::string>& w) {
    if (w.size() < 3 || (w.size() - 1) % 2 != 0) {
        throw ParseError{w[0] + " takes pairs of coordinates"};
    }
    std::vector<Point> pts;
    pts.reserve((w.size() - 1) / 2);
    for (std::size_t i = 1; i + 1 < w.size(); i += 2) pts.push_back(Point{number(w[i]), number(w[i + 1])});
    return pts;
}

// Expects at least one word, which runScript ensures by skipping blank lines. A command may throw
// after taking partial effect, as when pen has set its colour and then meets a bad width;
// runScript discards the surface in that case.
void runCommand(raster::Surface& s, const std::vector<std::string>& w) {
    const std::string& c = w[0];
    if (c == "pen") {
        expectCount(w, 2);
        s.setPenColour(colour(w[1]));
        s.setPenWidth(number(w[2]));
    } else if (c == "brush") {
        expectCount(w, 1);
        s.setBrushColour(colour(w[1]));
    } else if (c == "mode") {
        expectCount(w, 1);
        if (w[1] == "copy") s.setPenMode(raster::PenMode::Copy);
        else if (w[1] == "notcopy") s.setPenMode(raster::PenMode::NotCopy);
        else throw ParseError{"mode is copy or notcopy, not '" + w[1] + "'"};
    } else if (c == "moveto") {
        expectCount(w, 2);
        s.moveTo(Point{number(w[1]), number(w[2])});
    } else if (c == "lineto") {
        expectCount(w, 2);
        s.lineTo(Point{number(w[1]), number(w[2])});
    } else if (c == "rectangle") {
        expectCount(w, 4);
        s.rectangle(number(w[1]), number(w[2]), number(w[3]), number(w[4]));
    } else if (c == "roundrect") {
        expectCount(w, 6);
        s.roundRect(number(w[1]), number(w[2]), number(w[3]), number(w[4]), number(w[5]), number(w[6]));
    } else if (c == "ellipse") {
        expectCount(w, 4);
        s.ellipse(number(w[1]), number(w[2]), number(w[3]), number(w[4]));
    } else if (c == "polyline") {
        const auto p = points(w);
        s.polyline(p.data(), p.size());
    } else if (c == "polygon") {
        const auto p = points(w);
        s.polygon(p.data(), p.size());
    } else if (c == "polybezier") {
        const auto p = points(w);
        s.polyBezier(p.data(), p.size());
    } else if (c == "floodfill") {
        expectCount(w, 3);
        s.floodFillBorder(Point{number(w[1]), number(w[2])}, colour(w[3]));
    } else if (c == "setpixel") {
        expectCount(w, 3);
        s.setPixel(Point{number(w[1]), number(w[2])}, colour(w[3]));
    } else if (c == "canvas") {
        // Reached by a second canvas line, since runScript handles the first one itself.
        throw ParseError{"canvas may only come first"};
    } else {
        throw ParseError{"unknown command '" + c + "'"};
    }
}

// Larger pictures are refused so that a typo cannot ask for gigabytes.
constexpr std::int32_t kMaxSide = 16384;

}  // namespace

// The result holds either a surface or an error, not both. Exceptions other than ParseError, such
// as a failed allocation, pass through to the caller.
RunResult runScript(const std::string& text) {
    RunResult result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            const auto hash = line.find('#');
            // The cut is made wherever the # stands, even inside a word: "moveto 1 2#x" runs as
            // "moveto 1 2". Blank and comment lines have already been counted, so reported numbers
            // match the text.
            if (hash != std::string::npos) line.erase(hash);
            const auto words = splitWords(line);
            if (words.empty()) continue;
            if (!result.surface) {
                if (words[0] != "canvas") throw ParseError{"the script must start with 'canvas W H'"};
                expectCount(words, 2);
                const std::int32_t w = number(words[1]);
                const std::int32_t h = number(words[2]);
                if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
                    throw ParseError{"canvas size must be 1 to " + std::to_string(kMaxSide)};
                }
                result.surface = std::make_unique<raster::Surface>(w, h);
                continue;
            }
            runCommand(*result.surface, words);
        }
        if (!result.surface) throw ParseError{"the script has no 'canvas W H' line"};
    } catch (const ParseError& e) {
        // Drops the partly drawn picture, because callers take a non-null surface as success.
        result.surface.reset();
        result.error = "line " + std::to_string(lineNumber) + ": " + e.message;
    }
    return result;
}

std::string encodeBmp24(const raster::Surface& s) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 + 3 = 18, rounded
    // down to 16, so one padding byte follows the pixels.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(s.width()) * 3 + 3) & ~3u;
    // For the largest canvas a script can ask for this is 49152 * 16384 = 805306368, which still
    // fits 32 bits.
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(s.height());
    std::string out;
    out.reserve(54 + imageBytes);
    // Bytes are shifted out low first, so the file is little-endian whatever the host's byte
    // order.
    auto u16 = [&](std::uint32_t v) { out.push_back(char(v & 0xFF)); out.push_back(char((v >> 8) & 0xFF)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    out += "BM";
    u32(54 + imageBytes); u32(0); u32(54);
    u32(40); u32(static_cast<std::uint32_t>(s.width())); u32(static_cast<std::uint32_t>(s.height()));
    u16(1); u16(24); u32(0); u32(imageBytes); u32(3780); u32(3780); u32(0); u32(0);
    // A positive height in the header means the bottom row comes first, so the rows are walked
    // backwards.
    for (int y = s.height() - 1; y >= 0; --y) {
        const std::uint32_t* row = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            // BMP wants blue, green, red, so a row word has blue in its low byte, where script
            // colours have red. The top byte is dropped.
            out.push_back(char(row[x] & 0xFF));
            out.push_back(char((row[x] >> 8) & 0xFF));
            out.push_back(char((row[x] >> 16) & 0xFF));
        }
        out.append(rowBytes - static_cast<std::uint32_t>(s.width()) * 3, '\0');
    }
    return out;
}

}  // namespace drawscript
