// SPDX-License-Identifier: GPL-3.0-or-later
// Border fill: every pixel 4-connected to the start that is not the border
// colour takes the brush. Surface fill is the same walk with the test turned
// round: it stops at every pixel that is not the surface colour.
//
// The brush may leave a pixel looking exactly as it did (the brush colour
// already present, or the inverted brush in not-copy mode), so whether a pixel
// is done cannot be read from its colour. A bitmap of the picture records the
// filled pixels instead; it is also what lets a run of done pixels be skipped
// a word at a time. The bitmap is kept with the surface between fills and
// each fill clears only the words it set: made afresh for every fill, a large
// picture's map would cost page faults and unmapping on each, a third of the
// fill's time at 2^28 pixels. The fill works on horizontal runs with an
// explicit stack of runs still to look at, so neither recursion depth nor the
// stack grows beyond what the picture holds.
//
// A large fill is bound by memory: each pixel has to be read for the border
// test and written with the brush. Both happen in one pass over a run, a
// block of 32 pixels at a time, so a block is written while it is still in
// the cache. A block that already holds the brush is not written at all: its
// cache lines stay clean and cost nothing on the way back to memory, and a
// run that changed nothing is left out of the rectangle to repaint.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <sys/mman.h>

#include "processor.h"
#include "span_painter.h"
#include "surface.h"



namespace raster {
namespace detail {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// A stretch [from, to] of row y where fillable pixels may start, found from
// a run just filled in row `parent` (-1 for the start) that spans exactly
// the stretch.
struct Pending {
    int y;
    int from;
    int to;
    int parent;
};

}  // namespace

// One bit a pixel, set for each pixel the fill in progress has filled. It is
// made by a surface's first fill and kept with the surface; each fill notes
// the words of each row it set and clears just those when it ends, so the map
// is all clear between fills and a fill's cost is that of the words it
// touches, never that of making, clearing or giving back the whole map. A row
// filled whole in one pass is noted by a flag of its own instead of its bits.
class FillMarks {
public:
    // Makes the map for a width x height picture unless it is already made
    // for that size. Throws std::bad_alloc when it cannot be held.
    void prepare(int width, int height) {
        const std::size_t wordsPerRow = (static_cast<std::size_t>(width) + 63) / 64;
        if (bits_ && wordsPerRow == wordsPerRow_ && static_cast<std::size_t>(height) == firstWord_.size()) return;
        // Nothing is taken as made until all of it is: a failure part way
        // leaves no map, and the next fill makes it again.
        bits_.reset();
        wordsPerRow_ = 0;
        firstWord_.clear();
        lastWord_.clear();
        wholeRow_.clear();
        const std::size_t bytes = std::max<std::size_t>(wordsPerRow * static_cast<std::size_t>(height), 1) * 8;
        void* p = nullptr;
        if (bytes >= 2 * kHugePage) {
            // Huge pages, as for the picture: the map is touched row by row
            // in step with the pixels.
            p = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
            if (p != nullptr) {
                madvise(p, bytes, MADV_HUGEPAGE);
                std::memset(p, 0, bytes);
            }
        } else {
            p = std::calloc(bytes, 1);
        }
        if (p == nullptr) throw std::bad_alloc();
        std::unique_ptr<std::uint64_t[], Free> bits(static_cast<std::uint64_t*>(p));
        firstWord_.assign(static_cast<std::size_t>(height), kNoWord);
        lastWord_.assign(static_cast<std::size_t>(height), -1);
        wholeRow_.assign(static_cast<std::size_t>(height), 0);
        bits_ = std::move(bits);
        wordsPerRow_ = wordsPerRow;
        top_ = height;
        bottom_ = -1;
        wordsTop_ = height;
        wordsBottom_ = -1;
        setWords_ = 0;
    }

    bool test(int x, int y) const { return wholeRow_[y] != 0 || ((word(x, y) >> (x & 63)) & 1u); }

