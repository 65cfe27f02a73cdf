#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/events/KeyCode.h"

namespace engine {

class ActionManager;
class EventDispatcher;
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
// Headless the clock is virtual: advance(2.0) runs 120 frames at once.
class Director {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static Director& shared();

    // --- scenes -------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Queued; the old scene exits and the new one enters at step 4.
    void replaceScene(Scene* scene);
    // The old scene fades to `color` over half the time, then the new scene
    // fades in; input is off during the fade.
    void replaceSceneWithFade(Scene* scene, float seconds, Rgb color = Rgb::black());
    Scene* runningScene() const;
    bool isInTransition() const;
    void end();
    bool hasEnded() const;

    // --- animation loop -----------------------------------------------------
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;

    // --- view ---------------------------------------------------------------
    void setFrameSize(Size pixels);
    Size frameSize() const;
    // Fixed-height policy: the design height fills the frame height and the
    // visible width follows the frame's aspect ratio; origin (0, 0).
    void setDesignResolution(Size design);
    Size designResolution() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // Design points (y up) to frame pixels (y down), and back.
    Transform2D designToPixels() const;
    Vec2 pixelsToDesign(Vec2 pixels) const;
    void setContentScaleFactor(float factor);
    float contentScaleFactor() const;
    // Drops cached pictures, animations and file lookups that nothing uses.
    void purgeCachedData();

    // --- frames -------------------------------------------------------------
    void stepFrame();             // one frame of kFrameSeconds
    void advance(double seconds);  // whole frames, rounded to the nearest
    double gameTime() const;
    std::uint64_t frameCount() const;
    Scheduler& scheduler();
    ActionManager& actionManager();
    EventDispatcher& eventDispatcher();
    void setRenderer(Renderer* renderer);  // not owned; null means nothing is drawn
    Renderer* renderer() const;
    Rgba clearColor() const;

    // --- input, in design points; queued and dispatched at step 1 -----------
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
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
