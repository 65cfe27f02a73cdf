#pragma once

#include <cstddef>
#include <cstdint>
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
    static constexpr std::uint32_t kNone = 0x7FFFFFFFu;  // no entry was added during the update
    static constexpr std::uint32_t kInline = 2;
    // A target and its actions, half a cache line: most nodes run one or two
    // actions, held right here; more move all of them out to a vector of
    // their own, whose pointer takes their room. Elements live in chunks that
    // never move, so a frame's walk reads them one after the other.
    struct alignas(32) Element {
        Element() = default;
        ~Element() { dropMore(); }
        Element(const Element&) = delete;
        Element& operator=(const Element&) = delete;

        Node* target = nullptr;      // retained; null once the element is dropped
        std::uint32_t count = 0;     // entries, removed ones (null) included
        std::uint32_t freshFrom : 31 = kNone;  // entries from here on were added during the current update
        std::uint32_t paused : 1 = 0;
        union {
            Action* local[kInline] = {};  // retained; null once removed (while count <= kInline)
            std::vector<Action*>* more;   // all entries (once past kInline)
        };

        Action** entries() { return count <= kInline ? local : more->data(); }
        Action* const* entries() const { return const_cast<Element*>(this)->entries(); }
        Action*& at(std::size_t i) { return entries()[i]; }
        void append(Action* action);
        // Drops removed entries; fresh ones become ordinary.
        void tidy();
        // Back to the inline room: empty.
        void dropMore();
    };
    static_assert(sizeof(Element) == 32, "two records a cache line");

    Element* find(const Node* target) const;
    Element* newElement();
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
    std::vector<Element*> order_;
    std::vector<std::unique_ptr<Element[]>> chunks_;
    std::size_t usedInLastChunk_ = 0;
    std::vector<Element*> free_;  // out of order_, ready for another target
    std::vector<Ref*> pendingRelease_;
    bool updating_ = false;
    bool needsCompact_ = false;  // something was removed or added during an update
};

}  // namespace engine