    // The first filled pixel in [x, end) of row y, or end. Only the words
    // the fill set in the row are looked at: a row the fill has not reached
    // yet, as each next row of a large fill is, costs nothing.
    int nextFilled(int x, int y, int end) const {
        if (wholeRow_[y] != 0) return std::min(x, end);
        const int last = lastWord_[y];
        if ((x >> 6) > last) return end;
        x = std::max(x, firstWord_[y] * 64);
        const std::uint64_t* row = &bits_[static_cast<std::size_t>(y) * wordsPerRow_];
        while (x < end && (x >> 6) <= last) {
            const std::uint64_t w = row[x >> 6] >> (x & 63);
            if (w != 0) return std::min(end, x + __builtin_ctzll(w));
            x = (x | 63) + 1;
        }
        return end;
    }

    // Whether no pixel of a row below y has been filled yet.
    bool nothingSetBelow(int y) const { return bottom_ <= y; }

    // Whether the 64 pixels of x's word are all filled.
    bool wholeWordFilled(int x, int y) const { return wholeRow_[y] != 0 || word(x, y) == ~std::uint64_t(0); }

    void set(int y, int from, int to) {
        std::uint64_t* row = &bits_[static_cast<std::size_t>(y) * wordsPerRow_];
        const int first = from >> 6;
        const int last = to >> 6;
        const std::uint64_t all = ~std::uint64_t(0);
        const std::uint64_t head = all << (from & 63);
        const std::uint64_t tail = all >> (63 - (to & 63));
        if (first == last) {
            row[first] |= head & tail;
        } else {
            row[first] |= head;
            std::fill(row + first + 1, row + last, all);
            row[last] |= tail;
        }
        firstWord_[y] = std::min(firstWord_[y], from >> 6);
        lastWord_[y] = std::max(lastWord_[y], to >> 6);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
        wordsTop_ = std::min(wordsTop_, y);
        wordsBottom_ = std::max(wordsBottom_, y);
        setWords_ += static_cast<std::size_t>(last - first + 1);
    }

    // Notes every pixel of rows [from, to) as filled.
    void setRows(int from, int to) {
        if (from >= to) return;
        std::fill(wholeRow_.begin() + from, wholeRow_.begin() + to, 1);
        top_ = std::min(top_, from);
        bottom_ = std::max(bottom_, to - 1);
    }

    // The fill's stack of stretches still to look at, kept with the map so
    // that its memory too is had once.
    std::vector<Pending>& stack() { return stack_; }

    // Clears what the fill set, and nothing else: the stretch of the map from
    // its first set word to its last in one go when most of it was set, as
    // after a fill of most of the picture, else row by row.
    void clearSet() {
        if (top_ > bottom_) return;
        std::fill(wholeRow_.begin() + top_, wholeRow_.begin() + bottom_ + 1, 0);
        if (wordsTop_ <= wordsBottom_) {
            const std::size_t begin = static_cast<std::size_t>(wordsTop_) * wordsPerRow_ + firstWord_[wordsTop_];
            const std::size_t end = static_cast<std::size_t>(wordsBottom_) * wordsPerRow_ + lastWord_[wordsBottom_] + 1;
            if (setWords_ >= (end - begin) / 2) {
                std::memset(&bits_[begin], 0, (end - begin) * 8);
                std::fill(firstWord_.begin() + wordsTop_, firstWord_.begin() + wordsBottom_ + 1, kNoWord);
                std::fill(lastWord_.begin() + wordsTop_, lastWord_.begin() + wordsBottom_ + 1, -1);
            } else {
                clearRowByRow();
            }
        }
        top_ = static_cast<int>(firstWord_.size());
        bottom_ = -1;
        wordsTop_ = top_;
        wordsBottom_ = -1;
        setWords_ = 0;
    }

private:
    static constexpr int kNoWord = std::numeric_limits<int>::max();

    void clearRowByRow() {
        for (int y = wordsTop_; y <= wordsBottom_; ++y) {
            if (firstWord_[y] > lastWord_[y]) continue;
            std::memset(&bits_[static_cast<std::size_t>(y) * wordsPerRow_ + firstWord_[y]], 0,
                        static_cast<std::size_t>(lastWord_[y] - firstWord_[y] + 1) * 8);
            firstWord_[y] = kNoWord;
            lastWord_[y] = -1;
        }
    }

