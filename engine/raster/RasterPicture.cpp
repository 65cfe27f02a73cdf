/*
 * Turns a texture's straight-alpha RGBA bytes into premultiplied words within the same buffer,
 * some rows a call. rowsDone_ parts the finished rows from those still in RGBA; converting a row
 * twice would spoil it.
 */
#include "engine/raster/RasterPicture.h"

#include <algorithm>
#include <cstring>

namespace engine {

RasterPicture::RasterPicture(std::vector<std::uint8_t> rgba, int width, int height, bool opaque)
    : bytes_(std::move(rgba)), width_(width), height_(height), opaque_(opaque) {}

std::size_t RasterPicture::convert(std::size_t maxBytes) {
    if (ready()) return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    // At least one row, so callers that loop get on even with a tiny budget; the inner max avoids
    // dividing by a zero width.
    const std::size_t wanted = std::max<std::size_t>(1, maxBytes / std::max<std::size_t>(1, rowBytes));
    const int rows = static_cast<int>(std::min<std::size_t>(wanted, static_cast<std::size_t>(height_ - rowsDone_)));
    premultiplyInPlace(bytes_.data() + rowsDone_ * rowBytes, static_cast<std::size_t>(rows) * width_);
    rowsDone_ += rows;
    return rows * rowBytes;
}

bool RasterPicture::replace(const std::uint8_t* rgba, std::size_t size, bool opaque) {
    if (size != bytes_.size()) return false;
    premultiplyInto(bytes_.data(), rgba, static_cast<std::size_t>(width_) * height_);
    rowsDone_ = height_;
    opaque_ = opaque;
    return true;
}

void premultiplyInPlace(std::uint8_t* rgba, std::size_t pixels) { premultiplyInto(rgba, rgba, pixels); }

void premultiplyInto(std::uint8_t* words, const std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        // A pixel is read in full before its word is written, so both pointers may be the same
        // buffer.
        const std::uint8_t* p = rgba + i * 4;
        const std::uint32_t a = p[3];
        std::uint32_t r = p[0], g = p[1], b = p[2];
        if (a != 255) {
            // Rounded c * a / 255.
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
        }
        const std::uint32_t word = a << 24 | r << 16 | g << 8 | b;
        std::memcpy(words + i * 4, &word, 4);
    }
}

}  // namespace engine
