/*
 * Opens the SDL window, picks GL or the CPU to draw into it, and turns SDL events into calls on
 * the shared Director. open() starts SDL video, makes the window and leaves renderer_ pointing at
 * whichever of gl_ and cpu_ was made. Each event from pollEvents() goes through handleEvent(),
 * which converts positions to design coordinates and lets a single touch play at a time,
 * remembered in held_ so that going to the background can cancel it. endFrame() shows a drawn
 * frame, then sleeps until the next 1/60 s deadline.
 */
#include "engine/platform/SdlWindowPlatform.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/SceneSnapshot.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/SurfaceRenderer.h"
#include "engine/platform/WindowPlatform.h"

namespace engine {

namespace {
constexpr const char* kTag = "platform";
}

std::unique_ptr<Platform> openWindowPlatform(const std::string& title, Size windowSize,
                                             const GLContextAttributes& attrs, RendererChoice renderer) {
    return SdlWindowPlatform::open(title, windowSize, attrs, renderer);
}

// Leaves window_ null on failure. The high-DPI flag means the frame may have more pixels than the
// window has units, which is why windowToDesign() has to scale.
bool SdlWindowPlatform::openWindow(const std::string& title, Size windowSize, bool gl) {
    const Uint32 flags = (gl ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(windowSize.width), static_cast<int>(windowSize.height), flags);
    if (!window_ && gl) {
        // Some drivers offer no depth or stencil with these colour bits: try SDL's defaults.
        logf(kTag, "window with the asked GL attributes failed (%s); trying the defaults", SDL_GetError());
        // The GL attributes are SDL's global state, read when a window is created, so a second try
        // without this reset would ask for the same thing again.
        SDL_GL_ResetAttributes();
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(windowSize.width), static_cast<int>(windowSize.height), flags);
    }
    if (!window_) logf(kTag, "no window: %s", SDL_GetError());
    return window_ != nullptr;
}

// The renderer may be decided twice: first from the request and the render node alone, then again
// once GL runs and can name what draws. The second answer can still turn to the CPU, so the GL
// window may be given up after it opened.
std::unique_ptr<SdlWindowPlatform> SdlWindowPlatform::open(const std::string& title, Size windowSize,
                                                           const GLContextAttributes& attrs, RendererChoice renderer) {
    // Touches come as finger events; the mouse copies SDL makes of them are skipped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as an SDLK_AC_BACK key event, handled below, instead of
    // leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logf(kTag, "no video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindowPlatform> p(new SdlWindowPlatform());
    const bool renderNode = hasRenderNode();
    RendererDecision decision = decideRenderer(renderer, renderNode, std::nullopt);
    if (decision.gl) {
        applyGLContextAttributes(attrs);
        if (!p->openWindow(title, windowSize, true)) {
            // The destructor quits the subsystems only when window_ is set, so a failed
            // openWindow() has to balance SDL_InitSubSystem itself.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        p->gl_ = SdlRenderer::create(p->window_);
        if (p->gl_) {
            decision = decideRenderer(renderer, renderNode, p->gl_->glRendererName());
        } else if (renderer == RendererChoice::Auto) {
            decision = {false, "the CPU renderer: GL did not start"};
        } else {
            return nullptr;  // the destructor closes the window
        }
        // This window was made for OpenGL, so the CPU path gets a fresh one. The GL renderer goes
        // before the window it draws in, and window_ is cleared so that a failure below cannot
        // destroy it twice.
        if (!decision.gl) {
            p->gl_.reset();
            SDL_DestroyWindow(p->window_);
            p->window_ = nullptr;
        }
    }
    if (!decision.gl) {
        // SDL would otherwise show the surface through a GL texture of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!p->openWindow(title, windowSize, false)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        p->cpu_ = std::make_unique<SurfaceRenderer>(p->window_);
    }
    // A plain pointer to the one renderer that exists; gl_ or cpu_ keeps the ownership.
    p->renderer_ = p->gl_ ? static_cast<Renderer*>(p->gl_.get()) : p->cpu_.get();
    logf(kTag, "drawing with %s", decision.why.c_str());
    p->updateFrameSize();
    return p;
}

// Both renderers use the window, so they go first. A null window_ means open() has already quit
// the subsystems, and quitting again would unbalance SDL's count.
SdlWindowPlatform::~SdlWindowPlatform() {
    gl_.reset();
    cpu_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// In pixels, not window units. Without gl_ it relies on cpu_, so it may be called only once open()
// has made one of them.
Size SdlWindowPlatform::frameSize() const {
    if (gl_) return {static_cast<float>(gl_->outputWidth()), static_cast<float>(gl_->outputHeight())};
    return {static_cast<float>(cpu_->outputWidth()), static_cast<float>(cpu_->outputHeight())};
}

Renderer& SdlWindowPlatform::renderer() { return *renderer_; }

void SdlWindowPlatform::updateFrameSize() {
    if (cpu_) cpu_->attach();  // a new size comes with a new surface
    Director::shared().setFrameSize(frameSize());
}

// Mouse positions come in window units: with a window 800 wide and a frame of 1600 pixels, x = 400
// becomes 400 * 1600 / 800 = 800 before the director maps it to the design. The floor of 1 keeps a
// zero-sized window from dividing by zero.
Vec2 SdlWindowPlatform::windowToDesign(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = frameSize();
    Vec2 px(x * frame.width / static_cast<float>(std::max(1, ww)), y * frame.height / static_cast<float>(std::max(1, wh)));
    return Director::shared().pixelsToDesign(px);
}

void SdlWindowPlatform::toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateFrameSize();
}

// Minimising can bring both a minimised and a focus-lost event; the flag lets only the first one
// through. The touch is cancelled before the background callback runs, and with the touch state
// cleared a late move or lift finds no touch and is ignored.
void SdlWindowPlatform::goBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    // The touch held down ends here: its lift may never reach the window.
    if (mouseDown_ || fingers_.anyDown()) Director::shared().touchCancelled(held_.id, held_.point);
    mouseDown_ = false;
    fingers_ = TouchIds();
    enterBackground();
}

