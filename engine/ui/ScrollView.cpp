#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace engine {

namespace {
// With bounce on: how much of the finger's movement past an edge moves the
// container; the share of coasting speed kept after a second spent past an
// edge; the share of the distance past the edge left after a second of
// springing back.
constexpr float kOverscrollResistance = 0.5f;
constexpr float kOverscrollBrakePerSecond = 1e-5f;
constexpr float kSpringPerSecond = 0.01f;
}  // namespace

ScrollView* ScrollView::create() {
    return makeAutoreleased<ScrollView>([](ScrollView& v) { return v.init(); });
}

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Node::init()) return false;
    inner_ = Node::create();
    Node::addChild(inner_.get(), 0, kNoTag);
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](Touch* t, Event*) { return beginTouch(t); };
    listener_->onMoved = [this](Touch* t, Event*) { moveTouch(t); };
    listener_->onEnded = [this](Touch* t, Event*) { endTouch(t, true); };
    listener_->onCancelled = [this](Touch* t, Event*) { endTouch(t, false); };
    return true;
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = contentSize();
    const float oldHeight = inner_->contentSize().height;
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // A vertical list keeps its top edge where it was (at first: at the view's top).
    if (direction_ != Direction::Horizontal) {
        Vec2 p = inner_->position();
        p.y -= inner_->contentSize().height - oldHeight;
        if (oldHeight == 0.0f) p.y = view.height - inner_->contentSize().height;
        inner_->setPosition(p);
    }
}

Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }

void ScrollView::setInnerPosition(Vec2 position) { inner_->setPosition(position); }

Vec2 ScrollView::innerPosition() const { return inner_->position(); }

void ScrollView::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

bool ScrollView::isSwallowingTouches() const { return listener_->swallowsTouches(); }

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) stopScrolling();
}

bool ScrollView::isScrolling() const {
    return touchId_ >= 0 || coasting_ || (bounce_ && clamped(innerPosition()) != innerPosition());
}

void ScrollView::stopScrolling() {
    coasting_ = false;
    velocity_ = {};
}

bool ScrollView::containsWorldPoint(Vec2 world) const {
    const Size size = contentSize();
    return Rect(0, 0, size.width, size.height).contains(convertToNodeSpace(world));
}

Vec2 ScrollView::minPosition() const {
    const Size view = contentSize(), inner = inner_->contentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::maxPosition() const { return {0.0f, 0.0f}; }

namespace {
// A coordinate that is no number at all (a container placed from a broken
// value) goes back to where the content rests, the upper limit.
float clampAxis(float v, float lo, float hi) { return std::isnan(v) ? hi : std::clamp(v, lo, hi); }
}  // namespace

Vec2 ScrollView::clamped(Vec2 p) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    Vec2 c = p;
    if (direction_ != Direction::Vertical) c.x = clampAxis(p.x, lo.x, hi.x);
    if (direction_ != Direction::Horizontal) c.y = clampAxis(p.y, lo.y, hi.y);
    return c;
}

Vec2 ScrollView::withNumbers(Vec2 p) const {
    const Vec2 inside = clamped(p);
    return {std::isnan(p.x) ? inside.x : p.x, std::isnan(p.y) ? inside.y : p.y};
}

Vec2 ScrollView::onAxes(Vec2 v) const {
    if (direction_ == Direction::Horizontal) return {v.x, 0.0f};
    if (direction_ == Direction::Vertical) return {0.0f, v.y};
    return v;
}

// --- touches -------------------------------------------------------------------

bool ScrollView::beginTouch(Touch* touch) {
    if (touchId_ == touch->id()) return true;  // already passed on by a widget inside
    if (!touchEnabled_ || touchId_ >= 0 || !containsWorldPoint(touch->location())) return false;
    touchId_ = touch->id();
    touchStart_ = lastTouch_ = touch->location();
    dragging_ = false;
    recentCount_ = 0;
    pendingDelta_ = {};
    // A finger on the view catches it.
    stopScrolling();
    return true;
}

