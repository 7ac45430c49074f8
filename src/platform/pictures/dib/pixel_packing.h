// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace pictures::dib {

// Packs `width` 0x??RRGGBB pixels into B, G, R bytes, the row layout of a
// 24-bit bitmap; the top byte is dropped. `dst` holds 3 × width bytes.
// packRow takes the fastest form the processor offers; each form is given
// too, so that tests can hold every one the machine runs to the plain one.
// `next`, where given, is the row packed after this one: reading ahead runs
// on into it.
void packRow(const std::uint32_t* src, std::uint8_t* dst, int width, const std::uint32_t* next = nullptr);

void packRowPlain(const std::uint32_t* src, std::uint8_t* dst, int width);
// Both write only whole steps (16 and 64 pixels) and return how many pixels
// they packed; the rest is left to the caller. Call only where the
// processor has the instructions (processorHasSsse3, packingHasByteShuffle).
int packRowSsse3(const std::uint32_t* src, std::uint8_t* dst, int width);
int packRowByteShuffle(const std::uint32_t* src, std::uint8_t* dst, int width, const std::uint32_t* next);

// True where the processor permutes bytes across 64-byte registers.
bool packingHasByteShuffle();

}  // namespace pictures::dib
