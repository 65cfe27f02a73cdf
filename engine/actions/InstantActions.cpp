/*
 * Actions that do all their work in a single update() and ignore the progress passed in. Those
 * that act on a node do nothing without a target, while Call needs only its function.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Call* Call::create(std::function<void()> function) {
    return makeAutoreleased<Call>([&](Call& a) {
        a.function_ = std::move(function);
        return true;
    });
}

Call* Call::clone() const { return create(function_); }
Call* Call::reverse() const { return create(function_); }

void Call::update(float) {
    // Calling an empty std::function throws, so an action made without a function does nothing.
    if (!function_) return;
    // A copy: the function may drop the last reference to this action.
    std::function<void()> function = function_;
    function();
}

Show* Show::create() {
    return makeAutoreleased<Show>([](Show&) { return true; });
}
Show* Show::clone() const { return create(); }
InstantAction* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>([](Hide&) { return true; });
}
Hide* Hide::clone() const { return create(); }
InstantAction* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return makeAutoreleased<RemoveSelf>([](RemoveSelf&) { return true; });
}
RemoveSelf* RemoveSelf::clone() const { return create(); }
void RemoveSelf::update(float) {
    // Keep this the last statement: the clean-up stops this action while its update() is still
    // running, so its state cannot be relied on afterwards.
    if (target_) target_->removeFromParent(true);
}

}  // namespace engine
