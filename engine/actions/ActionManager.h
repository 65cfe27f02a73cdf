#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
class Ref;

// Runs every node's actions, once per frame: targets in the order they got
// their first action, each target's actions in the order they were started.
// Holds a reference to each running action and to each target that has
// actions, so a node that loses its parent in a call-back lives on until the
// frame's action step is over.
//
// Safe against actions that start, stop or remove actions and nodes from
// inside their own step: an action removed during the step is stopped at
// once (it never steps again) and released after the step; an action added
// during the step gets its first step in the next frame.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` at once. `paused` applies when the target
    // has no running actions yet; otherwise the target keeps its state. An
    // action that already runs somewhere is refused (clone it instead).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first running action with that tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    Action* actionByTag(int tag, const Node* target) const;
    std::size_t runningActionCount(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Action* action = nullptr;  // retained; null once removed
        bool fresh = false;        // added during the current update
    };
    struct Element {
        Node* target = nullptr;  // retained; null once the element is dropped
        std::vector<Entry> actions;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void discard(Element& element, std::size_t index);
    // After removals outside an update: tidies one element, dropping it when
    // empty (it leaves order_ at the next compact, so removing the actions of
    // many nodes one by one stays linear).
    void settle(Element& element);
    void drop(Element& element);
    void compact();
    void releaseLater(Ref* object);
    void releasePending();

    std::unordered_map<const Node*, Element*> targets_;
    std::vector<std::unique_ptr<Element>> order_;
    std::vector<Ref*> pendingRelease_;
    bool updating_ = false;
    bool needsCompact_ = false;  // something was removed or added during an update
};

}  // namespace engine
