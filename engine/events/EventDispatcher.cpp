/*
 * Keeps the registered listeners and passes touches, keys and custom events to them. A dispatch
 * asks ordered() for a sorted copy of the listeners of its kind, then tests callable() just before
 * a call, so callbacks may add, remove or pause listeners while it runs. A touch has a longer
 * life: touchBegan() stores it and notes its id in the listeners that claim it, touchMoved() goes
 * to those claimers, and finishTouch() drops the touch and its claims. Nodes outside the visible
 * tree under root_ have no rank, and their listeners are left out.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Draw order of the visible tree under `node`: children below 0, the node, the rest.
void rankDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& ranks) {
    // Returning before the node is ranked leaves its whole subtree without ranks too, which is how
    // a hidden parent silences the listeners of its children.
    if (!node->isVisible()) return;
    const auto& children = node->children();
    std::size_t i = 0;
    // Relies on children() being sorted by local z, as the first child at 0 or above ends this
    // loop. For a root with childless children at -1, 0 and 2, the ranks are 0 for the first
    // child, 1 for the root, then 2 and 3.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) rankDrawOrder(children[i], ranks);
    ranks.emplace(node, ranks.size());
    for (; i < children.size(); ++i) rankDrawOrder(children[i], ranks);
}

// A local guard so nested dispatches (a listener dispatching a custom event) count right.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

EventDispatcher::~EventDispatcher() { removeAll(); }

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    // The growing number settles ties in ordered(): of two listeners with equal priority, the one
    // registered earlier is called first.
    listener->arrival_ = ++arrivals_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addForNode(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        logLine("events", "a listener was registered twice; ignored");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A node that is not running yet gets a paused listener, which stays silent until
    // resumeForNode() clears the flag.
    listener->paused_ = !node->isRunning() || node->isPaused();
    add(listener);
}

void EventDispatcher::addWithPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        logLine("events", "a listener was registered twice; ignored");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
    add(listener);
}

CustomEventListener* EventDispatcher::addCustomListener(const std::string& name,
                                                       std::function<void(CustomEvent*)> callback) {
    CustomEventListener* listener = CustomEventListener::create(name, std::move(callback));
    addWithPriority(listener, 1);
    return listener;
}

void EventDispatcher::remove(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    // Claims go with the registration, so a listener that is registered again later does not
    // receive moves of a touch it claimed before.
    if (listener->kind() == Event::Kind::Touch) static_cast<TouchListener*>(listener)->claimed_.clear();
    // During a dispatch the dispatch's own list keeps the listener alive.
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeForNode(Node* node) {
    if (!node) return;
    // Collected first, because remove() erases from listeners_ and would invalidate a loop over
    // it. The references held here also keep the listeners alive until node_ has been cleared.
    std::vector<RefPtr<EventListener>> gone;
    for (const auto& l : listeners_) {
        if (l->node_ == node) gone.push_back(l);
    }
    for (const auto& l : gone) {
        remove(l.get());
        l->node_ = nullptr;
    }
}

void EventDispatcher::removeAll() {
    std::vector<RefPtr<EventListener>> all;
    // After the swap listeners_ is already empty while the old references are still held; they are
    // released when this function returns.
    all.swap(listeners_);
    for (const auto& l : all) {
        l->registered_ = false;
        l->node_ = nullptr;
        if (l->kind() == Event::Kind::Touch) static_cast<TouchListener*>(l.get())->claimed_.clear();
    }
    touches_.clear();
}

void EventDispatcher::pauseForNode(Node* node) {
    for (const auto& l : listeners_) {
        if (l->node_ == node) l->paused_ = true;
    }
}

void EventDispatcher::resumeForNode(Node* node) {
    for (const auto& l : listeners_) {
        if (l->node_ == node) l->paused_ = false;
    }
}

// Asked again for each listener during a dispatch, since the sorted copy may be out of date: an
// earlier callback can have removed, disabled or paused this one.
bool EventDispatcher::callable(const EventListener& listener) const {
    return listener.registered_ && listener.enabled_ && !listener.paused_;
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(Event::Kind kind) const {
    std::vector<RefPtr<EventListener>> result;
    bool anyNode = false;
    for (const auto& l : listeners_) {
        if (l->kind() != kind) continue;
        result.push_back(l);
        anyNode = anyNode || l->node_;
    }
    std::unordered_map<const Node*, std::size_t> ranks;
    if (anyNode && root_) rankDrawOrder(root_, ranks);
    // Listeners of nodes that are not drawn in the running scene get nothing.
    std::erase_if(result, [&](const RefPtr<EventListener>& l) { return l->node_ && !ranks.count(l->node_); });
    // Tuples compare field by field: group 0 holds priorities below 0, group 1 the nodes, group 2
    // the other priorities. Ranks are negated because the node drawn last is in front: ranks 3 and
    // 7 become -3 and -7, so the node with rank 7 goes first.
    auto key = [&](const EventListener& l) {
        if (l.node_) return std::make_tuple(1, -static_cast<long long>(ranks.at(l.node_)), l.arrival_);
        return std::make_tuple(l.fixedPriority_ < 0 ? 0 : 2, static_cast<long long>(l.fixedPriority_), l.arrival_);
    };
    std::stable_sort(result.begin(), result.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) { return key(*a) < key(*b); });
    return result;
}

void EventDispatcher::dispatchCustom(const std::string& name) {
    DepthGuard guard(depth_);
    CustomEvent event(name);
    for (const auto& l : ordered(Event::Kind::Custom)) {
        auto* listener = static_cast<CustomEventListener*>(l.get());
        if (!callable(*listener) || listener->eventName() != name || !listener->onEvent) continue;
        listener->onEvent(&event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    DepthGuard guard(depth_);
    KeyEvent event;
    for (const auto& l : ordered(Event::Kind::Key)) {
        auto* listener = static_cast<KeyListener*>(l.get());
        if (!callable(*listener) || !listener->onKeyReleased) continue;
        listener->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchBegan(int id, Vec2 point) {
    // A finger that never ended is cancelled before it starts again.
    if (touches_.count(id)) touchCancelled(id, touches_[id].location());
    DepthGuard guard(depth_);
    Touch touch(id, point);
    // Stored before the listeners run, so the touch already counts as active in their callbacks.
    // They are given the local copy, which stays valid even if a callback ends this touch and its
    // map entry goes.
    touches_[id] = touch;
    TouchEvent event(TouchEvent::Phase::Began);
    bool claimedByAny = false;
    for (const auto& l : ordered(Event::Kind::Touch)) {
        auto* listener = static_cast<TouchListener*>(l.get());
        if (!callable(*listener) || !listener->onBegan) continue;
        const bool claimed = listener->onBegan(&touch, &event);
        // A listener that removed itself inside onBegan gets no claim, even if it returned true;
        // remove() has already cleared its list.
        if (claimed && listener->registered_) {
            listener->claimed_.push_back(id);
            claimedByAny = true;
            if (listener->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    // With no claimer the touch is forgotten, and its later moves and end return at the lookup.
    if (!claimedByAny) touches_.erase(id);
}

void EventDispatcher::touchMoved(int id, Vec2 point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.moveTo(point);
    // A copy, because a callback may end the touch and erase the entry that `it` points to.
    Touch touch = it->second;
    DepthGuard guard(depth_);
    TouchEvent event(TouchEvent::Phase::Moved);
    for (const auto& l : ordered(Event::Kind::Touch)) {
        auto* listener = static_cast<TouchListener*>(l.get());
        if (!listener->hasClaimed(id) || !callable(*listener)) continue;
        if (listener->onMoved) listener->onMoved(&touch, &event);
        // A claimer that does not swallow lets the move continue to further claimers behind it.
        if (listener->swallow_ || event.isStopped()) break;
    }
}

void EventDispatcher::touchEnded(int id, Vec2 point) { finishTouch(id, point, TouchEvent::Phase::Ended); }

void EventDispatcher::touchCancelled(int id, Vec2 point) { finishTouch(id, point, TouchEvent::Phase::Cancelled); }

void EventDispatcher::finishTouch(int id, Vec2 point, TouchEvent::Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch touch = it->second;
    touch.moveTo(point);
    // Erased before any callback runs, so a nested attempt to finish the same touch finds nothing
    // and returns.
    touches_.erase(it);
    DepthGuard guard(depth_);
    TouchEvent event(phase);
    // Every claim on this touch ends here, whether or not its listener is called.
    std::vector<RefPtr<EventListener>> claimers;
    // Walks listeners_ and not ordered(), which would skip listeners of hidden nodes and leave
    // their claims behind for the next touch with this id.
    for (const auto& l : listeners_) {
        if (l->kind() != Event::Kind::Touch) continue;
        auto* listener = static_cast<TouchListener*>(l.get());
        if (listener->hasClaimed(id)) {
            std::erase(listener->claimed_, id);
            claimers.push_back(l);
        }
    }
    if (claimers.empty()) return;
    bool stop = false;
    for (const auto& l : ordered(Event::Kind::Touch)) {
        if (stop) break;
        if (std::find(claimers.begin(), claimers.end(), l) == claimers.end()) continue;
        auto* listener = static_cast<TouchListener*>(l.get());
        if (!callable(*listener)) continue;
        auto& callback = phase == TouchEvent::Phase::Ended ? listener->onEnded : listener->onCancelled;
        if (callback) callback(&touch, &event);
        stop = listener->swallow_ || event.isStopped();
    }
}

void EventDispatcher::cancelAllTouches() {
    // Ids and points are copied first because touchCancelled() erases from touches_. An id that a
    // callback finished in the meantime is simply not found.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, touch] : touches_) active.emplace_back(id, touch.location());
    for (const auto& [id, point] : active) touchCancelled(id, point);
}

}  // namespace engine