void ScrollView::moveTouch(Touch* touch) {
    if (touch->id() != touchId_) return;
    // Measured from the last location seen, so a touch that arrives both from
    // the view's own listener and from a widget moves the content once.
    const Vec2 delta = onAxes(touch->location() - lastTouch_);
    lastTouch_ = touch->location();
    if (!dragging_ && onAxes(touch->location() - touchStart_).length() > kDragThreshold) dragging_ = true;
    if (delta == Vec2()) return;

    const Vec2 current = withNumbers(innerPosition());
    Vec2 p = current + delta;
    if (!bounce_) {
        p = clamped(p);
    } else {
        // Past an edge the container follows the finger only part of the way.
        const Vec2 inside = clamped(p);
        Vec2 d = delta;
        if (inside.x != p.x) d.x *= kOverscrollResistance;
        if (inside.y != p.y) d.y *= kOverscrollResistance;
        p = current + d;
    }
    pendingDelta_ += p - current;
    inner_->setPosition(p);
}

void ScrollView::endTouch(Touch* touch, bool fling) {
    if (touch->id() != touchId_) return;
    moveTouch(touch);
    touchId_ = -1;
    dragging_ = false;
    velocity_ = {};
    if (fling) {
        // The finger's speed over its last frames, this frame's movement included.
        // A release that did not move counts no frame of its own.
        Vec2 sum = pendingDelta_;
        std::size_t frames = pendingDelta_ == Vec2() ? 0 : 1;
        for (std::size_t i = 0; i < recentCount_ && frames < kSpeedFrames; ++i, ++frames) sum += recent_[i];
        if (frames > 0) velocity_ = onAxes(sum / (static_cast<float>(frames) * lastDt_));
        // Let go past an edge, the container only springs back.
        if (bounce_ && clamped(innerPosition()) != innerPosition()) velocity_ = {};
    }
    pendingDelta_ = {};
    recentCount_ = 0;
    coasting_ = velocity_.length() >= kStopSpeed;
}

void ScrollView::childTouchBegan(Touch* touch) { beginTouch(touch); }
void ScrollView::childTouchMoved(Touch* touch) { moveTouch(touch); }
void ScrollView::childTouchEnded(Touch* touch) { endTouch(touch, true); }

// --- frames ----------------------------------------------------------------------

void ScrollView::update(float dt) {
    if (dt <= 0.0f) return;
    lastDt_ = dt;
    if (touchId_ >= 0) {
        // Newest first.
        for (std::size_t i = std::min(recentCount_, kSpeedFrames - 1); i > 0; --i) recent_[i] = recent_[i - 1];
        recent_[0] = pendingDelta_;
        recentCount_ = std::min(recentCount_ + 1, kSpeedFrames);
        pendingDelta_ = {};
        return;
    }
    Vec2 p = withNumbers(innerPosition());
    if (coasting_) {
        p += velocity_ * dt;
        velocity_ = velocity_ * std::pow(kDecayPerSecond, dt);
        const Vec2 inside = clamped(p);
        if (!bounce_) {
            // An edge stops the container on that axis.
            if (inside.x != p.x) velocity_.x = 0.0f;
            if (inside.y != p.y) velocity_.y = 0.0f;
            p = inside;
        } else if (inside != p) {
            // Past an edge the container brakes hard, then springs back.
            velocity_ = velocity_ * std::pow(kOverscrollBrakePerSecond, dt);
        }
        if (velocity_.length() < kStopSpeed) stopScrolling();
    }
    if (bounce_ && !coasting_) {
        const Vec2 inside = clamped(p);
        if (inside != p) {
            const float keep = std::pow(kSpringPerSecond, dt);
            p = inside + (p - inside) * keep;
            if ((p - inside).length() < 0.5f) p = inside;
        }
    }
    if (p != innerPosition()) inner_->setPosition(p);
}

// --- tree ------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->parent() == inner_.get()) {
        inner_->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

void ScrollView::onEnter() {
    Node::onEnter();
    if (!listener_->isRegistered()) Director::shared().eventDispatcher().addForNode(listener_.get(), this);
    scheduleUpdate();
}

void ScrollView::onExit() {
    Node::onExit();
    touchId_ = -1;
    dragging_ = false;
    stopScrolling();
}

void ScrollView::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    extras.enabled = touchEnabled_;
}

}  // namespace engine
