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

namespace {
constexpr std::size_t kChunk = 256;  // elements per chunk
constexpr std::size_t kLookAhead = 4;  // records ahead whose actions the walk asks for early
}  // namespace

void ActionManager::Element::append(Action* action) {
    if (count < kInline) {
        local[count++] = action;
        return;
    }
    if (count == kInline) {
        auto* all = new std::vector<Action*>(local, local + kInline);
        more = all;
    }
    more->push_back(action);
    ++count;
}

void ActionManager::Element::tidy() {
    Action** e = entries();
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (e[i]) e[kept++] = e[i];
    if (count > kInline) {
        if (kept <= kInline) {
            std::vector<Action*>* all = more;
            for (std::uint32_t i = 0; i < kInline; ++i) local[i] = i < kept ? (*all)[i] : nullptr;
            delete all;
        } else {
            more->resize(kept);
        }
    } else {
        for (std::uint32_t i = kept; i < kInline; ++i) local[i] = nullptr;  // what the walk's look-ahead reads
    }
    count = kept;
    freshFrom = kNone;
}

void ActionManager::Element::dropMore() {
    if (count > kInline) delete more;
    count = 0;
    for (Action*& slot : local) slot = nullptr;
}

ActionManager::Element* ActionManager::newElement() {
    if (!free_.empty()) {
        Element* element = free_.back();
        free_.pop_back();
        return element;
    }
    if (chunks_.empty() || usedInLastChunk_ == kChunk) {
        chunks_.push_back(std::make_unique<Element[]>(kChunk));
        usedInLastChunk_ = 0;
    }
    return &chunks_.back()[usedInLastChunk_++];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        logLine("actions", "an action that already runs was started again; ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        element = newElement();
        element->target = target;
        element->paused = paused;
        target->retain();
        targets_[target] = element;
        order_.push_back(element);
    }
    action->retain();
    if (updating_ && element->freshFrom == kNone) element->freshFrom = element->count;
    element->append(action);
    needsCompact_ = needsCompact_ || updating_;
    action->startWithTarget(target);
}

void ActionManager::discard(Element& element, std::size_t index) {
    Action*& slot = element.at(index);
    Action* action = slot;
    if (!action) return;
    slot = nullptr;
    needsCompact_ = true;
    action->stop();
    releaseLater(action);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->target());
    if (!element) return;
    for (std::size_t i = 0; i < element->count; ++i) {
        if (element->at(i) == action) {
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
    for (std::size_t i = 0; i < element->count; ++i) {
        Action* action = element->at(i);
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
    for (std::size_t i = 0; i < element->count; ++i) discard(*element, i);
    if (!updating_) {
        settle(*element);
        releasePending();
    }
}

void ActionManager::removeAll() {
    // Index loop: stopping an action may not add elements, but be safe anyway.
    for (std::size_t e = 0; e < order_.size(); ++e) {
        Element& element = *order_[e];
        for (std::size_t i = 0; i < element.count; ++i) discard(element, i);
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
    Action* const* entries = element->entries();
    for (std::uint32_t i = 0; i < element->count; ++i)
        if (entries[i] && entries[i]->tag() == tag) return entries[i];
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    Action* const* entries = element->entries();
    return static_cast<std::size_t>(std::count_if(entries, entries + element->count, [](const Action* a) { return a != nullptr; }));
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
        // The walk jumps from record to action to node: ask for a later
        // record's first actions and node while this one runs.
        if (e + kLookAhead < elementCount) {
            const Element& ahead = *order_[e + kLookAhead];
            if (ahead.count <= kInline) {
                __builtin_prefetch(ahead.local[0]);
                __builtin_prefetch(ahead.local[1]);
            }
            __builtin_prefetch(ahead.target);
        }
        // Elements never move, but their entries may (a step that adds actions).
        Element& element = *order_[e];
        if (!element.target || element.paused) continue;  // dropped, or paused
        // Entries added during this update sit at the end, from freshFrom on,
        // so the entries to step are those there were when the update began.
        const std::uint32_t stepping = std::min<std::uint32_t>(element.count, element.freshFrom);
        for (std::uint32_t i = 0; i < stepping; ++i) {
            Action* action = element.at(i);
            if (!action) continue;
            action->step(dt);
            // The step may have removed this action (then it is stopped already).
            // (A removed action lives on until the step's end, so asking it first is safe.)
            if (!action->neverDone() && element.at(i) == action && action->isDone()) discard(element, i);
            if (element.paused) break;  // a step paused its own target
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
    element.tidy();
    if (element.count == 0 && element.target) drop(element);
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (Element* element : order_) {
        if (!element->target) continue;
        element->tidy();
        if (element->count == 0) drop(*element);
    }
    needsCompact_ = false;
    std::erase_if(order_, [this](Element* e) {
        if (e->target) return false;
        // Ready for the next target: empty, and out of the walk.
        e->dropMore();
        e->freshFrom = kNone;
        e->paused = false;
        free_.push_back(e);
        return true;
    });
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