    std::uint64_t word(int x, int y) const { return bits_[static_cast<std::size_t>(y) * wordsPerRow_ + (x >> 6)]; }

    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint64_t[], Free> bits_;
    std::size_t wordsPerRow_ = 0;
    // Per row, the first and last word the fill in progress set, and
    // whether it filled the whole row in one pass; the rows between which
    // it filled any pixel, and those between which it set any word.
    std::vector<int> firstWord_;
    std::vector<int> lastWord_;
    std::vector<unsigned char> wholeRow_;
    int top_ = 0;
    int bottom_ = -1;
    int wordsTop_ = 0;
    int wordsBottom_ = -1;
    // How many words the fill set, counting a word once for each time.
    std::size_t setWords_ = 0;
    std::vector<Pending> stack_;
};

namespace {

// What one pass over a run did: where it stopped (the first pixel of the
// border colour, or the end it was given) and the stretch [changedFrom,
// changedTo) that holds every pixel it changed, empty when it changed none;
// the stretch is that of the blocks it wrote, so it may reach up to a
// block's width beyond the pixels that changed. A pass may run on through the rows below (they
// follow one another in memory), so these are counted from the start of the
// first row.
struct Painted {
    int end;
    int changedFrom;
    int changedTo;
    bool changed() const { return changedFrom < changedTo; }
};

constexpr int kNoChange = std::numeric_limits<int>::max();
constexpr int kPassPixels = 1 << 30;

constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// Paints `brush` over [x, end) of `row` up to the first pixel whose colour
// bits are `border`, one pixel at a time.
inline Painted paintPixels(std::uint32_t* row, int x, int end, std::uint32_t brush, std::uint32_t border,
                           int changedFrom = kNoChange, int changedTo = 0) {
    for (; x < end && (row[x] & kColourBits) != border; ++x) {
        if (row[x] != brush) {
            row[x] = brush;
            changedFrom = std::min(changedFrom, x);
            changedTo = x + 1;
        }
    }
    return Painted{x, changedFrom, changedTo};
}

// As paintPixels, blocks of 32 pixels at a time with the vectors every x86-64
// has, four pixels a vector.
Painted paintRunPortable(std::uint32_t* row, int x, int end, std::uint32_t brush, std::uint32_t border) {
    typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
    constexpr int kBlock = 32;
    const Pixels4 mask = {kColourBits, kColourBits, kColourBits, kColourBits};
    const Pixels4 borders = {border, border, border, border};
    const Pixels4 brushes = {brush, brush, brush, brush};
    int changedFrom = kNoChange;
    int changedTo = 0;
    for (; x + kBlock <= end; x += kBlock) {
        Pixels4 hits = {0, 0, 0, 0};
        Pixels4 differs = {0, 0, 0, 0};
        for (int i = 0; i < kBlock; i += 4) {
            Pixels4 p;
            std::memcpy(&p, row + x + i, sizeof p);
            hits |= (Pixels4)((p & mask) == borders);
            differs |= p ^ brushes;
        }
        if ((hits[0] | hits[1] | hits[2] | hits[3]) != 0) break;
        if ((differs[0] | differs[1] | differs[2] | differs[3]) != 0) {
            for (int i = 0; i < kBlock; i += 4) std::memcpy(row + x + i, &brushes, sizeof brushes);
            changedFrom = std::min(changedFrom, x);
            changedTo = x + kBlock;
        }
    }
    return paintPixels(row, x, end, brush, border, changedFrom, changedTo);
}

#if defined(__x86_64__)
// Paints the eight pixels from `at` unless one of them is the border: false then.
__attribute__((target("avx2"), always_inline)) inline bool paintVectorAvx2(std::uint32_t* at, __m256i mask,
                                                                          __m256i borders, __m256i brushes,
                                                                          int x, int& changedFrom,
                                                                          int& changedTo) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i hits = _mm256_cmpeq_epi32(_mm256_and_si256(p, mask), borders);
    if (!_mm256_testz_si256(hits, hits)) return false;
    const __m256i differs = _mm256_xor_si256(p, brushes);
    if (!_mm256_testz_si256(differs, differs)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), brushes);
        changedFrom = std::min(changedFrom, x);
        changedTo = x + 8;
    }
    return true;
}

