// The sticker edge round every animal picture: its colour in each world and how far it reaches.
#pragma once

#include <algorithm>

namespace assetgen {

// 0xRRGGBB of the edge in world 1 (polar), 2 (savannah) and 3 (Halloween).
inline constexpr unsigned stickerEdgeColour(int world) {
    return world == 1 ? 0xFFFFFF : world == 2 ? 0xFFF5DC : 0xEDE3FF;
}

// How far the edge reaches out from the animal, in frame pixels of the large pictures.
inline constexpr double stickerEdgeWidth(int frameWidth, int frameHeight) {
    return std::max(frameWidth, frameHeight) * 0.02;
}

}  // namespace assetgen
