#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/platform/GLContextAttributes.h"
#include "engine/platform/Platform.h"

struct SDL_Window;

namespace engine {

class SdlRenderer;

// The game in a web page: SDL's window is the page's canvas, drawn through
// WebGL; the page's frame clock (requestAnimationFrame) runs the frames.
// The page's script (web/) hands in what happens: pointer events, one at a
// time (the mouse is touch 0, a finger touch 1; a second finger put down
// while one is down is ignored until the first is lifted), the back key (Escape, the
// browser's back), the page being hidden or shown, and automation commands,
// whose answers go back to the page once they are carried out.
class BrowserPlatform final : public Platform {
public:
    static std::unique_ptr<BrowserPlatform> open(const std::string& title, Size windowSize,
                                                 const GLContextAttributes& attrs);
    ~BrowserPlatform() override;

    // The one platform of the page (null before open and after it is gone).
    static BrowserPlatform* current();

    bool isHeadless() const override { return false; }
    Size frameSize() const override;
    Renderer& renderer() override;
    void pollEvents() override;
    void endFrame(bool drawn) override;
    bool saveScreenshot(const std::string& path) override;
    void runLoop(const std::function<bool()>& frame) override;
    bool feedsCommands() const override { return true; }
    void attachCommands(ScriptRunner& runner) override;

    // From the page; positions in canvas pixels from the top left.
    enum class PointerKind { Mouse, Finger };
    void pointerDown(PointerKind kind, int pointerId, float x, float y);
    void pointerMove(PointerKind kind, int pointerId, float x, float y);
    void pointerUp(PointerKind kind, int pointerId, float x, float y, bool cancelled);
    void backKey();
    void visibility(bool hidden);
    // One automation line; answered through the page's callback with what the
    // command printed, once it is carried out.
    void command(const std::string& line);
    // The pictures' WebGL memory now and the most since the last reset (the
    // page's performance report reads them).
    std::size_t textureBytes() const;
    std::size_t peakTextureBytes() const;
    void resetPeakTextureBytes();

private:
    BrowserPlatform() = default;
    struct ActivePointer {
        PointerKind kind;
        int pointerId;
        Vec2 point;  // where it was last, in design points
    };
    static int touchId(PointerKind kind) { return kind == PointerKind::Mouse ? 0 : 1; }
    bool isActive(PointerKind kind, int pointerId) const;
    Vec2 canvasToDesign(float x, float y) const;
    void answerCommand();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::optional<ActivePointer> active_;  // the one pointer down, if any
    bool hidden_ = false;
    std::function<bool()> frame_;
    ScriptRunner* commands_ = nullptr;  // owned by the application's loop
    std::ostringstream commandOutput_;
    int commandsPending_ = 0;
};

}  // namespace engine
