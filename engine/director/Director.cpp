#include "engine/director/Director.h"
#include "engine/director/MemoryTrim.h"
#include "engine/director/PeakLog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/FrameClock.h"
#include "engine/director/UploadBudget.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* g_director = nullptr;

// Float frame steps never sum exactly to a fade's half.
constexpr double kTimeEpsilon = 1e-6;

struct InputEvent {
    enum class Kind { Began, Moved, Ended, Cancelled, KeyReleased } kind;
    int id = 0;
    Vec2 point;
    KeyCode key = KeyCode::Unknown;
};
}  // namespace

struct Director::State {
    // Declared first so they go last: scenes and actions still reach them on the way out.
    Scheduler scheduler;
    EventDispatcher dispatcher;
    ActionManager actions;

    RefPtr<Scene> running;
    RefPtr<Scene> pending;
    bool pendingFade = false;
    float pendingFadeSeconds = 0.0f;
    Rgb pendingFadeColor;

    struct Fade {
        bool active = false;
        RefPtr<Scene> incoming;
        double elapsed = 0.0;
        double duration = 0.0;
        Rgb color;
        bool swapped = false;
    } fade;

    bool ended = false;
    bool animating = true;
    bool inFrame = false;
    Size frame{2048, 1536};
    Size design{2048, 1536};
    float contentScale = 1.0f;
    double time = 0.0;
    std::uint64_t frames = 0;
    Renderer* renderer = nullptr;
    std::vector<InputEvent> input;
    // Touches that began on a bar beside a fitted scene: dropped to their end.
    std::vector<int> barTouches;
    std::vector<InputEvent> dispatching;  // kept: its storage serves every frame
    FrameClock clock;
    MemoryTrim memoryTrim;
    std::uint64_t bytesLetGoAtTrim = 0;  // the texture cache's, at the last trim asked for
    std::unique_ptr<PeakLog> peakLog;  // only when VOVAVA_PEAK_LOG names a file
    std::vector<std::function<void()>> whenPicturesReady;
    // One queue for every frame: it keeps its storage, so a frame writes into
    // memory that is already there instead of growing fresh vectors.
    RenderQueue queue;
    bool destroying = false;
    // The texture cache's request count when the running scene entered.
    std::uint64_t enteredAtRequest = 0;
    std::uint64_t scenesEntered = 0;
};

Director& Director::shared() {
    static Director director;
    return director;
}

Director* Director::existing() { return g_director; }

Director::Director() : state_(std::make_unique<State>()) {
    g_director = this;
    keepBigBlocksOffTheHeap();
    if (const char* path = std::getenv("VOVAVA_PEAK_LOG"); path && *path)
        state_->peakLog = std::make_unique<PeakLog>(path);
}

Director::~Director() {
    // The caches may be gone already at exit: the scale is not pushed to them then.
    state_->destroying = true;
    reset();
    g_director = nullptr;
}

// --- scenes ------------------------------------------------------------------

void Director::enterScene(Scene* scene) {
    State& s = *state_;
    // Pictures last asked for before the leaving scene came on, and shown by
    // nobody, go a frame later, once the leaving scene is gone; what was
    // asked for since (this scene's preload, pictures it shows only later) stays.
    const std::uint64_t before = s.enteredAtRequest;
    s.enteredAtRequest = TextureCache::shared().requestCount();
    if (s.scenesEntered++ > 0)
        TaskQueue::main().post([before, &s] {
            TextureCache::shared().removeUnusedAskedBefore(before);
            // Much of a scene's freed pictures sit in the texture cache
            // worker's own heap, which would otherwise keep them from the game.
            s.memoryTrim.request();
        });
    scene->onEnter();
}

namespace {
void leaveScene(Scene* scene) {
    scene->onExit();
    scene->cleanup();
}
}  // namespace

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    State& s = *state_;
    if (s.running || s.fade.active || s.inFrame) {
        replaceScene(scene);
        return;
    }
    s.running = scene;
    s.dispatcher.setSceneRoot(scene);
    enterScene(scene);
    scene->onEnterFinished();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    state_->pending = scene;
    state_->pendingFade = false;
}

