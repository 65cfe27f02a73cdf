#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

// A picture ready to draw. Holds its RGBA pixels (4 bytes a pixel, rows from
// the top, straight alpha) until a renderer uploads them; the null renderer
// never does. Size in points = pixels / the content scale at creation.
class Texture : public Ref {
public:
    // Takes the pixels; `name` is the resource name as the game asked for it.
    static Texture* createWithPixels(std::string name, int widthPx, int heightPx,
                                     std::vector<std::uint8_t> rgba, float contentScale);

    const std::string& name() const { return name_; }
    int pixelWidth() const { return widthPx_; }
    int pixelHeight() const { return heightPx_; }
    float contentScale() const { return contentScale_; }
    Size contentSize() const { return {widthPx_ / contentScale_, heightPx_ / contentScale_}; }

    // CPU pixels, empty once a renderer has uploaded and dropped them.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void dropPixels() { std::vector<std::uint8_t>().swap(pixels_); }

    // The renderer's own object for this texture (opaque here), destroyed
    // with the texture through the deleter the renderer gave.
    void* backendHandle() const { return backend_.get(); }
    void setBackendHandle(void* handle, void (*deleter)(void*)) { backend_ = {handle, deleter}; }

private:
    Texture() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    std::string name_;
    int widthPx_ = 0;
    int heightPx_ = 0;
    float contentScale_ = 1.0f;
    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<void, void (*)(void*)> backend_{nullptr, [](void*) {}};
};

}  // namespace engine
