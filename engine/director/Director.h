#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/events/KeyCode.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class RenderQueue;
class Renderer;
class Scene;
class Scheduler;

// Runs the scenes and the frame loop. One frame, always in this order:
//  1. input (touches, keys, lifecycle) is dispatched;
//  2. the scheduler runs timers, per-frame updates and actions for one step;
//  3. main-thread tasks posted by other threads run;
//  4. a pending scene change is applied (never in the middle of a dispatch);
//  5. the running scene is drawn (nothing with the null renderer);
//  6. the autorelease pool is drained.
// Step 2 is game time in fixed steps of kFrameSeconds. Headless the clock is
// virtual: one step a frame, and advance(2.0) runs 120 frames at once. A
// window or a browser calls runFrame() with the wall time since its last
// frame, and steps 1-4 run as many times as the real clock has passed (at
// most FrameClock::kMaxSteps), then one draw.
// Step 2 runs the actions first, then the scheduler's per-frame updates and
// timers; the game time counts the frame before step 2.
class Director {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static Director& shared();
    // The director while it exists, null once it is destroyed at exit (for
    // destructors that run late).
    static Director* existing();

    // --- scenes -------------------------------------------------------------
    // The first scene enters at once (outside a frame; inside one it is
    // queued like replaceScene). With a scene already running it is replaceScene.
    void runWithScene(Scene* scene);
    // Queued; at step 4 the old scene gets onExitStarting, onExit
    // and cleanup, then the new one onEnter and onEnterFinished.
    // A later request before step 4 wins; a request during a fade waits for
    // the fade to finish.
    void replaceScene(Scene* scene);
    // A fade through `color`, starting at step 4 of this frame:
    //  - the old scene gets onExitStarting and keeps running while
    //    a full-screen quad of `color` goes from clear to opaque over
    //    seconds / 2;
    //  - at step 4 of the frame that reaches seconds / 2, the old scene gets
    //    onExit and cleanup and the new one onEnter (it now runs, under the
    //    opaque quad);
    //  - the quad clears over the second half; at step 4 of the frame that
    //    reaches `seconds`, the new scene gets onEnterFinished.
    // Touches in progress are cancelled when the fade starts, and touches and
    // keys are dropped while it lasts. Without a running scene, or with
    // seconds <= 0, it is replaceScene.
    void replaceSceneWithFade(Scene* scene, float seconds, Rgb color = Rgb::black());
    Scene* runningScene() const;
    bool isInTransition() const;
    // The app is to quit: frames stop running; the platform closes the window.
    void end();
    bool hasEnded() const;

    // --- animation loop -----------------------------------------------------
    // In the background the loop is stopped: stepFrame() does nothing at all,
    // so game time, timers, actions and queued input wait for startAnimation().
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;

    // --- view ---------------------------------------------------------------
    void setFrameSize(Size pixels);
    Size frameSize() const;
    // Fixed-height policy: the design height fills the frame height and the
    // visible width follows the frame's aspect ratio; origin (0, 0). A frame
    // narrower than the design shows its whole width, centred between bars.
    void setDesignResolution(Size design);
    Size designResolution() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // The design area the running scene was laid out for: the visible size
    // when it was built (no scene: the visible size now).
    Size stageSize() const;
    // Design points (y up) to frame pixels (y down), and back; a scene laid
    // out for another shape than the frame's is fitted whole and centred.
    Transform2D designToPixels() const;
    Vec2 pixelsToDesign(Vec2 pixels) const;
    void setContentScaleFactor(float factor);
    float contentScaleFactor() const;
    // Drops the cached pictures that nothing uses and the remembered file
    // lookups. Animations stay: the animation cache is the game's to purge.
    void purgeCachedData();

