#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;
class TouchListener;

// A view onto a larger inner container that the finger drags. The view's
// content size is the visible area; children added to the view go into the
// inner container, whose position is the scroll offset (0 or negative when
// scrolled right / up). While dragged, the container follows the finger;
// released, it coasts on with the finger's speed and slows down until it
// stops. Dragging and coasting keep the container within the view (the
// container's edges never come inside the view's), unless bounce is on: then
// it may be pulled past an edge with resistance and springs back when let
// go. setInnerPosition places the container anywhere, without clamping; a
// coordinate that is no number comes back inside at the next frame.
// The view draws no scroll bar and does not clip its content.
//
// Widgets inside the view (buttons) pass their touches on to it, so dragging
// on a button scrolls too; a touch that has moved more than
// kDragThreshold points becomes a drag and no longer counts as a tap.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    static constexpr float kDragThreshold = 30.0f;
    // Coasting speed kept after one second (speed decays exponentially).
    static constexpr float kDecayPerSecond = 0.135f;
    // Below this speed (points per second) coasting stops.
    static constexpr float kStopSpeed = 10.0f;

    static ScrollView* create();

    void setDirection(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }
    // The view size; the inner container grows to at least this size.
    void setContentSize(Size size) override;
    // At least the view's size on each side.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    Node* innerContainer() const { return inner_.get(); }
    void setInnerPosition(Vec2 position);
    Vec2 innerPosition() const;
    // Off by default.
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    // On by default; off, listeners under the view see every touch as well.
    void setSwallowTouches(bool swallow);
    bool isSwallowingTouches() const;
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    bool isDragging() const { return dragging_; }
    // Being dragged, coasting or springing back.
    bool isScrolling() const;
    // Coasting speed in points per second.
    Vec2 velocity() const { return velocity_; }
    void stopScrolling();
    // Whether a point in world coordinates lies inside the view.
    bool containsWorldPoint(Vec2 world) const;

    // Touches claimed by widgets inside the view, passed on so that the view
    // scrolls with them. Receiving a touch both ways is harmless.
    void childTouchBegan(Touch* touch);
    void childTouchMoved(Touch* touch);
    void childTouchEnded(Touch* touch);
    // Whether the touch has turned into a drag of this view.
    bool hasTakenOver(int touchId) const { return touchId == touchId_ && dragging_; }

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void fillDump(NodeDumpExtras& extras) const override;

protected:
    ScrollView() = default;
    ~ScrollView() override;
    bool init() override;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    bool beginTouch(Touch* touch);
    void moveTouch(Touch* touch);
    void endTouch(Touch* touch, bool fling);
    // The container position limits: min is at most max on each axis.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clamped(Vec2 p) const;
    // `p` with an axis that is no number put back inside (the drag and the
    // spring start from there); every other coordinate as it is.
    Vec2 withNumbers(Vec2 p) const;
    Vec2 onAxes(Vec2 v) const;

    RefPtr<Node> inner_;
    RefPtr<TouchListener> listener_;
    Direction direction_ = Direction::Horizontal;
    bool bounce_ = false;
    bool touchEnabled_ = true;

    int touchId_ = -1;
    Vec2 touchStart_;
    Vec2 lastTouch_;
    bool dragging_ = false;
    // Finger movement per frame over the last frames, for the release speed.
    static constexpr std::size_t kSpeedFrames = 6;
    std::array<Vec2, kSpeedFrames> recent_{};
    std::size_t recentCount_ = 0;
    Vec2 pendingDelta_;
    float lastDt_ = 1.0f / 60.0f;
    Vec2 velocity_;
    bool coasting_ = false;
};

}  // namespace engine
