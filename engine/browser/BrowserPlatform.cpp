#include "engine/browser/BrowserPlatform.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <malloc.h>

#include "engine/automation/ScriptCommand.h"
#include "engine/browser/HeapPeak.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/SceneSnapshot.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/resources/PictureDecoder.h"
#include "engine/resources/TextureCache.h"

// web/library.js: brings in the JavaScript SDL's sound code calls.
extern "C" void vovava_library_deps();

namespace engine {

namespace {
constexpr const char* kTag = "browser";
BrowserPlatform* g_current = nullptr;

void runOneFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if ((*frame)()) return;
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.vovavaEnded) Module.vovavaEnded(); });
}

void answerPage(bool ok, const std::string& text) {
    EM_ASM({ if (Module.vovavaAnswer) Module.vovavaAnswer($0 !== 0, UTF8ToString($1)); }, ok ? 1 : 0,
           text.c_str());
}
}  // namespace

std::unique_ptr<Platform> openWindowPlatform(const std::string& title, Size windowSize,
                                             const GLContextAttributes& attrs, RendererChoice) {
    return BrowserPlatform::open(title, windowSize, attrs);
}

BrowserPlatform* BrowserPlatform::current() { return g_current; }

std::unique_ptr<BrowserPlatform> BrowserPlatform::open(const std::string&, Size,
                                                       const GLContextAttributes& attrs) {
    // Pointer events come from the page's script; SDL's own mouse and touch
    // copies of them are drained and dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keys stay with the page (Escape is read there) instead of SDL taking every one.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    vovava_library_deps();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logf(kTag, "no video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<BrowserPlatform> p(new BrowserPlatform());
    // An opaque canvas with no depth or stencil (nothing draws with them): the
    // page composites it as a plain picture, which a software GL does much faster.
    GLContextAttributes canvas = attrs;
    canvas.alphaBits = 0;
    canvas.depthBits = 0;
    canvas.stencilBits = 0;
    applyGLContextAttributes(canvas);
    // The canvas is as large as the page shows it; SDL follows later resizes.
    const int cssW = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.clientWidth)); });
    const int cssH = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.clientHeight)); });
    // SDL gives its window's title to the page: the page keeps its own.
    char* pageTitle = reinterpret_cast<char*>(EM_ASM_INT({
        const n = lengthBytesUTF8(document.title) + 1;
        const p = _malloc(n);
        stringToUTF8(document.title, p, n);
        return p;
    }));
    p->window_ = SDL_CreateWindow(pageTitle ? pageTitle : "", 0, 0, cssW, cssH,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::free(pageTitle);
    if (!p->window_) {
        logf(kTag, "no WebGL canvas: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    p->renderer_ = SdlRenderer::create(p->window_);
    if (!p->renderer_) return nullptr;
    g_current = p.get();
    Director::shared().setFrameSize(p->frameSize());
    return p;
}

BrowserPlatform::~BrowserPlatform() {
    if (g_current == this) g_current = nullptr;
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

Size BrowserPlatform::frameSize() const {
    return {static_cast<float>(renderer_->outputWidth()), static_cast<float>(renderer_->outputHeight())};
}

Renderer& BrowserPlatform::renderer() { return *renderer_; }

void BrowserPlatform::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Director::shared().setFrameSize(frameSize());
        }
    }
}

void BrowserPlatform::endFrame(bool drawn) {
    // The page's frame clock paces the frames: nothing to wait for here.
    if (drawn) renderer_->present();
    heapPeak().check();
    answerCommand();
}

bool BrowserPlatform::saveScreenshot(const std::string& path) { return saveSceneScreenshot(*renderer_, path); }

void BrowserPlatform::runLoop(const std::function<bool()>& frame) {
    frame_ = frame;
    EM_ASM({ Module.vovavaRunning = true; });
    // 0: at the page's own rate; true: this call does not come back, so what
    // the caller holds on its stack stays as it is.
    emscripten_set_main_loop_arg(runOneFrame, &frame_, 0, true);
}

void BrowserPlatform::attachCommands(ScriptRunner& runner) {
    runner.setOutput(commandOutput_);
    commands_ = &runner;
}

Vec2 BrowserPlatform::canvasToDesign(float x, float y) const { return Director::shared().pixelsToDesign({x, y}); }

bool BrowserPlatform::isActive(PointerKind kind, int pointerId) const {
    return active_ && active_->kind == kind && active_->pointerId == pointerId;
}

void BrowserPlatform::pointerDown(PointerKind kind, int pointerId, float x, float y) {
    // One finger plays at a time: whatever comes down while it is down is ignored.
    if (active_) return;
    active_ = ActivePointer{kind, pointerId, canvasToDesign(x, y)};
    Director::shared().touchBegan(touchId(kind), active_->point);
}

