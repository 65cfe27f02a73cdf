#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Timers and per-frame updates, by target (a node, or any object that
// unschedules itself before it dies). Driven once per frame by the director.
//
// A timer with interval i, repeat r and delay d first runs once d seconds
// have passed (or i seconds when d is 0), then every i seconds; it runs
// r + 1 times in all (repeat counts the runs after the first), or forever
// with kRepeatForever. An interval shorter than a frame runs once a frame:
// a timer never runs twice in one frame, and time it falls behind is not
// caught up later. The callback gets the seconds since its previous run (since
// it was scheduled, for the first run).
//
// Each frame runs the per-frame updates first (in the order they were
// scheduled), then the timers (likewise). Whatever is scheduled while a frame
// runs waits for the next frame; whatever is unscheduled, or whose target is
// paused, while a frame runs does not run in it. A paused target keeps its
// timers and their elapsed time.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A key already scheduled for the target is replaced: new callback and
    // timing, counting from now. `paused` applies when the target
    // is new to the scheduler; a known target keeps its paused state.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One update per target; scheduling again replaces the callback.
    void scheduleUpdate(Callback update, const void* target, bool paused);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // Timers and the update of the target; its paused state stays.
    void unscheduleAllForTarget(const void* target);
    // Drops everything known about the target (its destructor calls this).
    void forgetTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    std::size_t timerCount() const;
    void update(float dt);

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;  // empty for an update
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        unsigned repeat = 0;
        unsigned runs = 0;
        double elapsed = 0.0;
        double sinceRun = 0.0;
        bool removed = false;
    };
    struct TargetState {
        bool paused = false;
        std::vector<std::shared_ptr<Timer>> timers;
        std::shared_ptr<Timer> update;
    };

    TargetState& stateFor(const void* target, bool paused);
    const TargetState* find(const void* target) const;
    void run(Timer& timer, float dt);
    void purge();

    std::unordered_map<const void*, TargetState> targets_;
    // Every timer and update in the order it was scheduled, for a stable run order.
    std::vector<std::shared_ptr<Timer>> order_;
    std::vector<std::shared_ptr<Timer>> updates_;
};

}  // namespace engine
