#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its parts together on one target; lasts as long as the longest part.
// Shorter parts rest at their end state once done. Null parts are left out.
class Parallel : public IntervalAction {
public:
    static Parallel* create(std::initializer_list<TimedAction*> parts);
    static Parallel* create(const std::vector<TimedAction*>& parts);
    Parallel* clone() const override;
    // Every part reversed, shorter ones delayed so that all end together
    // (the exact playback backwards); null if a part has no reverse.
    Parallel* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t partCount() const { return parts_.size(); }

protected:
    Parallel() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    bool init(const std::vector<TimedAction*>& parts);

    struct Part {
        RefPtr<TimedAction> action;
        bool finished = false;
    };
    std::vector<Part> parts_;
};

}  // namespace engine
