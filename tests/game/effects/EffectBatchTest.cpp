/*
 * Checks how an effect spreads its elements over sprite batches, one batch for each picture, and
 * that this keeps the number of draws down to the number of pictures. Launching creates the
 * batches, addElement() fills them, and elements leave them again at the end of their path. The
 * same must hold when the pictures are absent, while an effect that was not launched has no
 * batches and makes nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "EffectsTestSupport.h"
#include "effects/BubblesSprite.h"
#include "effects/FlowersSprite.h"
#include "effects/LeavesSprite.h"
#include "effects/SnowSprite.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Sprite.h"

using namespace engine;

TEST_F(EffectsTest, OneBatchPerPictureAndEveryElementShowsItsBatchsPicture) {
    effectPictures();
    struct Case {
        const char* effect;
        // A factory rather than an object, so that the loop builds each effect when its turn
        // comes.
        std::function<EffectSprite*()> make;
        std::function<std::string(int)> picture;
        int pictures;
    };
    const Case cases[] = {
        {"snow", [] { return SnowSprite::create(); },
         [](int n) { return "polar/effects/snow/sf-" + std::to_string(n) + ".png"; }, 6},
        {"leaves", [] { return LeavesSprite::create(3); },
         [](int n) { return "polar/effects/leaves/" + std::to_string(n) + ".png"; }, 7},
        {"bubbles", [] { return BubblesSprite::create(); },
         [](int n) { return "polar/effects/bubbles/bb" + std::to_string(n) + ".png"; }, 9},
        {"flowers", [] { return FlowersSprite::create(); },
         [](int n) { return "african/effects/flr-" + std::to_string(n) + ".png"; }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        RefPtr<EffectSprite> effect = c.make();
        EXPECT_EQ(effect->contentSize().width, 0.0f);  // the node itself shows nothing
        effect->launchEffectOnScreenWithSize({2048, 1536});
        ASSERT_EQ(effect->batches().size(), static_cast<std::size_t>(c.pictures));
        for (int n = 1; n <= c.pictures; ++n) {
            // Pictures are numbered from 1 and batches from 0, so picture n belongs to batch n -
            // 1.
            SpriteBatchNode* batch = effect->batches()[n - 1].get();
            EXPECT_EQ(batch->parent(), effect.get());
            ASSERT_NE(batch->texture(), nullptr);
            EXPECT_EQ(batch->texture(), TextureCache::shared().find(c.picture(n)));
        }
        scene->addChild(effect.get());
        // Leaves and flowers add the fewest, 2 a call, which still makes 80 elements for 7
        // pictures. The chance that a given picture is left out is (6/7)^80, about 4 in a million.
        for (int i = 0; i < 40; ++i) effect->addElement(2.0f);

        std::set<const SpriteBatchNode*> used;
        for (const auto& batch : effect->batches()) {
            for (Node* n : batch->children()) {
                auto* element = dynamic_cast<Sprite*>(n);
                ASSERT_NE(element, nullptr);
                EXPECT_EQ(element->texture(), batch->texture());
                used.insert(batch.get());
            }
        }
        // Pictures are picked at random among all of them.
        EXPECT_EQ(used.size(), static_cast<std::size_t>(c.pictures));

        // However many elements live, the effect draws one batch per picture
        // (drawn with no view, so the ones still above the screen count too).
        frames(1);
        RenderQueue queue;
        effect->visit(queue, Transform2D::identity());
        EXPECT_EQ(queue.batches().size(), static_cast<std::size_t>(c.pictures));
        effect->removeFromParent();
    }
}

// effectPictures() is not called here, so the six batches exist without a texture.
TEST_F(EffectsTest, MissingPicturesGiveEmptyBatchesWhoseElementsStillMoveAndGo) {
    RefPtr<SnowSprite> snow = SnowSprite::create();
    snow->launchEffectOnScreenWithSize({2048, 1152});
    ASSERT_EQ(snow->batches().size(), 6u);
    for (const auto& batch : snow->batches()) EXPECT_EQ(batch->texture(), nullptr);
    scene->addChild(snow.get());
    // Long enough for one spawn tick, which makes 20 to 40 flakes; stopping then keeps more from
    // joining.
    advance(2.0);
    snow->stopEffect();
    ASSERT_GE(snow->elementCount(), 20u);
    // The first batch may have stayed empty, since each flake's picture is drawn at random, so the
    // loop looks on through the others.
    Node* flake = snow->batches()[0]->childCount() ? snow->batches()[0]->children()[0] : nullptr;
    for (const auto& batch : snow->batches()) {
        if (!flake && batch->childCount()) flake = batch->children()[0];
    }
    ASSERT_NE(flake, nullptr);
    // Keeps the flake alive after its batch lets go of it, so its parent can still be read at the
    // end.
    RefPtr<Node> held = flake;
    const Vec2 start = flake->position();
    advance(1.0);
    EXPECT_NE(flake->position(), start);
    // With the second before, 47 s pass. The slowest flake, at scale 1/3, needs 15 / (1/3) = 45 s.
    advance(46.0);
    EXPECT_EQ(snow->elementCount(), 0u);
    EXPECT_EQ(held->parent(), nullptr);
}

TEST_F(EffectsTest, StoppingAnEffectNeverLaunchedDoesNothing) {
    RefPtr<BubblesSprite> bubbles = BubblesSprite::create();
    bubbles->stopEffect();
    EXPECT_TRUE(bubbles->batches().empty());
    scene->addChild(bubbles.get());
    // Two spawn periods, so a timer that had been set would have shown itself.
    advance(4.0);
    EXPECT_EQ(bubbles->elementCount(), 0u);
}