void Director::replaceSceneWithFade(Scene* scene, float seconds, Rgb color) {
    if (!scene) return;
    state_->pending = scene;
    state_->pendingFade = seconds > 0.0f;
    state_->pendingFadeSeconds = seconds;
    state_->pendingFadeColor = color;
}

Scene* Director::runningScene() const { return state_->running.get(); }

bool Director::isInTransition() const { return state_->fade.active; }

void Director::end() { state_->ended = true; }

bool Director::hasEnded() const { return state_->ended; }

// --- animation loop ----------------------------------------------------------

void Director::stopAnimation() { state_->animating = false; }
void Director::startAnimation() {
    // The time spent stopped is not game time.
    if (!state_->animating) state_->clock.reset();
    state_->animating = true;
}
bool Director::isAnimating() const { return state_->animating; }

// --- view --------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) state_->frame = pixels;
}
Size Director::frameSize() const { return state_->frame; }

void Director::setDesignResolution(Size design) {
    if (design.width > 0 && design.height > 0) state_->design = design;
}
Size Director::designResolution() const { return state_->design; }

Size Director::visibleSize() const {
    const State& s = *state_;
    const float scale = s.frame.height / s.design.height;
    // Narrower than the design (a screen held upright): its whole width, between bars.
    return {std::max(s.frame.width / scale, s.design.width), s.design.height};
}

bool Director::fillsFrame() const {
    const State& s = *state_;
    return stageSize() == visibleSize() && s.frame.width * s.design.height >= s.design.width * s.frame.height;
}

Vec2 Director::visibleOrigin() const { return {0, 0}; }

// A scene keeps the visible size it was built for. When the window changes
// shape under it (full screen, a resize) it is drawn whole and centred, with
// bars, until the next scene is built for the new shape: no corner button
// slides off the window, and no strip of it is left unpainted.
Size Director::stageSize() const {
    const State& s = *state_;
    const Size visible = visibleSize();
    if (!s.running) return visible;
    const Size laid = s.running->contentSize();
    if (laid.width <= 0 || laid.height <= 0) return visible;
    if (std::abs(laid.width - visible.width) < 0.01f && std::abs(laid.height - visible.height) < 0.01f) return visible;
    return laid;
}

Transform2D Director::designToPixels() const {
    const State& s = *state_;
    const Size stage = stageSize();
    if (fillsFrame()) {
        const float scale = s.frame.height / s.design.height;
        return {scale, 0, 0, -scale, 0, s.design.height * scale};
    }
    const float scale = std::min(s.frame.width / stage.width, s.frame.height / stage.height);
    const float left = (s.frame.width - stage.width * scale) / 2;
    const float top = (s.frame.height - stage.height * scale) / 2;
    return {scale, 0, 0, -scale, left, top + stage.height * scale};
}

Vec2 Director::pixelsToDesign(Vec2 pixels) const { return designToPixels().inverse().apply(pixels); }

void Director::setContentScaleFactor(float factor) {
    if (factor <= 0.0f) return;
    state_->contentScale = factor;
    // Pictures and text are made at the scale the director shows them at.
    TextureCache::shared().setContentScale(factor);
    FontCache::shared().setContentScale(factor);
}
float Director::contentScaleFactor() const { return state_->contentScale; }

void Director::purgeCachedData() {
    TextureCache::shared().removeUnused();
    FileUtils::shared().purgeLookupCache();
}

// --- frames ------------------------------------------------------------------

double Director::gameTime() const { return state_->time; }
std::uint64_t Director::frameCount() const { return state_->frames; }
Scheduler& Director::scheduler() { return state_->scheduler; }
ActionManager& Director::actionManager() { return state_->actions; }
EventDispatcher& Director::eventDispatcher() { return state_->dispatcher; }
void Director::setRenderer(Renderer* renderer) {
    state_->renderer = renderer;
    // Pictures wait for a drawing renderer's uploads; with none they would wait for ever.
    if (!state_->destroying)
        TextureCache::shared().setDecodeAhead(renderer && renderer->drawsPixels() ? kDecodeAheadBytes : 0);
}
Renderer* Director::renderer() const { return state_->renderer; }
Rgba Director::clearColor() const { return {0, 0, 0, 255}; }

