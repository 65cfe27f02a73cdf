#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAll(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        logLine("actions", "an action that already runs was started again; ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto owned = std::make_unique<Element>();
        element = owned.get();
        element->target = target;
        element->paused = paused;
        target->retain();
        targets_[target] = element;
        order_.push_back(std::move(owned));
    }
    action->retain();
    element->actions.push_back({action, updating_});
    needsCompact_ = needsCompact_ || updating_;
    action->startWithTarget(target);
}

void ActionManager::discard(Element& element, std::size_t index) {
    Action* action = element.actions[index].action;
    if (!action) return;
    element.actions[index].action = nullptr;
    needsCompact_ = true;
    action->stop();
    releaseLater(action);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->target());
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].action == action) {
            discard(*element, i);
            break;
        }
    }
    if (!updating_) {
        settle(*element);
        releasePending();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kNoTag) return;
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i].action;
        if (action && action->tag() == tag) {
            discard(*element, i);
            break;
        }
    }
    if (!updating_) {
        settle(*element);
        releasePending();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) discard(*element, i);
    if (!updating_) {
        settle(*element);
        releasePending();
    }
}

void ActionManager::removeAll() {
    // Index loop: stopping an action may not add elements, but be safe anyway.
    for (std::size_t e = 0; e < order_.size(); ++e) {
        Element& element = *order_[e];
        for (std::size_t i = 0; i < element.actions.size(); ++i) discard(element, i);
    }
    if (!updating_) {
        compact();
        releasePending();
    }
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    if (tag == Action::kNoTag) return nullptr;
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->actions)
        if (entry.action && entry.action->tag() == tag) return entry.action;
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](const Entry& e) { return e.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    if (updating_) return;  // a nested update would step actions twice in one frame
    updating_ = true;
    // Elements are never erased during the loop, only at its end, and entries
    // are looked up by index each time: steps may add to both vectors.
    const std::size_t elementCount = order_.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        // order_ may grow during a step (a new target): take the element afresh each time.
        Element& element = *order_[e];
        if (!element.target) continue;  // dropped
        for (std::size_t i = 0; !element.paused && i < element.actions.size(); ++i) {
            const Entry entry = element.actions[i];
            if (!entry.action || entry.fresh) continue;
            entry.action->step(dt);
            // The step may have removed this action (then it is stopped already).
            if (element.actions[i].action == entry.action && entry.action->isDone()) discard(element, i);
        }
    }
    compact();
    updating_ = false;
    releasePending();
}

void ActionManager::drop(Element& element) {
    targets_.erase(element.target);
    releaseLater(element.target);
    element.target = nullptr;
    needsCompact_ = true;
}

void ActionManager::settle(Element& element) {
    std::erase_if(element.actions, [](const Entry& entry) { return entry.action == nullptr; });
    if (element.actions.empty() && element.target) drop(element);
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (auto& owned : order_) {
        Element& element = *owned;
        if (!element.target) continue;
        std::erase_if(element.actions, [](const Entry& entry) { return entry.action == nullptr; });
        for (Entry& entry : element.actions) entry.fresh = false;
        if (element.actions.empty()) drop(element);
    }
    needsCompact_ = false;
    std::erase_if(order_, [](const std::unique_ptr<Element>& e) { return e->target == nullptr; });
}

void ActionManager::releaseLater(Ref* object) { pendingRelease_.push_back(object); }

void ActionManager::releasePending() {
    // Releasing may destroy nodes whose destructors call back into the manager,
    // so the structures are consistent before the first release, and objects
    // queued meanwhile are taken in the next round.
    while (!pendingRelease_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(pendingRelease_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
