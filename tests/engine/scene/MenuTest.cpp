/*
 * Drives a menu through simulated touches and checks when its items activate, which picture they
 * show and whether a touch goes on to a listener behind the menu. A fixture puts one image item on
 * a running scene, with a counting listener registered behind it. The tests feed touches to the
 * shared Director and step frames to have them handled, then read the counters and the item's
 * state. The Director, the autorelease pool and the texture cache are shared by the whole process,
 * so they are emptied around the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempAssets.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class MenuTest : public ::testing::Test {
protected:
    // The pictures have to be on disk before the item is created from their paths.
    void SetUp() override {
        Director::shared().reset();
        assets.writePng("ui/close.png", 100, 50);
        assets.writePng("ui/close-on.png", 100, 50, {0, 255, 0, 255});
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        menu = Menu::create();
        scene->addChild(menu, 10);
        item = MenuItemImage::create("ui/close.png", "ui/close-on.png", [this](MenuItem*) { ++activations; });
        item->setPosition(200, 100);  // covers 150..250 × 75..125
        menu->addChild(item);
        behind = TouchListener::create();
        // Returning true claims the touch. The count rises only when the menu has let a touch
        // through, so it tells a swallowed touch from one that merely activated nothing.
        behind->onBegan = [this](Touch*, Event*) { ++behindTouches; return true; };
        Director::shared().eventDispatcher().addWithPriority(behind, 1);
    }
    // The scene is let go first, then the autoreleased objects, and the textures they used last.
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeAll();
    }
    // One whole touch over two frames. The selected state is read into `held` after the first
    // frame, because the release in the second one unselects the item again. `item` must therefore
    // still be alive here, even when the menu is off the stage.
    void tap(Vec2 down, Vec2 up) {
        Director& d = Director::shared();
        d.touchBegan(1, down);
        d.stepFrame();
        held = item->isSelected();
        d.touchMoved(1, up);
        d.touchEnded(1, up);
        d.stepFrame();
    }

    TempAssets assets;
    // Plain pointers that own nothing: the running scene and its tree keep these nodes alive.
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    TouchListener* behind = nullptr;
    int activations = 0;
    int behindTouches = 0;
    bool held = false;
};

}  // namespace

TEST_F(MenuTest, ATouchThatEndsOnTheItemActivatesIt) {
    EXPECT_EQ(item->contentSize(), (Size{100, 50}));
    // Both points are near opposite corners of the item's 150..250 × 75..125, so a touch may
    // wander within the item and still activate it.
    tap({160, 80}, {240, 120});
    EXPECT_TRUE(held);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(behindTouches, 0);  // the menu swallowed it
    EXPECT_FALSE(item->isSelected());

    // Leaving the item before the end: no activation.
    tap({200, 100}, {400, 400});
    EXPECT_EQ(activations, 1);

    // Beginning off the item: not the menu's touch.
    tap({400, 400}, {200, 100});
    EXPECT_EQ(activations, 1);
    // One in total after three taps: the tap that began on the item and left it was swallowed too.
    EXPECT_EQ(behindTouches, 1);
}

TEST_F(MenuTest, TheSelectedImageShowsWhileHeld) {
    Node* normal = item->normalImage();
    Node* selected = item->selectedImage();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    Director::shared().touchBegan(1, {200, 100});
    Director::shared().stepFrame();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    // A cancelled touch restores the pictures as a release does, but without the callback, even
    // though it is still over the item.
    Director::shared().touchCancelled(1, {200, 100});
    Director::shared().stepFrame();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, DisabledItemsAndMenusTakeNoTouches) {
    item->setEnabled(false);
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 0);
    // A disabled item does not claim the touch, so it reaches the listener behind.
    EXPECT_EQ(behindTouches, 1);
    NodeDumpExtras extras;
    item->fillDump(extras);
    EXPECT_EQ(extras.enabled, false);
    EXPECT_EQ(extras.texture, "ui/close.png");

    item->setEnabled(true);
    menu->setEnabled(false);
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 0);
    // Enabled again before it is hidden, so that each state is tried on its own.
    menu->setEnabled(true);
    menu->setVisible(false);
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 0);
    menu->setVisible(true);
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ReplacedImagesAndAMenuThatComesBack) {
    assets.writePng("ui/big.png", 300, 300);
    Sprite* big = Sprite::create("ui/big.png");
    item->setNormalImage(big);
    item->setSelectedImage(Sprite::create("ui/big.png"));
    EXPECT_EQ(item->normalImage(), big);
    EXPECT_EQ(item->childCount(), 2u);
    EXPECT_EQ(item->contentSize(), (Size{300, 300}));
    // At 300 × 300 around (200, 100) the item covers 50..350 × -50..250; the old picture began at
    // x = 150.
    tap({60, 240}, {60, 240});  // inside the bigger item only
    EXPECT_EQ(activations, 1);

    // Taken off the stage with clean-up and put back, the menu still works.
    RefPtr<Menu> keep = menu;
    // `keep` holds the menu, and through it the item that `tap` reads, while no parent does.
    menu->removeFromParent(true);
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 1);
    scene->addChild(menu, 10);
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 2);

    // A sprite item made of nodes.
    MenuItemSprite* spriteItem =
        MenuItemSprite::create(Sprite::create("ui/close.png"), Sprite::create("ui/close-on.png"),
                               [this](MenuItem*) { activations += 10; });
    spriteItem->setPosition(1000, 1000);
    menu->addChild(spriteItem);
    tap({1000, 1000}, {1010, 1010});
    // 2 + 10: the new item's callback ran once and the first item's not at all.
    EXPECT_EQ(activations, 12);

    // One sprite as both images: shown while held and after, and replacing
    // one of the two keeps it for the other.
    Sprite* both = Sprite::create("ui/close.png");
    MenuItemSprite* shared = MenuItemSprite::create(both, both);
    EXPECT_EQ(shared->childCount(), 1u);
    shared->selected();
    EXPECT_TRUE(both->isVisible());
    shared->unselected();
    EXPECT_TRUE(both->isVisible());
    Sprite* other = Sprite::create("ui/close-on.png");
    shared->setNormalImage(other);
    EXPECT_EQ(shared->childCount(), 2u);
    EXPECT_EQ(both->parent(), shared);
    EXPECT_EQ(shared->selectedImage(), both);
    // Now neither role uses `both`, so it leaves the children, and `other` serves as both images
    // with a single entry.
    shared->setSelectedImage(other);
    EXPECT_EQ(shared->childCount(), 1u);
    EXPECT_EQ(other->parent(), shared);
}

TEST_F(MenuTest, AnActivationThatReplacesTheSceneIsAppliedAfterTheDispatch) {
    item->setCallback([this](MenuItem*) {
        ++activations;
        menu->removeFromParent();  // the menu and item go while their touch is handled
        Director::shared().replaceScene(Scene::create());
    });
    tap({200, 100}, {200, 100});
    EXPECT_EQ(activations, 1);
    // Only the addresses are compared; the old scene is not read after it has been replaced.
    EXPECT_NE(Director::shared().runningScene(), scene);
}