// As paintRunPortable, eight pixels a vector.
__attribute__((target("avx2"))) Painted paintRunAvx2(std::uint32_t* row, int x, int end, std::uint32_t brush,
                                                     std::uint32_t border) {
    constexpr int kBlock = 32;
    constexpr int kPrefetchAhead = 512;  // pixels
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(kColourBits));
    const __m256i borders = _mm256_set1_epi32(static_cast<int>(border));
    const __m256i brushes = _mm256_set1_epi32(static_cast<int>(brush));
    int changedFrom = kNoChange;
    int changedTo = 0;
    // The blocks start on a 32-byte boundary, where their loads and stores
    // do not straddle cache lines; the pixels before it one at a time. (A
    // vector over them that the first block covered again would find the
    // border where the brush is the border colour.)
    const unsigned misalignment = reinterpret_cast<std::uintptr_t>(row + x) & 31u;
    if (misalignment != 0) {
        const int head = std::min(end, x + static_cast<int>((32u - misalignment) / 4u));
        const Painted h = paintPixels(row, x, head, brush, border);
        if (h.end < head) return h;
        x = head;
        changedFrom = h.changedFrom;
        changedTo = h.changedTo;
    }
    for (; x + kBlock <= end; x += kBlock) {
        __m256i* block = reinterpret_cast<__m256i*>(row + x);
        // Asked for 2 KiB ahead: the processor's own prefetch alone leaves
        // a large fill waiting on memory (a tenth of its time at 4096 x 4096).
        _mm_prefetch(reinterpret_cast<const char*>(row + x + kPrefetchAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(row + x + kPrefetchAhead + 16), _MM_HINT_T0);
        const __m256i p0 = _mm256_loadu_si256(block);
        const __m256i p1 = _mm256_loadu_si256(block + 1);
        const __m256i p2 = _mm256_loadu_si256(block + 2);
        const __m256i p3 = _mm256_loadu_si256(block + 3);
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p0, mask), borders),
                            _mm256_cmpeq_epi32(_mm256_and_si256(p1, mask), borders)),
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p2, mask), borders),
                            _mm256_cmpeq_epi32(_mm256_and_si256(p3, mask), borders)));
        if (!_mm256_testz_si256(hits, hits)) break;
        const __m256i differs = _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(p0, brushes), _mm256_xor_si256(p1, brushes)),
                                                _mm256_or_si256(_mm256_xor_si256(p2, brushes), _mm256_xor_si256(p3, brushes)));
        if (!_mm256_testz_si256(differs, differs)) {
            _mm256_storeu_si256(block, brushes);
            _mm256_storeu_si256(block + 1, brushes);
            _mm256_storeu_si256(block + 2, brushes);
            _mm256_storeu_si256(block + 3, brushes);
            changedFrom = std::min(changedFrom, x);
            changedTo = x + kBlock;
        }
    }
    // The rest of the run, and the block that holds the border, a vector at a time.
    for (; x + 8 <= end; x += 8)
        if (!paintVectorAvx2(row + x, mask, borders, brushes, x, changedFrom, changedTo)) break;
    return paintPixels(row, x, end, brush, border, changedFrom, changedTo);
}
#endif

using PaintRun = Painted (*)(std::uint32_t* row, int x, int end, std::uint32_t brush, std::uint32_t border);

// Paints `brush` over [x, end) of `row` up to the first pixel of the border colour.
PaintRun paintUntilBorder() {
#if defined(__x86_64__)
    if (processorHasAvx2()) return paintRunAvx2;
#endif
    return paintRunPortable;
}