    // --- frames -------------------------------------------------------------
    void stepFrame();             // one frame of kFrameSeconds
    void advance(double seconds);  // whole frames, rounded to the nearest
    // A real-time frame: the game steps that `wallSeconds` of real time makes
    // (with what earlier frames left over), then one draw when any step ran.
    // Returns the steps run (0 while the loop is stopped or not yet due).
    int runFrame(double wallSeconds);
    double gameTime() const;
    // Game steps run so far (headless, one a frame).
    std::uint64_t frameCount() const;
    Scheduler& scheduler();
    ActionManager& actionManager();
    EventDispatcher& eventDispatcher();
    void setRenderer(Renderer* renderer);  // not owned; null means nothing is drawn
    Renderer* renderer() const;
    Rgba clearColor() const;
    // What step 5 draws: the running scene, then the fade's quad, less what
    // opaque quads cover (RenderQueue::hideCovered), a veil over opaque
    // quads drawn as part of them (RenderQueue::foldVeil). Filled
    // whether or not a renderer draws pixels (benchmarks and draw-call counts).
    void buildRenderQueue(RenderQueue& queue);
    // How far the fade's quad covers the screen now: 0 clear .. 1 opaque.
    double fadeCover() const;

    // --- pictures -----------------------------------------------------------
    // Calls `ready` once every picture on its way from the texture cache's
    // worker is in the cache and, with a renderer that draws, uploaded: behind
    // a loading screen, so the next scene's first frames upload nothing.
    // Headless the loads are finished at once (the same frames whatever the
    // worker's speed) and `ready` runs before this returns; otherwise at step
    // 3 of the first frame that finds them ready.
    void whenPicturesReady(std::function<void()> ready);
    // A frame after a scene comes on, the texture cache drops the pictures
    // nobody shows that nothing asked for since the scene it replaced came
    // on (what that scene preloaded for this one, or for later, stays).
    // At the end of a frame in which the cache let a MiB or more of pictures
    // go, the freed memory is handed back to the system on a thread of its
    // own (see MemoryTrim). The passes so far, once the one asked for is done:
    std::size_t memoryTrimPasses();
    //
    // What a renderer uploads of the waiting pictures in one frame, after the
    // draw: a map's pictures take a few dozen frames instead of one long one.
    // They go in pieces, and no piece starts that would likely take the
    // frame's uploads past kUploadSecondsPerFrame (UploadBudget): where the
    // GPU is busy (a browser's, sharing it with the page) they take more
    // frames rather than longer ones.
    static constexpr std::size_t kUploadBytesPerFrame = 4u << 20;
    static constexpr std::size_t kUploadPieceBytes = 1u << 20;
    static constexpr double kUploadSecondsPerFrame = 0.006;
    // How far the texture cache's worker may decode ahead of those uploads.
    static constexpr std::size_t kDecodeAheadBytes = 24u << 20;

    // --- input, in design points; queued and dispatched at step 1 -----------
    // A touch that begins outside a scene fitted into a frame of another
    // shape (on a bar) is dropped, with its moves and its end.
    void touchBegan(int id, Vec2 point);
    void touchMoved(int id, Vec2 point);
    void touchEnded(int id, Vec2 point);
    void touchCancelled(int id, Vec2 point);
    void keyReleased(KeyCode key);

    // Back to a fresh director: no scene, no timers, actions or listeners.
    void reset();

private:
    Director();
    ~Director();
    void applySceneChange();
    // This frame's share of the waiting pictures, timed on the steady clock.
    void uploadPieces(Renderer& renderer);
    void enterScene(Scene* scene);
    // Steps 1-4 `steps` times, then 5 and 6 once.
    void runSteps(int steps);
    bool picturesReady() const;
    void addFadeQuad(RenderQueue& queue) const;
    void addBars(RenderQueue& queue) const;
    // The stage covers the frame edge to edge: no bars, no fitting.
    bool fillsFrame() const;
    bool onBar(int id, Vec2 point, bool starts, bool ends);
    // The nearest point of the stage: a touch never leaves what the scene shows.
    Vec2 onStage(Vec2 point) const;
    void runWhenPicturesReady();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
