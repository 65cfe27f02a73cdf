/*
 * Calls back timers and per-frame updates, filed by a target pointer that serves as a map key and
 * is not dereferenced here. A Timer is shared between its target's state, where it is looked up,
 * and order_ or updates_, which fix the order of calls. Cancelling one marks it removed and takes
 * it out of the target's state at once, while its list entry stays until purge() at the end of
 * update(). As update() walks copies of the lists, callbacks can schedule and cancel meanwhile,
 * and the removed mark stops a cancelled timer still in a copy.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame steps are floats; a timer due within this much counts as due.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

// The paused argument counts only for a new target; a known one keeps its flag, so scheduling more
// on it neither pauses nor resumes it.
Scheduler::TargetState& Scheduler::stateFor(const void* target, bool paused) {
    auto [it, added] = targets_.try_emplace(target);
    if (added) it->second.paused = paused;
    return it->second;
}

const Scheduler::TargetState* Scheduler::find(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!callback || !target || key.empty()) return;
    TargetState& state = stateFor(target, paused);
    for (auto& timer : state.timers) {
        // A key names one timer per target: the old one goes with its elapsed time, and its
        // successor joins the end of order_.
        if (timer->key == key) timer->removed = true;
    }
    std::erase_if(state.timers, [](const auto& t) { return t->removed; });
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    state.timers.push_back(timer);
    order_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& timer : it->second.timers) {
        if (timer->key == key) timer->removed = true;
    }
    std::erase_if(it->second.timers, [](const auto& t) { return t->removed; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetState* state = find(target);
    if (!state) return false;
    return std::any_of(state->timers.begin(), state->timers.end(),
                       [&](const auto& t) { return t->key == key && !t->removed; });
}

void Scheduler::scheduleUpdate(Callback update, const void* target, bool paused) {
    if (!update || !target) return;
    TargetState& state = stateFor(target, paused);
    if (state.update) state.update->removed = true;
    state.update = std::make_shared<Timer>();
    state.update->target = target;
    state.update->callback = std::move(update);
    state.update->repeat = kRepeatForever;
    updates_.push_back(state.update);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.update) return;
    it->second.update->removed = true;
    it->second.update.reset();
}

bool Scheduler::hasUpdate(const void* target) const {
    const TargetState* state = find(target);
    return state && state->update;
}

// The target's entry stays, and with it the paused flag; forgetTarget() drops both.
void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& timer : it->second.timers) timer->removed = true;
    it->second.timers.clear();
    if (it->second.update) it->second.update->removed = true;
    it->second.update.reset();
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    targets_.erase(target);
}

void Scheduler::unscheduleAll() {
    // Marked before the lists are cleared, because update() may be walking a copy that still holds
    // these timers.
    for (auto& timer : order_) timer->removed = true;
    for (auto& timer : updates_) timer->removed = true;
    targets_.clear();
    order_.clear();
    updates_.clear();
}

void Scheduler::pauseTarget(const void* target) {
    // An unknown target gets an entry here, so what is scheduled on it later starts paused
    // whatever its own argument says.
    if (target) stateFor(target, true).paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetState* state = find(target);
    return state && state->paused;
}

std::size_t Scheduler::timerCount() const {
    std::size_t count = 0;
    // Timers cancelled since the last purge() are still in order_ and must not count.
    for (const auto& timer : order_) count += timer->removed ? 0 : 1;
    return count;
}

void Scheduler::run(Timer& timer, float dt) {
    if (timer.removed || isTargetPaused(timer.target)) return;
    timer.elapsed += dt;
    timer.sinceRun += dt;
    // The delay replaces the interval for the first run only: with delay 2 and interval 0.5 the
    // runs fall due at 2, 2.5 and 3 seconds. A paused timer returned above, so it gathers no time.
    const double due = (timer.runs == 0 && timer.delay > 0.0) ? timer.delay : timer.interval;
    if (timer.elapsed + kDueEpsilon < due) return;
    // Keep the remainder so a slow timer keeps its rate; drop what a fast one fell behind.
    timer.elapsed -= due;
    // With interval 0.1, 0.11 elapsed leaves 0.01 for the next run, but 0.25 leaves 0.15, a whole
    // interval, and is reset to 0: at most one run per call, with no burst to catch up. Interval 0
    // runs every frame.
    if (timer.elapsed + kDueEpsilon >= timer.interval) timer.elapsed = 0.0;
    // The callback gets the whole time since its last run, including any part dropped above.
    const auto sinceRun = static_cast<float>(timer.sinceRun);
    timer.sinceRun = 0.0;
    ++timer.runs;
    // The repeat count excludes the first run: repeat 2 makes three runs, repeat 0 one.
    const bool last = timer.repeat != kRepeatForever && timer.runs > timer.repeat;
    if (last) {
        // Gone before its last run, so the callback may schedule the key anew.
        unschedule(timer.key, timer.target);
    }
    // The snapshot in update() keeps the timer, and so the callback, alive.
    timer.callback(sinceRun);
}

void Scheduler::update(float dt) {
    // Snapshots: what is scheduled meanwhile waits for the next frame.
    std::vector<std::shared_ptr<Timer>> updates = updates_;
    for (auto& u : updates) {
        // Checked at the moment of the call, since an earlier callback in this loop may have
        // cancelled or paused this target.
        if (u->removed || isTargetPaused(u->target)) continue;
        u->callback(dt);
    }
    // Copied after the per-frame updates, so a timer that one of them schedules already gets this
    // dt, while one scheduled by a timer's callback waits for the next call.
    std::vector<std::shared_ptr<Timer>> timers = order_;
    for (auto& t : timers) run(*t, dt);
    purge();
}

void Scheduler::purge() {
    std::erase_if(order_, [](const auto& t) { return t->removed; });
    std::erase_if(updates_, [](const auto& t) { return t->removed; });
}

}  // namespace engine