class BorderFill {
public:
    BorderFill(Surface& surface, FillMarks& filled, Colour border, bool stopUnlike)
        : surface_(surface),
          stopUnlike_(stopUnlike),
          // The vector path writes pixels itself: only for a border fill
          // without a clip or a raster operation in force.
          plain_(detail::Ink::writesPlainly(surface) && !stopUnlike),
          brush_(surface.brushPixel()),
          border_(toPixel(border) & kColourBits),
          paintRun_(paintUntilBorder()),
          filled_(filled),
          stack_(filled.stack()) {}

    Rect run(Point start) {
        stack_.clear();
        stack_.push_back(Pending{start.y, start.x, start.x, -1});
        while (!stack_.empty()) {
            const Pending p = stack_.back();
            stack_.pop_back();
            scan(p);
        }
        return changedLeft_ < changedRight_ ? Rect{changedLeft_, changedTop_, changedRight_, changedBottom_} : Rect{};
    }

private:
    bool isBorder(std::uint32_t pixel) const { return ((pixel & kColourBits) == border_) != stopUnlike_; }

    bool fillable(int x, int y) const { return !filled_.test(x, y) && !isBorder(surface_.row(y)[x]); }

    // Fills every run that has a pixel in [p.from, p.to]. Only a run through
    // p.from can reach left of the stretch: any other starts right after a
    // pixel that cannot be filled.
    void scan(const Pending& p) {
        const int width = surface_.width();
        std::uint32_t* row = surface_.row(p.y);
        int x = p.from;
        while (x <= p.to) {
            if (filled_.wholeWordFilled(x, p.y)) {
                x = (x | 63) + 1;
                continue;
            }
            if (!fillable(x, p.y)) {
                ++x;
                continue;
            }
            int left = x;
            if (x == p.from)
                while (left > 0 && fillable(left - 1, p.y)) --left;
            // A filled pixel ends the run as the border does.
            const int stop = filled_.nextFilled(x, p.y, width);
            int right;
            bool changed = true;
            if (plain_) {
                const Painted leftPart = paintPixels(row, left, x, brush_, border_);
                // A run over the whole row goes on into the rows below while
                // nothing there is filled: the rows follow one another in
                // memory, so one pass paints them all without stopping at
                // each row's ends, which cost a small picture a third of its
                // fill. (A pass holds at most kPassPixels, so that the
                // pixels' counts stay far from overflowing.)
                const bool wholeRows = left == 0 && stop == width && filled_.nothingSetBelow(p.y);
                const int end = wholeRows ? std::min(surface_.height() - p.y, kPassPixels / width) * width : stop;
                const Painted rightPart = paintRun_(row, x, end, brush_, border_);
                if (rightPart.end > width) {
                    fillWholeRows(p, leftPart, rightPart);
                    return;
                }
                right = rightPart.end - 1;
                changed = leftPart.changed() || rightPart.changed();
            } else {
                int end = x + 1;
                while (end < stop && !isBorder(row[end])) ++end;
                right = end - 1;
                paintLongRun(surface_, row + left, static_cast<std::size_t>(right - left + 1), brush_);
            }
            if (changed) {
                changedLeft_ = std::min(changedLeft_, left);
                changedRight_ = std::max(changedRight_, right + 1);
                changedTop_ = std::min(changedTop_, p.y);
                changedBottom_ = std::max(changedBottom_, p.y + 1);
            }
            filled_.set(p.y, left, right);
            if (p.y > 0) pushNeighbour(p, p.y - 1, left, right);
            if (p.y + 1 < surface_.height()) pushNeighbour(p, p.y + 1, left, right);
            x = right + 2;
        }
    }