void Director::advance(double seconds) {
    const long long frames = std::llround(seconds / kFrameSeconds);
    for (long long i = 0; i < frames; ++i) stepFrame();
}

void Director::stepFrame() { runSteps(1); }

int Director::runFrame(double wallSeconds) {
    State& s = *state_;
    if (s.ended || !s.animating || s.inFrame) {
        s.clock.reset();
        return 0;
    }
    const int steps = s.clock.stepsFor(wallSeconds);
    runSteps(steps);
    return steps;
}

void Director::runSteps(int steps) {
    State& s = *state_;
    if (s.ended || !s.animating || s.inFrame || steps <= 0) return;
    s.inFrame = true;
    const auto dt = static_cast<float>(kFrameSeconds);

    for (int step = 0; step < steps && !s.ended; ++step) {
        // 1. input
        s.dispatching.clear();
        s.dispatching.swap(s.input);
        for (const InputEvent& e : s.dispatching) {
            if (s.fade.active) continue;
            switch (e.kind) {
                case InputEvent::Kind::Began: s.dispatcher.touchBegan(e.id, e.point); break;
                case InputEvent::Kind::Moved: s.dispatcher.touchMoved(e.id, e.point); break;
                case InputEvent::Kind::Ended: s.dispatcher.touchEnded(e.id, e.point); break;
                case InputEvent::Kind::Cancelled: s.dispatcher.touchCancelled(e.id, e.point); break;
                case InputEvent::Kind::KeyReleased: s.dispatcher.dispatchKeyReleased(e.key); break;
            }
        }

        // 2. time
        s.time += kFrameSeconds;
        s.actions.update(dt);
        s.scheduler.update(dt);
        if (s.fade.active) s.fade.elapsed += kFrameSeconds;

        // 3. work other threads posted
        TaskQueue::main().runPending();
        runWhenPicturesReady();

        // 4. scene change
        applySceneChange();
        ++s.frames;
    }

    // 5. draw
    if (s.renderer && s.renderer->drawsPixels()) {
        s.queue.clear();
        buildRenderQueue(s.queue);
        s.renderer->render(s.queue, designToPixels(), clearColor());
        uploadPieces(*s.renderer);
        TextureCache::shared().refreshBacklog();
    }

    s.inFrame = false;
    if (s.peakLog) s.peakLog->frame(s.running.get(), s.time);

    // 6. autoreleased objects nobody kept
    AutoreleasePool::shared().drain();

    // 7. Pictures let go this frame (a scene leaving behind its loading
    // screen, an animal's old action) are handed back to the system now,
    // before the next scene's decode: kept, they stood under its pictures at
    // the game's highest memory.
    const std::uint64_t letGo = TextureCache::shared().bytesLetGo();
    if (letGo >= s.bytesLetGoAtTrim + kBigBlockBytes) {
        s.bytesLetGoAtTrim = letGo;
        s.memoryTrim.request();
    }
}

void Director::uploadPieces(Renderer& renderer) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [start = Clock::now()] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    UploadBudget budget(kUploadBytesPerFrame, kUploadPieceBytes, kUploadSecondsPerFrame, 0.0);
    while (const std::size_t piece = budget.nextPiece(seconds())) {
        const std::size_t sent = renderer.uploadWaiting(piece);
        budget.spent(sent, seconds());
    }
}

