// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip.h"

#include <memory>
#include <utility>

namespace raster {

// Merges a new mask into the current clip byte by byte, reusing the area's own storage for the
// result. The outcome is a fresh shared mask, so the current one is left unchanged. A current clip
// of another size counts as no clip.
ClipMask combineClip(const ClipMask& current, std::vector<std::uint8_t> area, ClipCombine how) {
    if (how != ClipCombine::Copy && current && current->size() == area.size()) {
        const std::vector<std::uint8_t>& old = *current;
        for (std::size_t i = 0; i < area.size(); ++i) {
            const std::uint8_t s = area[i], o = old[i];
            switch (how) {
            case ClipCombine::And: area[i] = o & s; break;
            case ClipCombine::Or: area[i] = o | s; break;
            case ClipCombine::Xor: area[i] = o ^ s; break;
            // Logical not keeps the byte 0 or 1, where ~ would set the upper bits.
            case ClipCombine::Diff: area[i] = o & !s; break;
            case ClipCombine::Copy: break;
            }
        }
    } else if (how != ClipCombine::Copy) {
        // Without a clip every pixel may be drawn.
        for (std::uint8_t& s : area) {
            // The old value is taken as 1, so Xor and Diff both reduce to inverting the area.
            switch (how) {
            case ClipCombine::And: break;
            case ClipCombine::Or: s = 1; break;
            case ClipCombine::Xor:
            case ClipCombine::Diff: s = !s; break;
            case ClipCombine::Copy: break;
            }
        }
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(area));
}

}  // namespace raster
