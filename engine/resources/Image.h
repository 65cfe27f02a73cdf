#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

// Decoded pixels: RGBA, 4 bytes a pixel, rows from the top, straight alpha.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A PNG or JPG picture decoded into memory, for pixel access (hit tests).
class Image : public Ref {
public:
    // By resource name (through FileUtils); autoreleased, or null when the
    // file is absent or cannot be decoded. The image a texture cache load
    // kept (TextureCache::Keep) is handed out as it is, never decoded again.
    static Image* create(const std::string& name);
    // Takes decoded pixels; null when their size does not match.
    static Image* createWithPixels(std::string name, ImagePixels pixels);
    // Any thread: decodes a full path (JPG alpha is 255).
    static std::optional<ImagePixels> decodeFile(const std::string& fullPath);

    const std::string& name() const { return name_; }
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    const std::uint8_t* data() const { return pixels_.rgba.data(); }
    const std::vector<std::uint8_t>& bytes() const { return pixels_.rgba; }
    // The pixel at column x, row y from the top; transparent black outside.
    Rgba pixelAt(int x, int y) const;

private:
    Image() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    std::string name_;
    ImagePixels pixels_;
};

}  // namespace engine
