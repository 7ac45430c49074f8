// SPDX-License-Identifier: GPL-3.0-or-later
#include "stb_codecs.h"

#include <cstdlib>
#include <cstring>

namespace {

// Puts stb's BMP reader and writer behind plain functions and routes stb_image's heap calls
// through a cache of one large block. While reuse is on, the tracked block is parked when stb
// frees it and handed to the next large request that fits, so repeated loads write to memory
// already touched. The state is held in unlocked globals, so loads must not run on several threads
// at once.
constexpr std::size_t kLargeBlock = std::size_t(1) << 20;

bool reuse = false;
void* keptBlock = nullptr;   // a large block freed by stb, waiting to be handed out again
std::size_t keptSize = 0;
void* largeOut = nullptr;    // the large block stb holds now
std::size_t largeSize = 0;

void* benchMalloc(std::size_t size) {
    if (!reuse || size < kLargeBlock) return std::malloc(size);
    if (keptBlock && keptSize >= size) {
        largeOut = keptBlock;
        // Record the block's real capacity, not the request, so that lending it to a smaller load
        // does not shrink what it can serve later.
        largeSize = keptSize;
        keptBlock = nullptr;
        return largeOut;
    }
    // The kept block is too small or absent. Freeing it first avoids holding the old and new
    // blocks together.
    std::free(keptBlock);
    keptBlock = nullptr;
    largeOut = std::malloc(size);
    largeSize = size;
    return largeOut;
}

void benchFree(void* p) {
    if (p && p == largeOut) {
        std::free(keptBlock);
        keptBlock = p;
        keptSize = largeSize;
        largeOut = nullptr;
        return;
    }
    std::free(p);
}

[[maybe_unused]] void* benchRealloc(void* p, std::size_t size) {
    void* q = std::realloc(p, size);
    // A failed realloc leaves the old block valid, so the tracking moves on only when q is
    // non-null.
    if (p && p == largeOut && q) {
        largeOut = q;
        largeSize = size;
    }
    return q;
}

}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
// These must be defined before stb_image.h is included, or its implementation uses the standard
// heap functions.
#define STBI_MALLOC(size) benchMalloc(size)
#define STBI_FREE(p) benchFree(p)
#define STBI_REALLOC(p, size) benchRealloc(p, size)
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace benchstb {

void reuseLargeBlocks(bool on) {
    reuse = on;
    if (!on) {
        std::free(keptBlock);
        keptBlock = nullptr;
    }
}

unsigned char* loadRgba(const std::uint8_t* data, std::size_t size, int* width, int* height) {
    int channels = 0;
    return stbi_load_from_memory(data, static_cast<int>(size), width, height, &channels, 4);
}

void release(unsigned char* pixels) { stbi_image_free(pixels); }

bool writeBmp(int width, int height, int channels, const unsigned char* pixels, std::vector<std::uint8_t>& out) {
    // Clearing keeps the vector's capacity, so a repeated save of the same size need not allocate.
    out.clear();
    auto append = [](void* context, void* bytes, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(context);
        o->insert(o->end(), static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + size);
    };
    return stbi_write_bmp_to_func(append, &out, width, height, channels, pixels) != 0;
}

}  // namespace benchstb
