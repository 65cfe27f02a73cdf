#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/raster/BandPool.h"
#include "engine/raster/Rasterizer.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class RasterPicture;

// Draws render queues on the CPU, for machines with no GPU: the same
// batches in the same order and with the same blending as the GL renderer,
// pictures filtered bilinearly, into 32-bit pixels (0xAARRGGBB) of a frame
// of its own or of the caller's (a window's surface). The frame is cut into
// horizontal bands drawn side by side, one per thread; the pixels do not
// depend on the number of bands.
// Pictures keep the texture's own pixels, converted a few rows at a time
// after each frame (uploadWaiting) to premultiplied words; one drawn before
// its turn is converted then. They are freed with their texture. New pixels
// given to a texture (a video's next frame) are converted into the picture it
// has when it is next drawn, whole.
class CpuRenderer final : public Renderer {
public:
    // `bands` 0: as many as the cores this process may use, at most 8.
    explicit CpuRenderer(int bands = 0);
    ~CpuRenderer() override;

    // Draws into pixels the caller keeps (`stride` in pixels) until the next call.
    void setTarget(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride);
    // Draws into a frame of its own of this size.
    void setSize(int width, int height);
    int width() const { return canvas_.width; }
    int height() const { return canvas_.height; }
    const std::uint32_t* row(int y) const { return canvas_.row(y); }
    int bands() const { return pool_.bands(); }

    bool drawsPixels() const override { return true; }
    void render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) override;
    // The caller shows the frame (a window's surface).
    void present() override {}
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    std::size_t lastDrawCalls() const override { return drawCalls_; }
    std::size_t uploadWaiting(std::size_t bytes) override;

    // The pictures' memory held here and alive now (4 bytes a pixel), and
    // the most there ever was: counted as the GL renderer counts its own.
    std::size_t textureBytes() const { return live_->bytes; }
    std::size_t peakTextureBytes() const { return live_->peak; }
    void resetPeakTextureBytes() { live_->resetPeak(); }
    // Pictures taken in so far (made or taken over).
    std::size_t picturesMade() const { return live_->made; }

    struct Held;
    // What the pictures share with the renderer that counts them.
    struct Live : PictureMemory {
        Held* converting = nullptr;  // the picture uploadWaiting is part way through
    };

private:
    // The picture of `texture` for this renderer, taking its pixels when
    // they are still in the texture; null when it cannot be drawn here.
    Held* heldFor(Texture& texture);
    const RasterPicture* pictureFor(Texture& texture);

    raster::Canvas canvas_;
    std::vector<std::uint32_t> own_;
    raster::BandPool pool_;
    std::vector<std::vector<std::uint32_t>> scratch_;  // a row per band
    raster::ShapeList shapes_;
    std::vector<raster::PixelVertex> corners_;
    std::shared_ptr<Live> live_;
    std::size_t drawCalls_ = 0;
};

}  // namespace engine
