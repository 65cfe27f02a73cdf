#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;
class ScriptRunner;

// Where frames come from and go to: a window with the real clock, or
// headless with the virtual one. Input becomes director calls in design
// points; lifecycle changes go to the callbacks given.
class Platform {
public:
    virtual ~Platform() = default;

    virtual bool isHeadless() const = 0;
    virtual Size frameSize() const = 0;
    // What the director draws each frame with (nothing, headless).
    virtual Renderer& renderer() = 0;
    // Handles what the system has sent since the last frame.
    virtual void pollEvents() = 0;
    // After a frame (`drawn`: the director drew one; not while its loop is
    // stopped): shows it and, in a window, waits for the next 1/60 s step.
    virtual void endFrame(bool drawn) = 0;
    // Draws the running scene as it stands and writes it as a PNG at the frame size.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // Calls `frame` once a frame until it returns false. A window loops here;
    // a browser hands it to the page's own frame clock and never returns.
    virtual void runLoop(const std::function<bool()>& frame) {
        while (frame()) {
        }
    }
    // Where "--script -" takes its commands from: standard input, or (true
    // here) lines fed by the platform itself, as a web page hands them in.
    virtual bool feedsCommands() const { return false; }
    // The runner of those lines, for the platform to feed and to answer from.
    virtual void attachCommands(ScriptRunner&) {}

    void setLifecycleCallbacks(std::function<void()> background, std::function<void()> foreground) {
        onBackground_ = std::move(background);
        onForeground_ = std::move(foreground);
    }

protected:
    void enterBackground() { if (onBackground_) onBackground_(); }
    void enterForeground() { if (onForeground_) onForeground_(); }

private:
    std::function<void()> onBackground_;
    std::function<void()> onForeground_;
};

}  // namespace engine