void SdlWindowPlatform::hold(int id, Vec2 point) { held_ = {id, point}; }

void SdlWindowPlatform::goForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    enterForeground();
}

void SdlWindowPlatform::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlWindowPlatform::handleEvent(const SDL_Event& event) {
    Director& director = Director::shared();
    switch (event.type) {
    case SDL_QUIT:
        director.end();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // Sent for resizes by the user and by the program alike, unlike SDL_WINDOWEVENT_RESIZED.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            goBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            goForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            director.end();
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A press is dropped while a finger plays, and mouseDown_ then stays false, so its later
        // motion and release are dropped too.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_ ||
            fingers_.anyDown())
            break;
        mouseDown_ = true;
        hold(0, windowToDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        director.touchBegan(0, held_.point);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        hold(0, windowToDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        director.touchMoved(0, held_.point);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        director.touchEnded(0, windowToDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Size frame = frameSize();
        // Finger positions are fractions of the window, so they scale by the frame alone: 0.5 of
        // 1600 pixels is 800.
        Vec2 point = director.pixelsToDesign({event.tfinger.x * frame.width, event.tfinger.y * frame.height});
        if (event.type == SDL_FINGERDOWN) {
            // One finger or the mouse plays at a time; one put down meanwhile stays out until lifted.
            if (mouseDown_ || fingers_.anyDown()) break;
            if (auto id = fingers_.down(event.tfinger.fingerId)) {
                hold(*id, point);
                director.touchBegan(*id, point);
            }
        } else if (event.type == SDL_FINGERMOTION) {
            // A finger refused at its press was never entered in fingers_, so find() and up()
            // return nothing for it and its whole gesture is skipped.
            if (auto id = fingers_.find(event.tfinger.fingerId)) {
                hold(*id, point);
                director.touchMoved(*id, point);
            }
        } else if (auto id = fingers_.up(event.tfinger.fingerId)) {
            director.touchEnded(*id, point);
        }
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullScreen();
        break;
    case SDL_KEYUP:
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            director.keyReleased(KeyCode::Back);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void SdlWindowPlatform::endFrame(bool drawn) {
    // Without a new frame the back buffer holds nothing worth showing.
    if (drawn) renderer_->present();
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t step = freq / 60;
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero marks the first frame, whose deadline becomes one step from now.
    if (nextFrameTicks_ == 0) nextFrameTicks_ = now;
    // The deadline advances from the previous deadline, not from now, so a sleep that is cut short
    // or runs over does not add up over the frames.
    nextFrameTicks_ += step;
    if (now < nextFrameTicks_) {
        // Whole milliseconds, rounded down: a wait of 16.67 ms sleeps 16. A frame late by up to 6
        // steps (about 100 ms) skips the sleep and keeps its deadline, so the following frames
        // catch up.
        SDL_Delay(static_cast<Uint32>((nextFrameTicks_ - now) * 1000 / freq));
    } else if (now - nextFrameTicks_ > 6 * step) {
        nextFrameTicks_ = now;  // far behind (a stall): start afresh instead of racing
    }
}

bool SdlWindowPlatform::saveScreenshot(const std::string& path) { return saveSceneScreenshot(*renderer_, path); }

}  // namespace engine