void Director::applySceneChange() {
    State& s = *state_;
    if (s.fade.active) {
        if (!s.fade.swapped && s.fade.elapsed + kTimeEpsilon >= s.fade.duration / 2) {
            RefPtr<Scene> old = s.running;
            if (old) leaveScene(old.get());
            s.running = s.fade.incoming;
            s.dispatcher.setSceneRoot(s.running.get());
            enterScene(s.running.get());
            s.fade.swapped = true;
        }
        if (s.fade.swapped && s.fade.elapsed + kTimeEpsilon >= s.fade.duration) {
            s.fade.active = false;
            s.fade.incoming = nullptr;
            if (s.running) s.running->onEnterFinished();
        }
        if (s.fade.active) return;
    }
    if (!s.pending) return;
    RefPtr<Scene> next = std::move(s.pending);
    s.pending = nullptr;
    if (next == s.running.get()) return;
    if (s.pendingFade && s.running) {
        s.fade = {};
        s.fade.active = true;
        s.fade.incoming = next;
        s.fade.duration = s.pendingFadeSeconds;
        s.fade.color = s.pendingFadeColor;
        s.dispatcher.cancelAllTouches();
        s.running->onExitStarting();
        return;
    }
    RefPtr<Scene> old = s.running;
    if (old) {
        old->onExitStarting();
        leaveScene(old.get());
    }
    s.running = next;
    s.dispatcher.setSceneRoot(next.get());
    enterScene(next.get());
    next->onEnterFinished();
}

void Director::buildRenderQueue(RenderQueue& queue) {
    State& s = *state_;
    queue.setView({visibleOrigin(), stageSize()});
    if (s.running) s.running->visit(queue, Transform2D::identity(), 255);
    if (s.fade.active && s.fade.duration > 0.0) addFadeQuad(queue);
    queue.foldVeil();
    addBars(queue);
    queue.hideCovered();
}

// Beside a scene fitted into a frame of another shape: bars of the clear
// colour over whatever of it reaches past its own area.
void Director::addBars(RenderQueue& queue) const {
    if (fillsFrame()) return;
    const Size stage = stageSize();
    const State& s = *state_;
    const Vec2 a = pixelsToDesign({0, s.frame.height});
    const Vec2 b = pixelsToDesign({s.frame.width, 0});
    const Rgba colour = clearColor();
    auto bar = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        const RenderVertex corners[4] = {{{x0, y0}, colour, 0, 1},
                                         {{x1, y0}, colour, 1, 1},
                                         {{x0, y1}, colour, 0, 0},
                                         {{x1, y1}, colour, 1, 0}};
        queue.addQuad(nullptr, corners);
    };
    bar(a.x, a.y, 0, b.y);                      // left
    bar(stage.width, a.y, b.x, b.y);            // right
    bar(0, a.y, stage.width, 0);                // below
    bar(0, stage.height, stage.width, b.y);     // above
}

void Director::addFadeQuad(RenderQueue& queue) const {
    const State& s = *state_;
    const Rgba tint(s.fade.color, static_cast<std::uint8_t>(std::lround(fadeCover() * 255)));
    const Vec2 o = visibleOrigin();
    const Size v = stageSize();
    const RenderVertex corners[4] = {{{o.x, o.y}, tint, 0, 1},
                                     {{o.x + v.width, o.y}, tint, 1, 1},
                                     {{o.x, o.y + v.height}, tint, 0, 0},
                                     {{o.x + v.width, o.y + v.height}, tint, 1, 0}};
    queue.addQuad(nullptr, corners);
}

double Director::fadeCover() const {
    const State& s = *state_;
    if (!s.fade.active || s.fade.duration <= 0.0) return 0.0;
    const double half = s.fade.duration / 2;
    const double cover = s.fade.swapped ? 1.0 - (s.fade.elapsed - half) / half : s.fade.elapsed / half;
    return std::clamp(cover, 0.0, 1.0);
}

// --- pictures ----------------------------------------------------------------

void Director::whenPicturesReady(std::function<void()> ready) {
    if (!ready) return;
    State& s = *state_;
    if (!s.renderer || !s.renderer->drawsPixels()) {
        TextureCache::shared().finishLoads();
        ready();
        return;
    }
    s.whenPicturesReady.push_back(std::move(ready));
}

