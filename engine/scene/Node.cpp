/*
 * Holds the scene tree: ownership of children, cached transforms, inherited opacity and colour,
 * stage entry and exit, and the traversal that draws it all. Setters mark a transform or the child
 * order dirty, and the work is done when it is next read. Opacity and colour go the other way and
 * are pushed down the subtree at once, so a visit only reads them. Actions, timed callbacks and
 * listeners live in the director's services, keyed by the node. Code that calls overridable hooks
 * walks a retained copy of the child list, since a hook may change the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/SinCos.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Arrival order across the whole tree: equal z draws in the order added.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

constexpr std::size_t kVisitLookAhead = 8;
// With both numbers at 8, work on child j asks for child j + 8, its counterpart in the next block.
constexpr std::size_t kVisitBlock = 8;  // children whose transforms are brought up to date together

// The lines a visit reads of a node, a sprite's quad included: its first two.
void prefetchNode(const Node* node) {
    const char* p = reinterpret_cast<const char*>(node);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
}
}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>([](Node& n) { return n.init(); });
}

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : children_) {
        // A child with other references outlives this node, so its parent pointer is cleared
        // before the release.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (Director* director = Director::existing()) {
        director->scheduler().forgetTarget(this);
        director->eventDispatcher().removeForNode(this);
    }
}

// --- placement ---------------------------------------------------------------

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    // The anchor offset is a fraction of the size, so a new size moves the content even when the
    // position stays the same.
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

// --- appearance --------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    // A parent that does not cascade counts as 255, which leaves the own opacity unchanged.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Own 128 under a cascading parent displayed at 128 gives 64. The children then get 64 if this
    // node cascades too, else 255.
    displayedOpacity_ = multiplyChannel(opacity_, parentOpacity);
    const std::uint8_t down = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(down);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // The node's own displayed value does not depend on its cascade flag, so only the children
    // need an update.
    const std::uint8_t down = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(down);
}

void Node::setColor(Rgb color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->drawTint_.rgb() : Rgb::white());
}

void Node::updateDisplayedColor(Rgb parentColor) {
    // Only r, g and b are written: the alpha of drawTint_ is the draw opacity, which each visit
    // sets.
    drawTint_.r = multiplyChannel(color_.r, parentColor.r);
    drawTint_.g = multiplyChannel(color_.g, parentColor.g);
    drawTint_.b = multiplyChannel(color_.b, parentColor.b);
    const Rgb down = cascadeColor_ ? drawTint_.rgb() : Rgb::white();
    for (Node* child : children_) child->updateDisplayedColor(down);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    const Rgb down = cascadeColor_ ? drawTint_.rgb() : Rgb::white();
    for (Node* child : children_) child->updateDisplayedColor(down);
}

// --- tree --------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    // A fresh arrival number puts the node after the siblings that already have this z, as if it
    // had just been added.
    arrival_ = nextArrival();
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    if (child->parent_ || child == this) {
        logLine("scene", "a node that already has a parent was added again; ignored");
        return;
    }
    // The parent's reference is taken first, and the stage calls come last, when the child is
    // linked, numbered and tinted, because onEnter can run overriding code that looks at the tree.
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Having a child rules out the plain sprite path, so the next visit must choose again.
    visitPath_ = VisitPath::Unknown;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? drawTint_.rgb() : Rgb::white());
    if (running_) {
        child->onEnter();
        child->onEnterFinished();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // The exit calls run while the child is still linked, so its hooks can reach the parent and
    // siblings.
    if (running_ && child->running_) {
        child->onExitStarting();
        child->onExit();
    }
    // onExit may already have taken the child away.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (cleanup) child->cleanup();
    // Searched a second time because cleanup is overridable and may have changed the list, which
    // would make the iterator invalid.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Erasing keeps the order of the rest, so no new sort is needed.
    children_.erase(it);
    visitPath_ = VisitPath::Unknown;
    child->parent_ = nullptr;
    // Comes last, as it may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild edits children_, so the loop runs over a copy that also keeps each child alive.
    // Children added by hooks meanwhile are not in the copy and stay.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
    // Looks at direct children only, in the list's present order, which may not be sorted yet;
    // with duplicate tags the first one found wins.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::children() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // std::sort does not keep equal elements in order, but arrival numbers are unique among
    // siblings, so the result is fully determined.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// --- geometry ----------------------------------------------------------------

[[gnu::always_inline]] inline void Node::rebuildTransformHere() const {
    // translate(position) * rotate * scale * translate(-anchor in points), multiplied out.
    if (rotation_ != sinCosOf_) {
        sinCosDegrees(rotation_, sin_, cos_);
        sinCosOf_ = rotation_;
    }
    const float cs = cos_, sn = sin_;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, which takes (1, 0) to (0,
    // -1): clockwise with y up.
    const float a = cs * scaleX_, b = -sn * scaleX_, c = sn * scaleY_, d = cs * scaleY_;
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // The translation makes the anchor point land on the position. Size 100 by 40, anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100) give a bottom-left corner at (200 - 100,
    // 100 - 40) = (100, 60).
    toParent_ = {a, b, c, d, position_.x - (a * ax + c * ay), position_.y - (b * ax + d * ay)};
    transformDirty_ = false;
}

void Node::rebuildTransform() const { rebuildTransformHere(); }

Transform2D Node::nodeToWorldTransform() const {
    Transform2D t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

namespace {
bool hasArea(const Rect& r) { return r.size.width != 0.0f || r.size.height != 0.0f; }
}  // namespace

// Boxes without area (empty containers) do not stretch the union towards
// their origin; a tree with no area at all gives the node's own box.
Rect Node::cascadeBoundingBox() const {
    std::optional<Rect> inside;  // in this node's space
    if (hasArea({0, 0, contentSize_.width, contentSize_.height})) inside = Rect{0, 0, contentSize_.width, contentSize_.height};
    for (const Node* child : children_) {
        // A child's box is already in this node's space, so the boxes can be joined directly; only
        // the final union is taken to the parent's space.
        const Rect box = child->cascadeBoundingBox();
        if (!hasArea(box)) continue;
        inside = inside ? inside->unionWith(box) : box;
    }
    if (!inside) return boundingBox();
    return nodeToParentTransform().applyToRect(*inside);
}

// --- lifecycle ---------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added by a hook meanwhile is entered by
    // addChild itself.
    running_ = true;
    resume();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        // Skips a child that an earlier sibling's hook took away, and one that was removed and
        // added again, which addChild has already entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterFinished() {
    // A pass of its own: when addChild starts it, onEnter has already run through the whole
    // subtree.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnterFinished();
    }
}

void Node::onExitStarting() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onExitStarting();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child added by one of their hooks is not entered on
    // a node that is going off the stage.
    running_ = false;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::shared().eventDispatcher().removeForNode(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    // Clean-up goes down the whole subtree but detaches nothing; the children stay linked to their
    // parents.
    for (auto& child : children) child->cleanup();
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // paused_ is true until the node enters the stage, so an action given earlier is added paused
    // and is let go by the resume in onEnter.
    Director::shared().actionManager().addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() { Director::shared().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // The target test keeps a node from stopping an action that runs on another one.
    if (action && action->target() == this) Director::shared().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::shared().actionManager().removeActionByTag(tag, this); }

Action* Node::actionByTag(int tag) const { return Director::shared().actionManager().actionByTag(tag, this); }

std::size_t Node::runningActionCount() const { return Director::shared().actionManager().runningActionCount(this); }

// --- scheduled callbacks -----------------------------------------------------

void Node::schedule(ScheduleCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::shared().scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, paused_);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // Repeat 0 means no runs after the first, so the callback runs once, after the delay.
    schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::shared().scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::shared().scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::shared().scheduler().unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

void Node::scheduleUpdate() {
    // The callback captures a bare pointer and holds no reference, so scheduling an update does
    // not keep the node alive.
    Director::shared().scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, paused_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    Director::shared().scheduler().unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::pause() {
    // Acts on this node alone; its children go on unless they are paused themselves, which onExit
    // brings about by walking them. The flag is kept so that actions and callbacks added later
    // start paused as well.
    paused_ = true;
    Director& director = Director::shared();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
    director.eventDispatcher().pauseForNode(this);
}

void Node::resume() {
    paused_ = false;
    Director& director = Director::shared();
    director.scheduler().resumeTarget(this);
    director.actionManager().resumeTarget(this);
    director.eventDispatcher().resumeForNode(this);
}

// --- drawing -----------------------------------------------------------------

// Inline: the loop over a parent's children is the traversal's whole work for many small sprites.
[[gnu::always_inline]] inline void Node::visitChild(Node* child, QuadWriter& quads, const Transform2D& toWorld,
                                                   bool identity, std::uint8_t parentOpacity) {
    // The exact type is compared, since a class derived from Sprite may override visit or draw and
    // must take the virtual path. The choice is cached until the child's own list of children
    // changes.
    if (child->visitPath_ == VisitPath::Unknown)
        child->visitPath_ = typeid(*child) == typeid(Sprite) && child->children_.empty() ? VisitPath::PlainSprite
                                                                                         : VisitPath::Own;
    if (child->visitPath_ == VisitPath::PlainSprite)
        static_cast<Sprite*>(child)->visitAlone(quads, toWorld, identity, parentOpacity);
    else
        child->visit(quads.queue(), toWorld, parentOpacity);
}

void Node::visit(RenderQueue& queue, const Transform2D& parentToWorld, std::uint8_t parentOpacity) {
    Transform2D toWorld;
    // A hidden node ends the visit here, so its whole subtree is skipped, whatever the children's
    // own flags say.
    if (!startVisit(parentToWorld, parentOpacity, toWorld)) return;
    sortChildrenIfNeeded();
    const bool identity = toWorld.isIdentity();
    QuadWriter quads(queue);
    std::size_t i = 0;
    // The list is sorted by z, so the first child at 0 or above ends this loop, and i carries on
    // from there after the node's own draw.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i)
        visitChild(children_[i], quads, toWorld, identity, parentOpacity);
    draw(quads.queue(), toWorld);
    // Counted once, so the child list must not change while the loop below runs.
    const std::size_t count = children_.size();
    while (i < count) {
        // A few children at a time: first the transforms of those that moved,
        // whose sums do not wait on one another (the processor works on
        // several at once), then their visits.
        const std::size_t end = std::min(count, i + kVisitBlock);
        for (std::size_t j = i; j < end; ++j) {
            // Children lie anywhere in memory: ask for later ones while these are worked on.
            if (j + kVisitLookAhead < count) prefetchNode(children_[j + kVisitLookAhead]);
            // Hidden children are rebuilt here too; the flag is cleared, so the visit that follows
            // reads the finished transform.
            if (children_[j]->transformDirty_) children_[j]->rebuildTransformHere();
        }
        // Children get parentOpacity unchanged, not multiplied by this node's opacity, because
        // their displayed opacity already includes what cascades from here.
        for (; i < end; ++i) visitChild(children_[i], quads, toWorld, identity, parentOpacity);
    }
}

void Node::draw(RenderQueue&, const Transform2D&) {}

void Node::fillDump(NodeDumpExtras&) const {}

}  // namespace engine
