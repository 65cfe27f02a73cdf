/*
 * Checks the scene node tree: draw order, bounding boxes, space conversion, cascading opacity and
 * colour, lifecycle calls, and adding and removing children. Two node types turn call order into
 * text that can be compared: NamedNode appends its name to g_drawn when drawn, and LifeNode writes
 * enter, exit, cleanup and destruction into a log the test owns. The fixture clears g_drawn and
 * resets the shared director before a test, then resets the director again and drains the
 * autorelease pool after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Shared by NamedNode::draw, which appends to it, and drawOrder, which clears it before a visit
// and returns a copy.
std::vector<std::string> g_drawn;

// Records its name when drawn, so a visit shows the draw order.
class NamedNode : public Node {
public:
    static NamedNode* create(std::string name) {
        return makeAutoreleased<NamedNode>([&](NamedNode& n) {
            n.setName(std::move(name));
            return n.init();
        });
    }
    void draw(RenderQueue&, const Transform2D&) override { g_drawn.push_back(name()); }
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        g_drawn.clear();
    }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
    // Visits the tree from the root with an identity transform and full opacity. The queue is only
    // there because visit needs one; the result comes from g_drawn.
    static std::vector<std::string> drawOrder(Node* root) {
        g_drawn.clear();
        RenderQueue queue;
        root->visit(queue, Transform2D::identity(), 255);
        return g_drawn;
    }
};

// Compares edges and size with a tolerance of 0.001, since scaled and rotated corners carry float
// rounding.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

TEST_F(NodeTest, DrawsByZThenArrivalWithNegativeZBeforeTheParent) {
    NamedNode* root = NamedNode::create("root");
    NamedNode* a0 = NamedNode::create("a0");
    NamedNode* b1 = NamedNode::create("b1");
    root->addChild(a0, 0);
    root->addChild(b1, 1);
    root->addChild(NamedNode::create("c-1"), -1);
    root->addChild(NamedNode::create("d0"), 0);
    root->addChild(NamedNode::create("e-1"), -1);
    // The z -1 children come first in the order they were added, then the parent itself, then z 0
    // (a0, d0), then z 1 (b1), although b1 was added before d0.
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"c-1", "e-1", "root", "a0", "d0", "b1"}));

    // A node moved to another z goes behind the ones already there.
    a0->setLocalZOrder(1);
    // b1 is still at z 1 when a0 arrives there, and joins z -1 only now, so it is drawn after c-1
    // and e-1, which were there before it.
    b1->setLocalZOrder(-1);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"c-1", "e-1", "b1", "root", "d0", "a0"}));

    b1->setVisible(false);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"c-1", "e-1", "root", "d0", "a0"}));
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleRotationAndMirroring) {
    struct Case {
        const char* what;
        Vec2 anchor;
        Vec2 position;
        float sx, sy, rotation;
        Rect expected;
    };
    // Every case uses a 100 × 50 node. Centred and doubled it measures 200 × 100, so its corner is
    // (200 - 100, 100 - 50) = (100, 50). A clockwise quarter turn sends (x, y) to (y, -x), so x
    // runs 0..50 and y runs -100..0. Mirroring must still give a box with positive width.
    const Case cases[] = {
        {"plain", {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        {"centred and doubled", {0.5f, 0.5f}, {200, 100}, 2, 2, 0, {100, 50, 200, 100}},
        {"quarter turn clockwise", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"mirrored in x", {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}},
        {"mirrored about its centre", {0.5f, 0.5f}, {50, 25}, -1, 1, 0, {0, 0, 100, 50}},
        {"half turn about the centre", {0.5f, 0.5f}, {0, 0}, 1, 1, 180, {-50, -25, 100, 50}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all cases share the same check.
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        const Rect& e = c.expected;
        expectRect(n->boundingBox(), e.minX(), e.minY(), e.size.width, e.size.height);
    }
}

TEST_F(NodeTest, CascadeBoundingBoxHoldsEveryDescendantInTheParentSpace) {
    Node* container = Node::create();  // no area of its own
    container->setPosition(10, 10);
    Node* child = Node::create();
    child->setContentSize({20, 20});
    child->setPosition(100, 0);
    child->setScale(2);
    Node* grandchild = Node::create();
    grandchild->setContentSize({10, 10});
    grandchild->setPosition(-50, 0);
    grandchild->setVisible(false);  // counts all the same
    child->addChild(grandchild);
    container->addChild(child);

    expectRect(container->boundingBox(), 10, 10, 0, 0);
    // In the container's space the child covers x 100..140 and y 0..40. The grandchild covers x
    // -50..-40 in the child's space, which doubled and moved by 100 becomes 0..20. Together that
    // is x 0..140, y 0..40.
    expectRect(child->cascadeBoundingBox(), 0, 0, 140, 40);
    expectRect(container->cascadeBoundingBox(), 10, 10, 140, 40);

    // Rotation applies to the whole subtree.
    container->setRotation(90);
    // The subtree's 140 × 40 box turns to x 0..40, y -140..0, and the position (10, 10) moves it
    // to x 10..50, y -130..10.
    expectRect(container->cascadeBoundingBox(), 10, -130, 40, 140);

    // A tree with no area at all is its own (empty) box.
    Node* empty = Node::create();
    empty->setPosition(5, 6);
    empty->addChild(Node::create());
    expectRect(empty->cascadeBoundingBox(), 5, 6, 0, 0);
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertBothWays) {
    Node* root = Node::create();
    root->setPosition(100, 50);
    root->setRotation(90);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setScale(2, -1);
    root->addChild(child);

    // The child's anchor lies at its position in root space, i.e. (10, 0)
    // turned clockwise: (0, -10), plus the root position.
    Vec2 w = child->convertToWorldSpace({20, 10});
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 40, 1e-3);
    // The path back has to undo the turn, the uneven scale and the mirrored y. The points are two
    // opposite corners and one outside the node.
    for (Vec2 p : {Vec2{0, 0}, Vec2{40, 20}, Vec2{-7.5f, 3.25f}}) {
        Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereSwitchedOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 128);  // off by default

    parent->setCascadeOpacityEnabled(true);
    // The displayed value is the node's own opacity times the parent's displayed one over 255: 128
    // × 128 / 255 is 64 after rounding.
    EXPECT_EQ(child->displayedOpacity(), 64);
    EXPECT_EQ(grandchild->displayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own opacity is 255, so it shows exactly what the child displays.
    EXPECT_EQ(grandchild->displayedOpacity(), 64);

    parent->setOpacity(0);
    EXPECT_EQ(child->displayedOpacity(), 0);
    EXPECT_EQ(grandchild->displayedOpacity(), 0);
    // Coming back from 0 gives 128 again, so the displayed value has to be worked out from the
    // opacity each node was given, not from the last one displayed.
    parent->setOpacity(255);
    EXPECT_EQ(grandchild->displayedOpacity(), 128);

    Node* late = Node::create();
    child->addChild(late);
    // A node added after the switches and opacities were set must take them on when it is added.
    EXPECT_EQ(late->displayedOpacity(), 128);
    child->removeChild(late);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Channels multiply as opacity does: red 255 × 128 / 255 = 128, green 0 × 255 / 255 = 0, blue
    // 128 × 255 / 255 = 128.
    EXPECT_EQ(child->displayedColor(), (Rgb{128, 0, 128}));
    // Colour has its own switch: the child cascades opacity but not colour, so the grandchild
    // stays white.
    EXPECT_EQ(grandchild->displayedColor(), (Rgb{255, 255, 255}));
}

namespace {
// Logs its lifecycle calls.
class LifeNode : public Node {
public:
    static LifeNode* create(std::string name, std::vector<std::string>* log) {
        return makeAutoreleased<LifeNode>([&](LifeNode& n) {
            n.setName(std::move(name));
            n.log_ = log;
            return n.init();
        });
    }
    void onEnter() override {
        // The base call enters the children, so logging after it puts a child's line before its
        // parent's.
        Node::onEnter();
        log_->push_back("enter " + name());
    }
    void onExit() override {
        // Logged before the base call passes the exit on to the children, so the parent's line
        // comes first; cleanup below does the same.
        log_->push_back("exit " + name());
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name());
        Node::cleanup();
    }
    // Runs before the Node part is destroyed, so name() still works and a parent logs before the
    // children it holds are released.
    ~LifeNode() override { log_->push_back("gone " + name()); }

private:
    // Not owned: the log has to outlive the node, because the destructor writes to it too.
    std::vector<std::string>* log_ = nullptr;
};
}  // namespace

TEST_F(NodeTest, AddingToARunningParentEntersAndRemovingExits) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    ASSERT_TRUE(scene->isRunning());

    LifeNode* a = LifeNode::create("a", &log);
    a->addChild(LifeNode::create("a1", &log));
    EXPECT_FALSE(a->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(a->isPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"enter a1", "enter a"}));

    // Without clean-up the node is kept and can come back.
    log.clear();
    // The test's own reference keeps the node alive while it has no parent.
    RefPtr<Node> keep = a;
    a->removeFromParent(false);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(a->isPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit a1"}));

    log.clear();
    scene->addChild(a);
    a->removeFromParent(true);
    // Exit runs through the whole subtree before cleanup starts, and both go from parent to child.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a1", "enter a", "exit a", "exit a1", "cleanup a", "cleanup a1"}));
    EXPECT_EQ(a->parent(), nullptr);

    log.clear();
    keep = nullptr;
    // Lets go of the pool's references while the log still exists; the drain in TearDown would
    // come after the log is gone.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(log, (std::vector<std::string>{"gone a", "gone a1"}));
}

TEST_F(NodeTest, TagsAndReAddingGuard) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 3, 42);
    EXPECT_EQ(parent->childByTag(42), child);
    EXPECT_EQ(child->localZOrder(), 3);
    // The second add must change neither parent: the child stays where it is and the other node
    // stays empty.
    other->addChild(child);  // already has a parent: ignored
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(other->childCount(), 0u);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(parent->childByTag(42), nullptr);
}
