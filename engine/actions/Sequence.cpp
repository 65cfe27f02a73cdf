#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
// A part's own progress. The sequence lets a part start up to kTimeEpsilon
// early (frame steps do not add up exactly), which would be a hair below 0.
float localProgress(double time, double start, double duration) {
    return static_cast<float>(std::clamp((time - start) / duration, 0.0, 1.0));
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<TimedAction*> parts) {
    return create(std::vector<TimedAction*>(parts));
}

Sequence* Sequence::create(const std::vector<TimedAction*>& parts) {
    return makeAutoreleased<Sequence>([&](Sequence& a) { return a.init(parts); });
}

bool Sequence::init(const std::vector<TimedAction*>& parts) {
    const auto count = static_cast<std::uint32_t>(std::count_if(parts.begin(), parts.end(), [](auto* p) { return p; }));
    if (count > kInline) more_ = std::make_unique<Part[]>(count);
    count_ = count;
    Part* out = this->parts();
    double total = 0.0;
    for (TimedAction* part : parts) {
        if (!part) continue;
        total += part->duration();
        *out++ = {RefPtr<TimedAction>(part)};
    }
    setDuration(static_cast<float>(total));
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<TimedAction*> copies;
    for (const Part* part = parts(); part != parts() + count_; ++part) copies.push_back(part->action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<TimedAction*> reversed;
    for (std::uint32_t i = count_; i-- > 0;) {
        TimedAction* r = parts()[i].action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    next_ = 0;
    running_ = false;
    edge_ = 0.0;
}

void Sequence::stop() {
    if (running_ && next_ < count_) parts()[next_].action->stop();
    running_ = false;
    IntervalAction::stop();
}

void Sequence::updateAcross(double time) {
    while (target_ && next_ < count_) {
        TimedAction* part = parts()[next_].action.get();
        // The same sums as the sequence's duration: the parts' ends from its start.
        const double end = running_ ? edge_ : edge_ + part->duration();
        const double start = end - part->duration();
        if (time < start - kTimeEpsilon) return;
        if (!running_) {
            part->startWithTarget(target_);
            running_ = true;
            edge_ = end;
        }
        if (time >= end - kTimeEpsilon) {
            part->update(1.0f);
            // A call-back may have stopped this sequence (its target removed):
            // then the part is stopped already and nothing more runs.
            if (!target_) return;
            part->stop();
            running_ = false;
            ++next_;
            continue;
        }
        part->update(localProgress(time, start, part->duration()));
        return;
    }
}

}  // namespace engine