std::size_t Director::memoryTrimPasses() { return state_->memoryTrim.waitIdle(); }

bool Director::picturesReady() const {
    TextureCache& cache = TextureCache::shared();
    return cache.loadsInFlight() == 0 && !cache.nextWaitingUpload();
}

void Director::runWhenPicturesReady() {
    State& s = *state_;
    if (s.whenPicturesReady.empty() || !picturesReady()) return;
    std::vector<std::function<void()>> ready;
    ready.swap(s.whenPicturesReady);
    for (auto& callback : ready) callback();
    // The decodes' buffers are free now: handed back off the main thread, a
    // frame later, away from the frame that builds the scene.
    TaskQueue::main().post([&s] { s.memoryTrim.request(); });
}

// --- input -------------------------------------------------------------------

// Under a bar beside a fitted scene lies what it keeps out of sight (a map
// scrolled past the edge): a touch that starts there reaches nothing.
bool Director::onBar(int id, Vec2 point, bool starts, bool ends) {
    State& s = *state_;
    auto known = std::find(s.barTouches.begin(), s.barTouches.end(), id);
    if (starts) {
        if (known != s.barTouches.end()) s.barTouches.erase(known);
        if (fillsFrame()) return false;
        const Size stage = stageSize();
        if (point.x >= 0 && point.y >= 0 && point.x <= stage.width && point.y <= stage.height) return false;
        s.barTouches.push_back(id);
        return true;
    }
    if (known == s.barTouches.end()) return false;
    if (ends) s.barTouches.erase(known);
    return true;
}

// A finger stays on the screen; the mouse held down past the window's edge, or
// a finger out over a bar, is taken to the stage's edge.
Vec2 Director::onStage(Vec2 point) const {
    const Size stage = stageSize();
    return {std::clamp(point.x, 0.0f, stage.width), std::clamp(point.y, 0.0f, stage.height)};
}

void Director::touchBegan(int id, Vec2 point) {
    if (!onBar(id, point, true, false)) state_->input.push_back({InputEvent::Kind::Began, id, onStage(point)});
}
void Director::touchMoved(int id, Vec2 point) {
    if (!onBar(id, point, false, false)) state_->input.push_back({InputEvent::Kind::Moved, id, onStage(point)});
}
void Director::touchEnded(int id, Vec2 point) {
    if (!onBar(id, point, false, true)) state_->input.push_back({InputEvent::Kind::Ended, id, onStage(point)});
}
void Director::touchCancelled(int id, Vec2 point) {
    if (!onBar(id, point, false, true)) state_->input.push_back({InputEvent::Kind::Cancelled, id, onStage(point)});
}
void Director::keyReleased(KeyCode key) {
    state_->input.push_back({InputEvent::Kind::KeyReleased, 0, {}, key});
}

void Director::reset() {
    State& s = *state_;
    RefPtr<Scene> old = s.running;
    RefPtr<Scene> incoming = s.fade.incoming;
    s.running = nullptr;
    s.pending = nullptr;
    s.fade = {};
    s.dispatcher.setSceneRoot(nullptr);
    if (old && old->isRunning()) leaveScene(old.get());
    if (incoming && incoming->isRunning()) leaveScene(incoming.get());
    old = nullptr;
    incoming = nullptr;
    s.actions.removeAll();
    s.scheduler.unscheduleAll();
    s.dispatcher.removeAll();
    s.input.clear();
    s.barTouches.clear();
    s.clock.reset();
    s.queue.clear();
    s.whenPicturesReady.clear();
    s.pendingFade = false;
    s.ended = false;
    s.animating = true;
    s.inFrame = false;
    s.frame = {2048, 1536};
    s.design = {2048, 1536};
    s.time = 0.0;
    s.frames = 0;
    s.enteredAtRequest = 0;
    s.scenesEntered = 0;
    setRenderer(nullptr);
    if (s.destroying)
        s.contentScale = 1.0f;
    else
        setContentScaleFactor(1.0f);
}

}  // namespace engine
