#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its parts one after the other; lasts the sum of their durations. Time
// left over when a part ends mid-frame goes to the next part, and every part
// whose time has come in a frame runs in that frame, in order: instant parts
// (call-backs) fire in order at their time, and a sequence of instant parts
// completes in one step. Null parts (a failed reverse) are left out.
//
// Time only goes forward in a sequence: progress is clamped to [0, 1] and a
// part once finished stays finished, so an easing curve that overshoots or
// falls back (back, bounce) moves within the current part only.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<TimedAction*> parts);
    static Sequence* create(const std::vector<TimedAction*>& parts);
    Sequence* clone() const override;
    // The reversed parts in reverse order; null if a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // No class derives from this one: the direct call saves a dispatch per frame.
    void update(float t) override { Sequence::updateExact(t); }

    std::size_t partCount() const { return count_; }

protected:
    Sequence() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    void updateExact(double t) override {
        const double time = std::clamp(t, 0.0, 1.0) * duration_;
        // The usual frame: inside the running part (its start the same sum as when it started).
        if (running_ && target_) {
            TimedAction* part = parts()[next_].action.get();
            const double duration = part->duration();
            const double start = edge_ - duration;
            if (time >= start - kTimeEpsilon && time < edge_ - kTimeEpsilon) {
                part->update(static_cast<float>(std::clamp((time - start) / duration, 0.0, 1.0)));
                return;
            }
        }
        updateAcross(time);
    }

private:
    bool init(const std::vector<TimedAction*>& parts);
    // A frame that starts or ends parts: kept out of update() so the usual frame stays a few instructions.
    [[gnu::noinline]] void updateAcross(double time);

    struct Part {
        RefPtr<TimedAction> action;
    };
    static constexpr std::uint32_t kInline = 2;
    // Two parts (a move there and back) sit in the sequence itself, next to
    // what each frame reads; longer sequences keep all theirs in more_.
    Part* parts() { return count_ <= kInline ? local_ : more_.get(); }
    const Part* parts() const { return const_cast<Sequence*>(this)->parts(); }

    std::uint32_t next_ : 31 = 0;    // first part not finished
    std::uint32_t running_ : 1 = 0;  // parts()[next_] has been started
    std::uint32_t count_ = 0;
    // Where the running part ends, or with none running where the finished
    // parts end: the sums of their durations from the sequence's start.
    double edge_ = 0.0;
    Part local_[kInline];
    std::unique_ptr<Part[]> more_;
};

}  // namespace engine
