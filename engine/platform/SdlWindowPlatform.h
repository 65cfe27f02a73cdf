#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/GLContextAttributes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/TouchIds.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlRenderer;
class SurfaceRenderer;

// A resizable window drawn with SDL's OpenGL renderer, or with the CPU
// renderer on the window's own surface (decideRenderer says which). The mouse is touch 0,
// fingers are touches 1, 2, ...; Escape, Backspace and the Android back key
// are the back key (on release); F11 toggles full screen; closing the window
// ends the director. Minimising or losing focus (and Android's background
// events) go to the background callback, coming back to the foreground one.
// Frames are paced by the real clock in fixed 1/60 s steps.
class SdlWindowPlatform final : public Platform {
public:
    // Null (logged) when there is no window, or no GL renderer when GL was asked for.
    static std::unique_ptr<SdlWindowPlatform> open(const std::string& title, Size windowSize,
                                                   const GLContextAttributes& attrs,
                                                   RendererChoice renderer = RendererChoice::Auto);
    ~SdlWindowPlatform() override;

    bool isHeadless() const override { return false; }
    Size frameSize() const override;
    Renderer& renderer() override;
    void pollEvents() override;
    void endFrame(bool drawn) override;
    bool saveScreenshot(const std::string& path) override;

    void toggleFullScreen();
    SDL_Window* window() const { return window_; }
    // Whether GL draws the frames (else the CPU renderer).
    bool drawsWithGl() const { return gl_ != nullptr; }
    // One event as the window handles it (tests feed synthetic ones).
    void handleEvent(const SDL_Event& event);

private:
    SdlWindowPlatform() = default;
    void updateFrameSize();
    Vec2 windowToDesign(float x, float y) const;
    void goBackground();
    void goForeground();
    void hold(int id, Vec2 point);

    SDL_Window* window_ = nullptr;
    bool openWindow(const std::string& title, Size windowSize, bool gl);
    std::unique_ptr<SdlRenderer> gl_;
    std::unique_ptr<SurfaceRenderer> cpu_;
    Renderer* renderer_ = nullptr;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    TouchIds fingers_;  // SDL finger ids
    struct Held {
        int id = 0;
        Vec2 point;
    } held_;  // the touch down (the mouse's or a finger's) where it was last
    std::uint64_t nextFrameTicks_ = 0;
};

}  // namespace engine