    // Takes in what one pass from the start of row p.y painted on into the
    // rows below: every row up to the one where it stopped, and that row as
    // far as its first border pixel. Each row's pixels are 4-connected to the
    // whole row above, so they all belong to the fill.
    void fillWholeRows(const Pending& p, const Painted& leftPart, const Painted& rightPart) {
        const int width = surface_.width();
        const int height = surface_.height();
        const int last = p.y + rightPart.end / width;  // the row it stopped in, or height
        const int stoppedAt = rightPart.end % width;
        filled_.setRows(p.y, last);
        if (stoppedAt > 0) filled_.set(last, 0, stoppedAt - 1);
        const int from = std::min(leftPart.changedFrom, rightPart.changedFrom);
        const int to = std::max(leftPart.changedTo, rightPart.changedTo);
        if (from < to) {
            const int firstRow = from / width;
            const int lastRow = (to - 1) / width;
            const bool oneRow = firstRow == lastRow;
            changedLeft_ = std::min(changedLeft_, oneRow ? from % width : 0);
            changedRight_ = std::max(changedRight_, oneRow ? (to - 1) % width + 1 : width);
            changedTop_ = std::min(changedTop_, p.y + firstRow);
            changedBottom_ = std::max(changedBottom_, p.y + lastRow + 1);
        }
        if (p.y > 0) pushNeighbour(p, p.y - 1, 0, width - 1);
        if (last == height) return;
        // The rest of the row it stopped in lies under a filled row, as does
        // the row below the part it painted.
        stack_.push_back(Pending{last, stoppedAt, width - 1, last - 1});
        if (stoppedAt > 0 && last + 1 < height) stack_.push_back(Pending{last + 1, 0, stoppedAt - 1, last});
    }

    // Queues the stretch [left, right] of row y, found from the run
    // [left, right] of row p.y. In the row the stretch p came from, the
    // pixels of [p.from, p.to] are already filled: only the parts of the
    // run that reach beyond them need a look. Without this, a large fill
    // would walk every row a second time.
    void pushNeighbour(const Pending& p, int y, int left, int right) {
        if (y != p.parent) {
            stack_.push_back(Pending{y, left, right, p.y});
            return;
        }
        if (left < p.from) stack_.push_back(Pending{y, left, p.from - 1, p.y});
        if (right > p.to) stack_.push_back(Pending{y, p.to + 1, right, p.y});
    }

    Surface& surface_;
    bool stopUnlike_;
    bool plain_;
    std::uint32_t brush_;
    std::uint32_t border_;
    PaintRun paintRun_;
    // The rectangle of the runs that changed, empty while left >= right.
    int changedLeft_ = std::numeric_limits<int>::max();
    int changedTop_ = std::numeric_limits<int>::max();
    int changedRight_ = std::numeric_limits<int>::min();
    int changedBottom_ = std::numeric_limits<int>::min();
    FillMarks& filled_;
    std::vector<Pending>& stack_;
};

}  // namespace
}  // namespace detail

void Surface::FreeFillMarks::operator()(detail::FillMarks* marks) const { delete marks; }

Rect Surface::floodFill(Point start, Colour colour, bool stopUnlike) {
    if (!fillMarks_) fillMarks_.reset(new detail::FillMarks);
    fillMarks_->prepare(width_, height_);
    // Cleared however the fill ends, a failed allocation included, so that
    // the next fill starts on a clear map.
    struct ClearAfter {
        detail::FillMarks& marks;
        ~ClearAfter() { marks.clearSet(); }
    } clearAfter{*fillMarks_};
    return detail::BorderFill(*this, *fillMarks_, colour, stopUnlike).run(start);
}

Rect Surface::floodFillBorder(Point start, Colour border) {
    if (start.x < 0 || start.y < 0 || start.x >= width_ || start.y >= height_) return Rect{};
    if ((row(start.y)[start.x] & 0x00FFFFFFu) == (toPixel(border) & 0x00FFFFFFu)) return Rect{};
    return floodFill(start, border, false);
}

Rect Surface::floodFillSurface(Point start, Colour colour) {
    if (start.x < 0 || start.y < 0 || start.x >= width_ || start.y >= height_) return Rect{};
    if ((row(start.y)[start.x] & 0x00FFFFFFu) != (toPixel(colour) & 0x00FFFFFFu)) return Rect{};
    return floodFill(start, colour, true);
}

}  // namespace raster
