#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace engine {

class Action;

// What the scene dump shows of a node beyond the common fields.
struct NodeDumpExtras {
    std::optional<std::string> texture;  // resource name as the game asked for it
    std::optional<std::string> text;     // labels
    std::optional<bool> enabled;         // buttons and menu items
};

// A node of the scene graph. Children are owned (retained) by their parent
// and drawn in order of z, equal z in order of arrival; children with z < 0
// are drawn before the node itself.
class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    Node();
    virtual bool init();

    // --- placement ---------------------------------------------------------
    // Inline, as actions set position and rotation of every moving node each frame.
    void setPosition(Vec2 p) {
        position_ = p;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 position() const { return position_; }
    // (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The x scale; callers that scale uniformly read this one.
    float scale() const { return scaleX_; }
    // Degrees; positive turns clockwise.
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float rotation() const { return rotation_; }

    // --- appearance --------------------------------------------------------
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t opacity() const { return opacity_; }
    // Own opacity times the parent's displayed opacity where the parent cascades.
    std::uint8_t displayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Rgb color);
    Rgb color() const { return color_; }
    Rgb displayedColor() const { return drawTint_.rgb(); }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- tree --------------------------------------------------------------
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // Clean-up stops the child's actions and scheduled callbacks for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* childByTag(int tag) const;
    // Sorted into draw order.
    const std::vector<Node*>& children() const;
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    // --- geometry ----------------------------------------------------------
    // Inline: the traversal asks it of every node each frame; a rebuild is out of line.
    const Transform2D& nodeToParentTransform() const {
        if (transformDirty_) rebuildTransform();
        return toParent_;
    }
    Transform2D nodeToWorldTransform() const;
    Transform2D worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    // The node and all its visible-or-not descendants, in the parent's space.
    // Boxes without area (empty containers) do not pull the union towards
    // their origin; a tree with no area at all gives boundingBox().
    Rect cascadeBoundingBox() const;

    // --- lifecycle ---------------------------------------------------------
    // Called when the node (through its scene) goes on / off the stage.
    virtual void onEnter();
    virtual void onEnterFinished();
    virtual void onExitStarting();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions -----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // --- scheduled callbacks -----------------------------------------------
    // `repeat` counts the runs after the first: 0 runs once, N runs N + 1
    // times, kRepeatForever never stops. Callbacks run only while the node
    // is on the stage. A key already scheduled is updated in place.
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
    using ScheduleCallback = std::function<void(float)>;
    void schedule(ScheduleCallback callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame while on the stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Pauses this node's actions, callbacks and event listeners (done by onExit).
    void pause();
    void resume();
    // True off the stage, and after pause() until resume().
    bool isPaused() const { return paused_; }

    // --- drawing -----------------------------------------------------------
    // Walks the visible subtree in draw order, appending what it shows to
    // `queue`. Colours come from displayedColor() and displayedOpacity(),
    // which the tree keeps current; `parentOpacity` is kept for callers that
    // draw a subtree faded as a whole (255 leaves it as it is).
    virtual void visit(RenderQueue& queue, const Transform2D& parentToWorld, std::uint8_t parentOpacity = 255);
    // Draws this node alone; the base draws nothing.
    virtual void draw(RenderQueue& queue, const Transform2D& nodeToWorld);
    // The alpha to draw with: displayed opacity times the fade of the visit in progress.
    std::uint8_t drawOpacity() const { return drawTint_.a; }
    // displayedColor() with drawOpacity(): what a quad of this node is tinted with.
    Rgba drawTint() const { return drawTint_; }
    // Fills `corners` as a quad over `rect` (node space) with the node's tint and drawOpacity().
    void quadCorners(const Transform2D& nodeToWorld, const Rect& rect, RenderVertex (&corners)[4],
                     float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) const {
        quadCornersTo(nodeToWorld, rect, corners, u0, v0, u1, v1);
    }
    // The same into four vertices anywhere (straight into a RenderQueue::appendQuad).
    void quadCornersTo(const Transform2D& nodeToWorld, const Rect& rect, RenderVertex* corners, float u0 = 0,
                       float v0 = 0, float u1 = 1, float v1 = 1) const {
        const Rgba tint = drawTint_;
        corners[0] = {nodeToWorld.apply({rect.minX(), rect.minY()}), tint, u0, v1};
        corners[1] = {nodeToWorld.apply({rect.maxX(), rect.minY()}), tint, u1, v1};
        corners[2] = {nodeToWorld.apply({rect.minX(), rect.maxY()}), tint, u0, v0};
        corners[3] = {nodeToWorld.apply({rect.maxX(), rect.maxY()}), tint, u1, v0};
    }
    virtual void fillDump(NodeDumpExtras& extras) const;

protected:
    ~Node() override;
    // What every visit does first: false when the node is hidden; otherwise
    // its transform to the world and its draw opacity for this visit.
    bool startVisit(const Transform2D& parentToWorld, std::uint8_t parentOpacity, Transform2D& toWorld) {
        if (!visible_) return false;
        toWorld = parentToWorld * nodeToParentTransform();
        drawTint_.a = multiplyChannel(displayedOpacity_, parentOpacity);
        return true;
    }
    // startVisit's opacity alone: what a parent's visit gives a sprite it draws itself.
    void setVisitOpacity(std::uint8_t parentOpacity) {
        drawTint_.a = parentOpacity == 255 ? displayedOpacity_ : multiplyChannel(displayedOpacity_, parentOpacity);
    }
    // a × b / 255, rounded: opacities and colour channels through the tree.
    static std::uint8_t multiplyChannel(std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
    }
    void updateDisplayedOpacity(std::uint8_t parentOpacity);
    void updateDisplayedColor(Rgb parentColor);
    void sortChildrenIfNeeded() const;
    void markTransformDirty() { transformDirty_ = true; }

private:
    void rebuildTransform() const;
    // The same, inline: for the traversal's loop over many moving children.
    void rebuildTransformHere() const;
    // A child visited from this node's visit: a plain sprite without
    // children is drawn right here, without the two virtual calls.
    // Under a parent drawn where it stands (`identity`), the child's own
    // transform is its world one.
    static void visitChild(Node* child, QuadWriter& quads, const Transform2D& toWorld, bool identity,
                           std::uint8_t parentOpacity);

    // What a frame reads and writes of a moving sprite, together in the
    // node's first two cache lines (the reference count's included): the
    // visit's flags, the placement and the transform made from it, the tint,
    // and a picture's quad; then what a frame never reads.
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    // How a parent's visit draws this node: its own visit, or (a node of the
    // class Sprite itself without children, whose visit and draw are known)
    // the sprite's path. Unknown again whenever its children change.
    enum class VisitPath : std::uint8_t { Unknown, Own, PlainSprite };
    VisitPath visitPath_ = VisitPath::Unknown;
    std::uint8_t displayedOpacity_ = 255;
    Vec2 position_;
    float rotation_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Vec2 anchor_;
    Size contentSize_;
    // sin and cos of the rotation they were taken for.
    mutable float sinCosOf_ = 0.0f;
    mutable float cos_ = 1.0f;
    mutable float sin_ = 0.0f;
    mutable Transform2D toParent_;
    Rgba drawTint_;  // the displayed colour, and the draw opacity in alpha

protected:
    // A picture drawn as one quad, for the classes that draw one (sprites):
    // here, in the lines a frame reads anyway.
    bool singleQuad_ = false;  // a rectangle with area, inside a picture with area

private:
    Rgb color_;

protected:
    RefPtr<Texture> texture_;
    float uv_[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the one quad (v0 at the top)

private:
    int z_ = 0;
    int tag_ = kNoTag;
    bool running_ = false;
    bool paused_ = true;
    bool updateScheduled_ = false;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    mutable bool childrenDirty_ = false;
    Node* parent_ = nullptr;
    std::uint64_t arrival_ = 0;  // beside z: the sort into draw order reads both
    std::string name_;
    mutable std::vector<Node*> children_;
};

}  // namespace engine