void BrowserPlatform::pointerMove(PointerKind kind, int pointerId, float x, float y) {
    if (!isActive(kind, pointerId)) return;
    active_->point = canvasToDesign(x, y);
    Director::shared().touchMoved(touchId(kind), active_->point);
}

void BrowserPlatform::pointerUp(PointerKind kind, int pointerId, float x, float y, bool cancelled) {
    if (!isActive(kind, pointerId)) return;
    active_.reset();
    Director& director = Director::shared();
    if (cancelled) {
        director.touchCancelled(touchId(kind), canvasToDesign(x, y));
    } else {
        director.touchEnded(touchId(kind), canvasToDesign(x, y));
    }
}

void BrowserPlatform::backKey() { Director::shared().keyReleased(KeyCode::Back); }

void BrowserPlatform::visibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Straight away: a hidden page gets no more frames to do it in.
    if (hidden) {
        // The pointer down ends here: its lift may never come, and it would
        // hold every later one out.
        if (active_) Director::shared().touchCancelled(touchId(active_->kind), active_->point);
        active_.reset();
        enterBackground();
    } else {
        enterForeground();
    }
}

void BrowserPlatform::command(const std::string& line) {
    // A wrong line is the caller's mistake: it is refused here and never
    // reaches the runner, which would stop the game.
    ScriptLine parsed = parseScriptLine(line, 1);
    if (!commands_) {
        answerPage(false, "the page takes no commands in this run");
        return;
    }
    if (!parsed.ok()) {
        answerPage(false, parsed.error);
        return;
    }
    if (!parsed.command) {
        answerPage(true, "");
        return;
    }
    commands_->feed(line);
    ++commandsPending_;
}

std::size_t BrowserPlatform::textureBytes() const { return renderer_->textureBytes(); }
std::size_t BrowserPlatform::peakTextureBytes() const { return renderer_->peakTextureBytes(); }
void BrowserPlatform::resetPeakTextureBytes() { renderer_->resetPeakTextureBytes(); }

void BrowserPlatform::answerCommand() {
    if (commandsPending_ == 0 || !commands_ || !commands_->isIdle()) return;
    commandsPending_ = 0;
    std::string text = commandOutput_.str();
    commandOutput_.str({});
    while (!text.empty() && text.back() == '\n') text.pop_back();
    answerPage(true, text);
}

}  // namespace engine

// What the page's script calls (web/vovava.js).
extern "C" {
using engine::BrowserPlatform;

EMSCRIPTEN_KEEPALIVE void vovava_pointer(int phase, int finger, int pointerId, float x, float y) {
    BrowserPlatform* p = BrowserPlatform::current();
    if (!p) return;
    auto kind = finger ? BrowserPlatform::PointerKind::Finger : BrowserPlatform::PointerKind::Mouse;
    switch (phase) {
    case 0: p->pointerDown(kind, pointerId, x, y); break;
    case 1: p->pointerMove(kind, pointerId, x, y); break;
    case 2: p->pointerUp(kind, pointerId, x, y, false); break;
    default: p->pointerUp(kind, pointerId, x, y, true); break;
    }
}

EMSCRIPTEN_KEEPALIVE void vovava_back() {
    if (BrowserPlatform* p = BrowserPlatform::current()) p->backKey();
}

EMSCRIPTEN_KEEPALIVE void vovava_visibility(int hidden) {
    if (BrowserPlatform* p = BrowserPlatform::current()) p->visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void vovava_command(const char* line) {
    if (BrowserPlatform* p = BrowserPlatform::current()) p->command(line ? line : "");
}

// For bench/web/page-report.mjs. what: 0 the pictures' WebGL bytes now, 1 the
// most since the last reset (2 resets it), 3 the heap's bytes in use (small
// blocks and the big ones malloc maps apart), 4 the most the heap ever held,
// 5 the pictures' bytes in the heap not yet uploaded (coming in from the
// page's decoder, being cut, waiting for upload).
EMSCRIPTEN_KEEPALIVE double vovava_memory(int what) {
    BrowserPlatform* p = BrowserPlatform::current();
    switch (what) {
    case 0: return p ? static_cast<double>(p->textureBytes()) : 0.0;
    case 1: return p ? static_cast<double>(p->peakTextureBytes()) : 0.0;
    case 2:
        if (p) p->resetPeakTextureBytes();
        return 0.0;
    case 3: {
        const struct mallinfo m = mallinfo();
        return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
    }
    case 5:
        return static_cast<double>(engine::TextureCache::shared().heldPixelBytes() +
                                   engine::PictureDecoder::shared().receivingBytes());
    default: return static_cast<double>(mallinfo().usmblks);
    }
}
}
