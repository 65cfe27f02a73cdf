#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in the form the CPU renderer draws fastest: one 32-bit word a
// pixel, 0xAARRGGBB with the colour premultiplied by alpha, rows from the
// top. It keeps the very bytes the texture held (converted in place, so a
// picture is never held twice) and converts them a few rows at a time.
class RasterPicture {
public:
    RasterPicture(std::vector<std::uint8_t> rgba, int width, int height, bool opaque);

    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }
    std::size_t bytes() const { return bytes_.size(); }
    bool ready() const { return rowsDone_ >= height_; }
    // Converts rows up to about `maxBytes` (at least one row while any is
    // left); returns the bytes converted.
    std::size_t convert(std::size_t maxBytes);
    const std::uint32_t* row(int y) const { return words() + static_cast<std::size_t>(y) * width_; }
    // New straight-alpha RGBA pixels of the same size, converted into the
    // words it already has, all at once; false (nothing changed) for another size.
    bool replace(const std::uint8_t* rgba, std::size_t size, bool opaque);

private:
    const std::uint32_t* words() const { return reinterpret_cast<const std::uint32_t*>(bytes_.data()); }
    std::vector<std::uint8_t> bytes_;
    int width_ = 0, height_ = 0;
    int rowsDone_ = 0;
    bool opaque_ = false;
};

// Straight-alpha RGBA bytes to premultiplied 0xAARRGGBB words, in place,
// or from one buffer into another of the same size.
void premultiplyInPlace(std::uint8_t* rgba, std::size_t pixels);
void premultiplyInto(std::uint8_t* words, const std::uint8_t* rgba, std::size_t pixels);

}  // namespace engine
