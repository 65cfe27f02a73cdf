/*
 * Checks what the kinds of node put into a RenderQueue: vertices, indices and batches, and from
 * these their place, tint, culling and draw order. Most tests build a small tree, visit it with a
 * chosen transform and fade, and read the queue; nothing is drawn on a screen. Two tests compare
 * queues instead: the one a parent fills for its children against the one their own visits fill,
 * which must match vertex by vertex. The nodes are autoreleased, and the fixture resets the shared
 * Director, pool and texture cache between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempAssets.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

class NodeKindsTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    // Nodes go before the texture cache is emptied, since sprites refer to textures.
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeAll();
    }
    // Visits the root as if it stood directly in the world at full opacity, with no view set.
    // Every call starts from an empty queue, so counts from two calls never add up.
    static RenderQueue draw(Node* root) {
        RenderQueue queue;
        root->visit(queue, Transform2D::identity(), 255);
        return queue;
    }
    // An opaque white picture, four bytes a pixel, so vertex colours show the tint and opacity
    // alone.
    static Texture* texture(int w, int h) {
        return Texture::createWithPixels("t.png", w, h, std::vector<std::uint8_t>(w * h * 4, 255), 1.0f);
    }
};

// A sprite that draws a colour square over itself as well.
class MarkedSprite : public Sprite {
public:
    static MarkedSprite* create(Texture* texture) {
        return makeAutoreleased<MarkedSprite>([&](MarkedSprite& s) {
            return s.initWithTexture(texture, {0, 0, texture->contentSize().width, texture->contentSize().height});
        });
    }
    // The extra quad has no texture, so it cannot join the picture's batch: this sprite yields two
    // batches where a plain one yields one. A parent that queued the picture itself, without
    // calling this override, would lose the mark.
    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override {
        Sprite::draw(queue, nodeToWorld);
        RenderVertex corners[4];
        quadCorners(nodeToWorld, {0, 0, 1, 1}, corners);
        queue.addQuad(nullptr, corners);
    }
};

}  // namespace

TEST_F(NodeKindsTest, ASpriteUnderAParentDrawsAsItsOwnVisitDraws) {
    // A parent's visit draws plain sprites without children itself: whatever
    // the sprite, what it queues must be what the sprite's own visit queues.
    Texture* tex = texture(8, 4);
    // `fade` is the opacity handed to the visit, on top of the sprite's own.
    struct Case {
        const char* what;
        Sprite* sprite;
        std::uint8_t fade;
    };
    Sprite* withChild = Sprite::createWithTexture(tex);
    withChild->addChild(Sprite::createWithTexture(tex, {0, 0, 4, 4}));
    Sprite* hidden = Sprite::createWithTexture(tex);
    hidden->setVisible(false);
    Sprite* tinted = Sprite::createWithTexture(tex, {2, 0, 4, 2});
    tinted->setColor({10, 200, 30});
    tinted->setOpacity(99);
    const Case cases[] = {{"plain", Sprite::createWithTexture(tex), 255},
                          {"plain, faded visit", Sprite::createWithTexture(tex), 128},
                          {"tinted part of the picture", tinted, 200},
                          {"with a child", withChild, 255},
                          {"hidden", hidden, 255},
                          {"another class's draw", MarkedSprite::create(tex), 255},
                          {"repeating", Sprite::createWithTexture(tex, {0, 0, 24, 4}), 255}};
    // Under a turned, mirrored parent, and under one drawn where it stands
    // (whose sprites' own transforms are their world ones).
    struct Placement {
        const char* what;
        Vec2 position;
        float rotation, scaleX, scaleY;
    };
    // The negative y scale mirrors the sprites, and the uneven scales skew those that are turned
    // themselves. The second placement leaves the parent's transform an identity.
    const Placement placements[] = {{"turned parent", {30, 40}, 20, 1.5f, -2.0f}, {"parent at the origin", {0, 0}, 0, 1, 1}};
    for (const Placement& at : placements) {
        SCOPED_TRACE(at.what);
        for (const Case& k : cases) {
            Node* parent = Node::create();
            parent->setPosition(at.position);
            parent->setRotation(at.rotation);
            parent->setScale(at.scaleX, at.scaleY);
            k.sprite->setPosition(7, -3);
            k.sprite->setRotation(33);
            parent->addChild(k.sprite);
            RenderQueue underParent;
            parent->visit(underParent, Transform2D::identity(), k.fade);
            RenderQueue alone;
            // The parent was visited with the identity, so its own transform is the world
            // transform its children get; passing it here puts the lone visit in the same place.
            k.sprite->visit(alone, parent->nodeToParentTransform(), k.fade);
            // Stops the test on a mismatch, since the loop below indexes both queues by one count.
            ASSERT_EQ(underParent.vertices().size(), alone.vertices().size()) << k.what;
            for (std::size_t i = 0; i < alone.vertices().size(); ++i) {
                const RenderVertex &a = underParent.vertices()[i], &b = alone.vertices()[i];
                EXPECT_EQ(a.position, b.position) << k.what << " vertex " << i;
                EXPECT_EQ(a.color, b.color) << k.what << " vertex " << i;
                EXPECT_EQ(a.u, b.u) << k.what << " vertex " << i;
                EXPECT_EQ(a.v, b.v) << k.what << " vertex " << i;
            }
            EXPECT_EQ(underParent.indices(), alone.indices()) << k.what;
            EXPECT_EQ(underParent.batches().size(), alone.batches().size()) << k.what;
            // Opacity times fade, divided by 255 and rounded to nearest: the tinted sprite gives
            // (99 * 200 + 127) / 255 = 78. A hidden sprite is not given the fade and keeps 255.
            // This holds whether the parent or the sprite itself did the drawing.
            EXPECT_EQ(k.sprite->drawOpacity(),
                      k.sprite->isVisible() ? (k.sprite->displayedOpacity() * k.fade + 127) / 255 : 255)
                << k.what;
            // Taken off without clean-up, so the same sprite can go under the next placement's
            // parent.
            k.sprite->removeFromParent(false);
        }
    }
    // The cases draw what they should at all: the mark, the child and the repeats.
    EXPECT_EQ(draw(cases[5].sprite).batches().size(), 2u);
    // Two quads, the sprite's and its child's. Without such counts, two queues that were both
    // wrongly empty would have passed the comparison above.
    EXPECT_EQ(draw(withChild).vertices().size(), 8u);
    // The rectangle is 24 wide over a picture 8 wide, so three repeats of four vertices. The
    // indices 5 and 6 follow the order of `cases`.
    EXPECT_EQ(draw(cases[6].sprite).vertices().size(), 12u);
    EXPECT_TRUE(draw(hidden).vertices().empty());
}

// A node that draws a fan of triangles with a picture: quads queued after
// it with the same picture join a batch that holds other geometry.
class FanNode : public Node {
public:
    // The texture is held by a plain pointer, so it has to outlive the node; here the test's own
    // textures do.
    static FanNode* create(Texture* texture) {
        return makeAutoreleased<FanNode>([&](FanNode& n) {
            n.texture_ = texture;
            return n.init();
        });
    }
    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override {
        // Five vertices, not a multiple of four, so quads that follow in the same batch no longer
        // start at a multiple of four from its first vertex.
        const RenderVertex v[5] = {{nodeToWorld.apply({0, 0}), {}, 0, 0}, {nodeToWorld.apply({10, 0}), {}, 1, 0},
                                   {nodeToWorld.apply({10, 10}), {}, 1, 1}, {nodeToWorld.apply({0, 10}), {}, 0, 1},
                                   {nodeToWorld.apply({5, 15}), {}, 0.5f, 1}};
        // Three triangles: two make the square, the third stands on its top edge.
        const std::uint32_t i[9] = {0, 1, 2, 0, 2, 3, 3, 2, 4};
        queue.addTriangles(texture_, v, 5, i, 9);
    }

private:
    Texture* texture_ = nullptr;
};

TEST_F(NodeKindsTest, AParentsChildrenQueueWhatTheirOwnVisitsQueueInOrder) {
    // A parent draws its plain sprites as one run of quads: whatever lies
    // between them (other kinds of node, its own picture, pictures that
    // change, sprites off screen or hidden, a queue that has to grow), the
    // queue must hold what each child's own visit queues, in draw order.
    Texture* a = texture(8, 4);
    Texture* b = Texture::createWithPixels("b.png", 4, 4, std::vector<std::uint8_t>(64, 128), 1.0f);
    // With the anchor at its corner and no position, rotation or scale, the parent's transform is
    // the identity. The default centre anchor would shift the children by half the parent's
    // picture.
    for (const bool atOrigin : {false, true}) {
        SCOPED_TRACE(atOrigin ? "parent at the origin" : "turned parent");
        Sprite* parent = Sprite::createWithTexture(b);
        if (!atOrigin) {
            parent->setPosition(300, 200);
            parent->setRotation(-15);
            parent->setScale(0.75f);
        } else {
            parent->setAnchorPoint({0, 0});
        }
        auto add = [&](Node* child, int z, Vec2 at) {
            child->setPosition(at);
            // The angle depends on the layer: -7, 0, 7 and 14 degrees for z from -1 to 2, so a
            // child drawn in the wrong layer shows in its vertices.
            child->setRotation(static_cast<float>(z * 7 % 40));
            parent->addChild(child, z);
        };
        add(Sprite::createWithTexture(a), -1, {5, 5});
        add(FanNode::create(a), -1, {9, 9});
        for (int i = 0; i < 300; ++i) {  // more quads than a fresh queue has room for
            // Forty of one picture and then ten of the other, spread over three layers by i % 3,
            // so batches break and resume within each layer.
            Sprite* s = Sprite::createWithTexture(i % 50 < 40 ? a : b);
            if (i % 37 == 5) s->setVisible(false);
            if (i % 23 == 7) s->setOpacity(60);
            add(s, i % 3, {static_cast<float>(i % 20) * 12.0f, static_cast<float>(i / 20) * 9.0f});
            // Equal z keeps the order of adding, so this fan lands in the middle of layer 1,
            // between sprites 100 and 103. All three use picture `a`, which makes quads, fan and
            // quads share a batch.
            if (i == 100) add(FanNode::create(a), 1, {40, 40});
            // The next two go in the midst of layers 2 and 0 and interrupt the run of plain
            // sprites there: one has its own draw, the other a child.
            if (i == 150) add(MarkedSprite::create(a), 2, {60, 10});
            if (i == 200) {
                Sprite* withChild = Sprite::createWithTexture(a);
                withChild->addChild(Sprite::createWithTexture(b));
                add(withChild, 0, {70, 30});
            }
        }
        add(Sprite::createWithTexture(a), 0, {-5000, 0});  // off screen: left out
        for (const std::uint8_t fade : {std::uint8_t{255}, std::uint8_t{140}}) {
            const Rect view{-100, -100, 2000, 2000};
            RenderQueue whole;
            whole.setView(view);
            parent->visit(whole, Transform2D::identity(), fade);
            // Each child on its own, in draw order, the parent's picture after those below it.
            RenderQueue oneByOne;
            // Both queues need the same view, or the sprite off screen would be left out of one
            // only.
            oneByOne.setView(view);
            const Transform2D toWorld = parent->nodeToParentTransform();
            bool drewParent = false;
            for (Node* child : parent->children()) {
                // Children below zero come before the parent's picture and the rest after it. The
                // loop relies on children() being in draw order and on a child at zero or above
                // being there to trigger the parent's draw.
                if (!drewParent && child->localZOrder() >= 0) {
                    // draw() takes no fade: the parent's picture uses the one left by the parent's
                    // visit just above, so that visit has to come first.
                    parent->draw(oneByOne, toWorld);
                    drewParent = true;
                }
                child->visit(oneByOne, toWorld, fade);
            }
            ASSERT_EQ(whole.vertices().size(), oneByOne.vertices().size());
            // Of the 300 sprites in the loop 8 are hidden (i = 5, 42, up to 264), which leaves
            // 292. The bound makes sure that the queues compared are long ones.
            EXPECT_GT(whole.vertices().size(), 4u * 250);
            for (std::size_t i = 0; i < whole.vertices().size(); ++i) {
                const RenderVertex &p = whole.vertices()[i], &q = oneByOne.vertices()[i];
                ASSERT_TRUE(p.position == q.position && p.color == q.color && p.u == q.u && p.v == q.v)
                    << "vertex " << i << " fade " << int(fade);
            }
            EXPECT_EQ(whole.indices(), oneByOne.indices());
            ASSERT_EQ(whole.batches().size(), oneByOne.batches().size());
            for (std::size_t i = 0; i < whole.batches().size(); ++i) {
                const RenderBatch &p = whole.batches()[i], &q = oneByOne.batches()[i];
                // Equal vertices and indices could still be split into different draw calls, so
                // the batch ranges are compared as well.
                EXPECT_TRUE(p.texture == q.texture && p.firstIndex == q.firstIndex && p.indexCount == q.indexCount &&
                            p.firstVertex == q.firstVertex && p.vertexCount == q.vertexCount && p.quads == q.quads)
                    << "batch " << i;
            }
        }
    }
}

TEST_F(NodeKindsTest, SpriteFromAFileTakesThePictureSizeAndAMissingOneGivesAnEmptySprite) {
    TempAssets assets;
    assets.writePng("pics/box.png", 40, 20);
    Sprite* sprite = Sprite::create("pics/box.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), (Size{40, 20}));
    EXPECT_EQ(sprite->anchorPoint(), (Vec2{0.5f, 0.5f}));
    sprite->setPosition(100, 100);
    RenderQueue queue = draw(sprite);
    ASSERT_EQ(queue.vertices().size(), 4u);
    EXPECT_EQ(queue.batches()[0].texture, sprite->texture());
    // 40 × 20 centred on (100, 100) spans 80..120 × 90..110. Corner 0 is the bottom left and
    // corner 3 the top right, an order the other tests rely on too.
    EXPECT_EQ(queue.vertices()[0].position, (Vec2{80, 90}));  // bottom-left
    EXPECT_EQ(queue.vertices()[3].position, (Vec2{120, 110}));
    EXPECT_FLOAT_EQ(queue.vertices()[0].v, 1.0f);  // picture rows run from the top
    NodeDumpExtras extras;
    sprite->fillDump(extras);
    EXPECT_EQ(extras.texture, "pics/box.png");

    // The count is shared by the process, so it starts from zero here for the check of exactly one
    // missing picture.
    resetMissingResources();
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    Sprite* missing = Sprite::create("pics/none.png");
    // A missing file still gives a usable node, so callers can add, place and remove it without a
    // null check; it has no size and draws nothing.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture(), nullptr);
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    EXPECT_EQ(missingResourceCount(), 1u);
    scene->addChild(missing);
    missing->setPosition(5, 5);
    EXPECT_TRUE(draw(scene).vertices().empty());
    missing->removeFromParent();
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(NodeKindsTest, TextureRectPicksPartOfThePictureAndRepeatsPastIt) {
    Texture* tex = texture(10, 10);
    Sprite* part = Sprite::createWithTexture(tex, {5, 0, 5, 10});
    part->setAnchorPoint({0, 0});
    RenderQueue q = draw(part);
    ASSERT_EQ(q.vertices().size(), 4u);
    // The rectangle starts at 5 of 10 pixels across, so u runs from 0.5 to 1.
    EXPECT_FLOAT_EQ(q.vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(q.vertices()[3].u, 1.0f);

    // 25 × 15 over a 10 × 10 picture: three columns by two rows of tiles.
    Sprite* tiled = Sprite::createWithTexture(tex, {0, 0, 25, 15});
    tiled->setAnchorPoint({0, 0});
    // The size is the rectangle's, not the picture's, even where the picture has to repeat to fill
    // it.
    EXPECT_EQ(tiled->contentSize(), (Size{25, 15}));
    q = draw(tiled);
    ASSERT_EQ(q.vertices().size(), 6u * 4u);
    ASSERT_EQ(q.batches().size(), 1u);
    // The top row starts at the rectangle's top, the last column is half a picture.
    const RenderVertex* topRight = &q.vertices()[2 * 4];
    // Tiles go row by row from the top, so the third ends the top row. Columns are 10, 10 and 5
    // wide, which puts it at x 20..25; its full height of 10 below the top edge gives y 5..15.
    // Half a picture across makes its right edge u = 0.5.
    EXPECT_EQ(topRight[0].position, (Vec2{20, 5}));
    EXPECT_EQ(topRight[3].position, (Vec2{25, 15}));
    EXPECT_FLOAT_EQ(topRight[3].u, 0.5f);
    EXPECT_FLOAT_EQ(topRight[3].v, 0.0f);
    // The fourth tile opens the second row, where 5 of the 15 points remain. It shows the upper
    // half of the picture, so v at its bottom edge is 0.5 and not 1.
    const RenderVertex* bottomLeft = &q.vertices()[3 * 4];
    EXPECT_EQ(bottomLeft[0].position, (Vec2{0, 0}));
    EXPECT_EQ(bottomLeft[3].position, (Vec2{10, 5}));
    EXPECT_FLOAT_EQ(bottomLeft[0].v, 0.5f);

    // Emptying the texture empties the sprite.
    tiled->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(tiled->contentSize(), (Size{0, 0}));
    EXPECT_TRUE(draw(tiled).vertices().empty());
}

TEST_F(NodeKindsTest, SpritesOfOneTextureShareABatchUntilSomethingElseIsDrawn) {
    Texture* tex = texture(4, 4);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex);
    for (int i = 0; i < 3; ++i) batch->addChild(Sprite::createWithTexture(tex));
    EXPECT_EQ(draw(batch).batches().size(), 1u);
    batch->addChild(ColorLayer::create({0, 0, 0, 255}, {4, 4}), 1);
    batch->addChild(Sprite::createWithTexture(tex), 2);
    // Sprites, layer, sprite: the last one has the first batch's texture but may not join it, as
    // it would then be drawn under the layer.
    EXPECT_EQ(draw(batch).batches().size(), 3u);
}

TEST_F(NodeKindsTest, ColorLayerTintAndOpacity) {
    ColorLayer* layer = ColorLayer::create({10, 20, 30, 128}, {50, 60});
    Node* parent = Node::create();
    // Without this the parent's opacity would not reach the layer, and its alpha would stay 128.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->addChild(layer);
    RenderQueue q = draw(parent);
    ASSERT_EQ(q.vertices().size(), 4u);
    // 128 * 128 / 255 is about 64; the colour channels are not touched by the fade.
    EXPECT_EQ(q.vertices()[0].color, (Rgba{10, 20, 30, 64}));
    EXPECT_EQ(q.vertices()[3].position, (Vec2{50, 60}));
    EXPECT_EQ(q.batches()[0].texture, nullptr);
}

TEST_F(NodeKindsTest, ParallaxChildrenMoveAtTheirRatioOfTheContainersScreenPosition) {
    Node* inner = Node::create();  // the scrolled content
    ParallaxNode* parallax = ParallaxNode::create();
    inner->addChild(parallax);
    Node* front = Node::create();
    Node* middle = Node::create();
    Node* back = Node::create();
    // After the z order come the ratio and the offset. A child should appear at its offset plus
    // the ratio times the container's screen position, for x and y apart.
    parallax->addChild(front, 2, {1, 1}, {300, 0});
    parallax->addChild(middle, 1, {0.5f, 1}, {100, 0});
    parallax->addChild(back, -1, {0.25f, 1}, {0, 768});
    // A child's position is in the parallax node's space, so that node converts it, not the child.
    auto screenX = [&](Node* n) { return parallax->convertToWorldSpace(n->position()).x; };
    auto screenY = [&](Node* n) { return parallax->convertToWorldSpace(n->position()).y; };

    draw(inner);
    EXPECT_FLOAT_EQ(screenX(front), 300);
    EXPECT_FLOAT_EQ(screenX(middle), 100);

    inner->setPosition(-1000, 0);
    // Moving the container does not move the children to their new places by itself; the visit
    // does. The middle one is put at 600 in the node's space, which with the container at -1000
    // appears at -400.
    draw(inner);
    EXPECT_FLOAT_EQ(screenX(front), 300 - 1000);
    EXPECT_FLOAT_EQ(screenX(middle), 100 - 500);
    EXPECT_FLOAT_EQ(screenX(back), -250);
    EXPECT_FLOAT_EQ(screenY(back), 768);

    // Between frames the positions can be brought up to date on request.
    inner->setPosition(-2000, 0);
    parallax->updateChildPositions();
    EXPECT_FLOAT_EQ(screenX(middle), 100 - 1000);

    // The removed child's ratio must go with it: the next visit places the remaining children and
    // should not reach for this one.
    parallax->removeChild(middle);
    inner->setPosition(0, 0);
    draw(inner);
    EXPECT_FLOAT_EQ(screenX(front), 300);

    // On the stage the frame's update keeps them right with nothing drawn.
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    scene->addChild(inner);
    inner->setPosition(-400, 0);
    // No visit here, only the frame's step: a quarter of -400 is -100.
    Director::shared().stepFrame();
    EXPECT_FLOAT_EQ(screenX(back), -100);
}

TEST_F(NodeKindsTest, DrawNodeShapesAreTransformedAndFaded) {
    DrawNode* d = DrawNode::create();
    d->setPosition(100, 0);
    d->setOpacity(128);
    d->drawSolidRect({0, 0}, {10, 20}, {255, 0, 0, 255});
    RenderQueue q = draw(d);
    ASSERT_EQ(q.vertices().size(), 4u);
    // The rectangle's far corner (10, 20) moved by the node's 100 to the right.
    EXPECT_EQ(q.vertices()[3].position, (Vec2{110, 20}));
    EXPECT_EQ(q.vertices()[0].color, (Rgba{255, 0, 0, 128}));

    d->clear();
    EXPECT_TRUE(d->isEmpty());
    d->drawDot({0, 0}, 5, {0, 255, 0, 255});
    q = draw(d);
    // One triangle for each segment of the circle. The node is still at (100, 0) with its old
    // opacity: clear() removes shapes, not the node's properties.
    EXPECT_EQ(q.indices().size(), 3u * DrawNode::kCircleSegments);
    for (const RenderVertex& v : q.vertices()) EXPECT_LE(v.position.distance({100, 0}), 5.001f);

    // A horizontal segment 4 points wide spans 2 points either side, with round ends.
    d->clear();
    d->setPosition(0, 0);
    d->drawSegment({0, 0}, {30, 0}, 4, {0, 0, 255, 255});
    q = draw(d);
    // Starts beyond any drawn point, so the first vertex sets all four limits.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const RenderVertex& v : q.vertices()) {
        minY = std::min(minY, v.position.y); maxY = std::max(maxY, v.position.y);
        minX = std::min(minX, v.position.x); maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR(minY, -2, 1e-4);
    EXPECT_NEAR(maxY, 2, 1e-4);
    // The round ends add half the width beyond the segment's 0..30, giving -2..32. The tight
    // tolerance holds only if the ends have corners on the axis itself.
    EXPECT_NEAR(minX, -2, 1e-4);
    EXPECT_NEAR(maxX, 32, 1e-4);
}

TEST_F(NodeKindsTest, LabelTakesTheSizeOfItsRenderedText) {
    TempAssets assets;
    // Rendering needs a real font, so this one must be installed on the machine that runs the
    // test.
    assets.copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts/test.ttf");
    Label* label = Label::create("Ab", "fonts/test.ttf", 40);
    ASSERT_NE(label, nullptr);
    const Size two = label->contentSize();
    // Loose bounds around the font size of 40, because the exact measures depend on the font and
    // its rendering.
    EXPECT_GT(two.width, 20);
    EXPECT_GT(two.height, 30);
    EXPECT_LT(two.height, 80);
    label->setString("Abcdef");
    EXPECT_GT(label->contentSize().width, two.width * 2);
    // The height belongs to the font's line, not to the letters: a longer text on one line must
    // not change it.
    EXPECT_FLOAT_EQ(label->contentSize().height, two.height);

    label->setTextColor({81, 76, 67, 255});
    label->setColor({255, 255, 255});
    RenderQueue q = draw(label);
    ASSERT_EQ(q.vertices().size(), 4u);
    // The text colour reaches the vertices, and the white node colour multiplies it without
    // changing it.
    EXPECT_EQ(q.vertices()[0].color, (Rgba{81, 76, 67, 255}));
    EXPECT_EQ(q.batches()[0].texture, label->texture());

    Label* noFont = Label::create("Ab", "fonts/none.ttf", 40);
    ASSERT_NE(noFont, nullptr);
    EXPECT_EQ(noFont->contentSize(), (Size{0, 0}));
    EXPECT_TRUE(draw(noFont).vertices().empty());
    // TearDown empties the texture cache but not this one, which would otherwise carry the test's
    // font into later tests.
    FontCache::shared().clear();
}

TEST_F(NodeKindsTest, WhatLiesWhollyOffTheScreenIsNotDrawnButItsChildrenStillAre) {
    // A 100 x 100 view; sprites 20 x 20 centred at the given point, possibly turned.
    struct Case {
        const char* name;
        Vec2 at;
        float degrees;
        bool drawn;
    };
    // Upright, a sprite reaches 10 from its centre: from -11 it ends at -1, outside. Turned by 45
    // degrees its bounds reach about 14.14: from -12 to 2.14, which overlaps the view, but from
    // -16 only to -1.86. The upright bounds around the turned sprite decide, so the rotation has
    // to be counted in.
    const Case cases[] = {
        {"inside", {50, 50}, 0, true},
        {"over the left edge", {-5, 50}, 0, true},
        {"just past the left edge", {-11, 50}, 0, false},
        {"past the right edge", {111, 50}, 0, false},
        {"above", {50, 111}, 0, false},
        {"below", {50, -11}, 0, false},
        {"turned into the corner", {-12, -12}, 45, true},  // its tip reaches in
        {"turned, yet out", {-16, -16}, 45, false},
    };
    Texture* pic = texture(20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(pic);
        sprite->setPosition(c.at);
        sprite->setRotation(c.degrees);
        RenderQueue queue;
        queue.setView({0, 0, 100, 100});
        sprite->visit(queue, Transform2D::identity(), 255);
        EXPECT_EQ(queue.vertices().size(), c.drawn ? 4u : 0u);
    }

    // A child that reaches back in is drawn though its parent is off screen,
    // and colour quads and triangle runs are left out the same way.
    RefPtr<Sprite> parent = Sprite::createWithTexture(pic);
    // The parent's own picture spans -60..-40 across and is out of view. Its children measure from
    // its bottom-left corner, which is at (-60, 40).
    parent->setPosition(-50, 50);
    Sprite* child = Sprite::createWithTexture(pic);
    // In the world the centre is (20, 50), so the child's bottom-left corner is at (10, 40).
    child->setPosition(80, 10);
    parent->addChild(child);
    ColorLayer* away = ColorLayer::create(Rgba(1, 2, 3, 255), {10, 10});
    away->setPosition(300, 0);
    parent->addChild(away);
    DrawNode* dots = DrawNode::create();
    // Far off inside the node's own space, while the node stands at its origin: the culling has to
    // look at the drawn points, not at the node's position.
    dots->drawDot({500, 500}, 5, Rgba(255, 255, 255, 255));
    parent->addChild(dots);
    RenderQueue queue;
    queue.setView({0, 0, 100, 100});
    parent->visit(queue, Transform2D::identity(), 255);
    ASSERT_EQ(queue.batches().size(), 1u);
    EXPECT_EQ(queue.batches()[0].texture, pic);
    EXPECT_EQ(queue.vertices().size(), 4u);  // the child only
    EXPECT_EQ(queue.vertices()[0].position, (Vec2{10, 40}));

    // In view the same nodes are all drawn.
    away->setPosition(70, 0);
    // -60 - 390 + 500 = 50 across and 40 - 490 + 500 = 50 up: the dot is now in the middle of the
    // view.
    dots->setPosition(-390, -490);
    queue.clear();
    parent->visit(queue, Transform2D::identity(), 255);
    // The colour quad and the dot both have no texture and follow one another, so they share a
    // batch.
    EXPECT_EQ(queue.batches().size(), 2u);  // the child, then the colour quad and the dot
}

TEST_F(NodeKindsTest, ASpriteDrawnByItsParentDrawsChildrenItGainsAfterwards) {
    // The parent draws a plain sprite itself until the sprite has children;
    // children added or removed after a visit count from the next one.
    Texture* tex = texture(8, 4);
    Node* parent = Node::create();
    Sprite* sprite = Sprite::createWithTexture(tex);
    parent->addChild(sprite);
    Sprite* child = Sprite::createWithTexture(tex, {0, 0, 4, 4});
    // Holds the child while it is out of the tree, when the sprite's own hold on it is gone;
    // balanced by the release at the end.
    child->retain();
    EXPECT_EQ(draw(parent).vertices().size(), 4u);
    sprite->addChild(child);
    EXPECT_EQ(draw(parent).vertices().size(), 8u);
    sprite->removeChild(child, false);
    // Back to one quad: having had a child must leave no trace in how the parent draws the sprite.
    EXPECT_EQ(draw(parent).vertices().size(), 4u);
    sprite->addChild(child);
    EXPECT_EQ(draw(parent).vertices().size(), 8u);
    child->release();
}
