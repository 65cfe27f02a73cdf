/*
 * Colours as 8-bit channels, with and without alpha, compared channel by channel; both start out
 * white, the one with alpha fully opaque.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb&) const = default;
    static constexpr Rgb white() { return {255, 255, 255}; }
    static constexpr Rgb black() { return {0, 0, 0}; }
};

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so an Rgb can stand wherever an Rgba is wanted, opaque unless told otherwise.
    constexpr Rgba(Rgb c, std::uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr Rgb rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace engine
