/*
 * Runs a touch scene on a live director and checks what its base class promises: measured area,
 * forwarded touches and keys, press feedback, corner items, volume toggle, loading overlay and
 * node removal. The fixture puts a probe layer in a running scene, and the tests drive it through
 * simulated taps and stepped frames, then read counters, node state and recorded audio. Time
 * passes only when a test steps frames, so every delayed effect needs an advance before it is
 * checked. Actions increment a fixture counter, which is how running twice or not at all shows up.
 */
#include <gtest/gtest.h>

#include "tests/support/ShellTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/TouchScene.h"

using namespace engine;

namespace {

// A touch scene that shows what the base keeps to itself.
class ProbeScene : public TouchScene {
public:
    ProbeScene() = default;
    // initialSetup runs only once init has succeeded; a false return tells makeAutoreleased that
    // the scene could not be built.
    static ProbeScene* create() {
        return makeAutoreleased<ProbeScene>([](ProbeScene& s) {
            if (!s.init()) return false;
            s.initialSetup();
            return true;
        });
    }
    // Records the key without calling the base, so a Back press leaves a trace in the list and
    // nothing else happens in these tests.
    void androidBackAction(KeyCode key, Event*) override { keys.push_back(key); }
    // Counts first and then hands the touch to the base, so the answer the dispatcher gets is
    // still the base's own.
    bool onTouchBegan(Touch* t, Event* e) override {
        ++touchesBegan;
        return TouchScene::onTouchBegan(t, e);
    }
    Size visible() const { return visibleSize; }
    Vec2 center() const { return visibleCenter; }

    std::vector<KeyCode> keys;
    int touchesBegan = 0;
};

class TouchSceneTest : public ShellTest {
protected:
    void SetUp() override {
        // The base fixture has to go first: it makes the assets folder that picture() writes into
        // and resets the director that later runs the scene.
        ShellTest::SetUp();
        picture("b.png", 200, 100);
        scene = Scene::create();
        probe = ProbeScene::create();
        scene->addChild(probe);
        Director::shared().runWithScene(scene);
        // The base fixture leaves the sound off, and the click tests expect an audible volume of
        // 0.7.
        Sounds::getInstance()->soundOn = true;
    }

    // A button at (500, 400) covering x 400..600, y 350..450, whose tap runs
    // the press feedback with a counting action.
    Button* pressButton(bool pressEffect) {
        Button* button = Button::create("b.png");
        button->setPosition(500, 400);
        button->setTouchHandler([this, pressEffect](Button* sender, TouchEventType type) {
            // A tap sends several event types; reacting to the last one alone gives one feedback
            // run per tap.
            if (type != TouchEventType::Ended) return;
            probe->buttonTapped(sender, Call::create([this] { ++actions; }), pressEffect);
        });
        probe->addChild(button);
        return button;
    }

    Scene* scene = nullptr;
    ProbeScene* probe = nullptr;
    int actions = 0;
};

TEST_F(TouchSceneTest, MeasuresTheVisibleAreaAndForwardsTouchesAndKeys) {
    EXPECT_EQ(probe->visible(), Size(2048, 1536));
    EXPECT_EQ(probe->center(), Vec2(1024, 768));
    tap({100, 100});
    EXPECT_EQ(probe->touchesBegan, 1);
    Director::shared().keyReleased(KeyCode::Back);
    frames(1);
    ASSERT_EQ(probe->keys.size(), 1u);
    EXPECT_EQ(probe->keys[0], KeyCode::Back);

    // Off the stage: the key listener is gone with the scene's children.
    KeyListener* keys = probe->backKeyListener();
    ASSERT_NE(keys, nullptr);
    // Holds the probe past the scene change, so its children, listener and key list can still be
    // read once the old scene has let go of it.
    RefPtr<ProbeScene> keep(probe);
    // Gives the probe a child of its own, so the count of zero below means children were really
    // removed.
    probe->addChild(Sprite::create("b.png"));
    Director::shared().replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(keys->isRegistered());
    EXPECT_EQ(probe->childCount(), 0u);
    Director::shared().keyReleased(KeyCode::Back);
    frames(1);
    // The second Back came after the scene left the stage, so the list still holds only the first.
    EXPECT_EQ(probe->keys.size(), 1u);
}

TEST_F(TouchSceneTest, PressFeedbackClicksDipsThenActsThenEnables) {
    for (bool pressEffect : {true, false}) {
        SCOPED_TRACE(pressEffect);
        // Both rounds share one fixture, so the counter and the audio records start afresh for
        // each press style.
        actions = 0;
        audio->clearRecords();
        Button* button = pressButton(pressEffect);
        tap({500, 400});
        // Taken after tap() has stepped the frame that follows the release, so the times measured
        // from here are allowed to be one frame off.
        const double upAt = now();
        EXPECT_FALSE(button->isEnabled());
        float smallest = button->scale();
        double actedAt = -1;
        // Half a second is well past the 0.2 s delay, so the loop sees the whole dip and would
        // also catch a second, late action. Sampling each frame is what finds the smallest scale.
        while (now() < upAt + 0.5) {
            frames(1);
            smallest = std::min(smallest, button->scale());
            if (actions > 0 && actedAt < 0) {
                actedAt = now();
                EXPECT_TRUE(button->isEnabled());  // enabled in the same step, after the action
            }
            if (actedAt < 0) {
                EXPECT_FALSE(button->isEnabled());
            }
        }
        EXPECT_EQ(actions, 1);
        EXPECT_NEAR(actedAt - upAt, 0.2, Director::kFrameSeconds + 1e-6);
        // Only the press effect shrinks the button; without it the scale never leaves 1, though
        // the delay before the action is the same.
        EXPECT_NEAR(smallest, pressEffect ? 0.95f : 1.0f, 1e-3);
        EXPECT_NEAR(button->scale(), 1.0f, 1e-4);
        auto clicks = records("effect", "sounds/click.mp3");
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_FLOAT_EQ(clicks[0].volume, 0.7f);
        // Only the upper bound matters: a click played during the tap's own frames gives a zero or
        // negative difference and passes.
        EXPECT_LE(clicks[0].time - upAt, Director::kFrameSeconds + 1e-6);
        // The next round puts its button at the same spot, so this one must not stay there to take
        // the tap.
        button->removeFromParent();
    }
}

TEST_F(TouchSceneTest, DoubleTapsRunTheActionOnce) {
    Button* button = pressButton(true);
    // The first tap disables the button until its action has run, so the next two find it disabled
    // and add neither an action nor a click.
    tap({500, 400});
    tap({500, 400});
    tap({500, 400});
    advance(0.5);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(records("effect", "sounds/click.mp3").size(), 1u);
    EXPECT_TRUE(button->isEnabled());
    // Once enabled again the button takes a fresh tap, which shows the block is temporary.
    tap({500, 400});
    advance(0.5);
    EXPECT_EQ(actions, 2);

    // The same for a menu item.
    Menu* menu = Menu::create();
    probe->addChild(menu);
    int itemActions = 0;
    MenuItemImage* item = MenuItemImage::create("b.png", "b.png", [&](MenuItem* sender) {
        probe->menuItemTapped(sender, Call::create([&] { ++itemActions; }), true);
    });
    item->setPosition(1500, 400);
    menu->addChild(item);
    tap({1500, 400});
    tap({1500, 400});
    advance(0.5);
    EXPECT_EQ(itemActions, 1);
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(TouchSceneTest, NoButtonOrNoCallbackDoesNothing) {
    Button* button = Button::create("b.png");
    probe->addChild(button);
    // With no action to run, the button is neither disabled nor clicked; otherwise it could stay
    // disabled with nothing to enable it.
    probe->buttonTapped(button, nullptr, true);
    probe->buttonTapped(nullptr, Call::create([this] { ++actions; }), true);
    probe->menuItemTapped(nullptr, Call::create([this] { ++actions; }), true);
    // Longer than the feedback delay, so an action wrongly scheduled above would have run by now.
    advance(0.5);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(records("effect").empty());
}

TEST_F(TouchSceneTest, CloseAndVolumeItemsSitInTheTopCorners) {
    picture("ui/close.png", 120, 90);
    picture("ui/sound-on.png", 150, 60);
    picture("ui/sound-off.png", 150, 60);
    int closed = 0;
    MenuItemImage* close = probe->setupCloseButton([&](MenuItem*) { ++closed; });
    ASSERT_NE(close, nullptr);
    // The centre sits two thirds of the picture's size from the corner: 120 x 90 gives 80 and 60
    // here, and the 150 x 60 volume picture gives 100 and 40 below.
    EXPECT_EQ(close->position(), Vec2(80, 1536 - 60));
    EXPECT_EQ(close->anchorPoint(), Vec2(0.5f, 0.5f));
    MenuItemImage* volume = probe->setupVolumeButton({});
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->position(), Vec2(2048 - 100, 1536 - 40));

    Menu* menu = Menu::create();
    probe->addChild(menu);
    menu->addChild(close);
    tap({80, 1536 - 60});
    EXPECT_EQ(closed, 1);
}

TEST_F(TouchSceneTest, VolumeItemTogglesTheSoundAndItsPicture) {
    picture("ui/sound-on.png", 150, 60);
    picture("ui/sound-off.png", 150, 60);
    // Anything that is not a sprite comes back as "?", so a wrong image type fails the comparison
    // instead of crashing the test.
    auto shown = [](MenuItemSprite*, Node* image) {
        auto* sprite = dynamic_cast<Sprite*>(image);
        return sprite ? sprite->fileName() : std::string("?");
    };
    Sounds::getInstance()->soundOn = false;
    Sounds::getInstance()->musicWorld = 1;
    Menu* menu = Menu::create();
    probe->addChild(menu);
    // Declared before the call and captured by reference: the callback needs the item that
    // setupVolumeButton has yet to return, and by the time a tap runs it the variable is set.
    MenuItemImage* volume = nullptr;
    volume = probe->setupVolumeButton([&](MenuItem* item) {
        probe->menuItemTapped(item, Call::create([&] { probe->changeVolumeSettings(volume); }), true);
    });
    ASSERT_NE(volume, nullptr);
    menu->addChild(volume);
    EXPECT_EQ(volume->tag(), 1);
    EXPECT_EQ(shown(volume, volume->normalImage()), "ui/sound-off.png");

    // Kept from before the first toggle, so the second tap also checks that the item still answers
    // in the same place after its picture changed.
    const Vec2 at = volume->position();
    tap(at);
    advance(0.3);
    EXPECT_TRUE(Sounds::getInstance()->soundOn);
    EXPECT_EQ(volume->tag(), 0);
    EXPECT_EQ(shown(volume, volume->normalImage()), "ui/sound-on.png");
    EXPECT_EQ(shown(volume, volume->selectedImage()), "ui/sound-on.png");
    EXPECT_TRUE(volume->isEnabled());
    // The click belongs to the press and the toggle to the action after it, so its volume follows
    // the setting before the change: 0 when switching on, 0.7 when switching off.
    auto clicks = records("effect", "sounds/click.mp3");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.0f);  // turning the sound on is silent
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.85f);

    tap(at);
    advance(0.3);
    EXPECT_FALSE(Sounds::getInstance()->soundOn);
    EXPECT_EQ(volume->tag(), 1);
    EXPECT_EQ(shown(volume, volume->normalImage()), "ui/sound-off.png");
    clicks = records("effect", "sounds/click.mp3");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(clicks[1].volume, 0.7f);  // turning it off still clicks
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
}

TEST_F(TouchSceneTest, LoadingOverlayCoversTheSceneAndFadesItsPictureIn) {
    // World 0 marks the book's loading screen, which has a call of its own instead of a world
    // number.
    const std::pair<int, const char*> worlds[] = {
        {1, "polar/ui/loading.png"}, {2, "african/ui/loading.png"}, {3, "halloween/ui/loading.png"}, {0, "ui/loading-book.png"}};
    for (const auto& [world, pictureName] : worlds) {
        SCOPED_TRACE(pictureName);
        picture(pictureName, 400, 300);
        if (world == 0) {
            probe->showLoadingBook();
        } else {
            probe->showLoading(world);
        }
        EXPECT_TRUE(probe->isLoadingShown());
        // Earlier rounds' overlays are not removed by the test, so this must return the newest
        // one; the picture name checked below tells them apart.
        Node* overlay = probe->loadingOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->parent(), probe);
        EXPECT_EQ(overlay->localZOrder(), 100001);
        EXPECT_NE(dynamic_cast<ColorLayer*>(overlay), nullptr);
        EXPECT_EQ(overlay->contentSize(), Size(2048, 1536));
        EXPECT_EQ(overlay->position(), Vec2(0, 0));
        EXPECT_EQ(overlay->color(), Rgb::black());
        EXPECT_EQ(overlay->opacity(), 255);
        ASSERT_EQ(overlay->childCount(), 1u);
        auto* image = dynamic_cast<Button*>(overlay->children()[0]);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->shownPicture(), pictureName);
        EXPECT_EQ(image->position(), Vec2(1024, 768));
        EXPECT_FLOAT_EQ(image->scale(), 1.25f);
        EXPECT_EQ(image->opacity(), 0);
        // The fade takes half a second: strictly between clear and opaque at 0.25 s, fully opaque
        // at 0.5 s.
        advance(0.25);
        EXPECT_GT(image->opacity(), 0);
        EXPECT_LT(image->opacity(), 255);
        advance(0.25);
        EXPECT_EQ(image->opacity(), 255);
    }
}

// The overlay is black from edge to edge: nothing hidden under it answers a
// tap, whether the tap lands on its picture or beside it.
TEST_F(TouchSceneTest, NothingUnderTheLoadingOverlayHearsATouch) {
    picture("polar/ui/loading.png", 400, 300);  // 1000 x 750 points at its 1.25 scale, in the middle
    Button* button = pressButton(true);          // at the lower left, beside the picture
    tap({500, 400});
    advance(0.3);
    // Proves that both targets answer before the overlay is up. The touch count of 1 after two
    // taps also shows that the button kept the first tap from the scene.
    ASSERT_EQ(actions, 1);
    tap({1900, 1400});
    ASSERT_EQ(probe->touchesBegan, 1);

    probe->showLoading(1);
    // The picture covers x 524..1524 and y 393..1143, so the three taps land on the hidden button
    // just left of it, on the picture, and beyond it at the upper right.
    for (Vec2 at : {Vec2{500, 400}, Vec2{1024, 768}, Vec2{1900, 1400}}) {
        SCOPED_TRACE(testing::Message() << "tap at " << at.x << ", " << at.y);
        tap(at);
        advance(0.3);
        EXPECT_EQ(actions, 1);
        EXPECT_EQ(probe->touchesBegan, 1);
    }
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(TouchSceneTest, RemoveNodeAsACallBackDropsTheNode) {
    Sprite* sprite = Sprite::create("b.png");
    probe->addChild(sprite);
    // The node is removed from inside its own running sequence, the case where dropping it at once
    // could pull it away from under the action.
    sprite->runAction(Sequence::create({Delay::create(0.1f), Call::create([this, sprite] {
                                            probe->removeNode(sprite, probe);
                                        })}));
    EXPECT_EQ(probe->childCount(), 1u);
    advance(0.2);
    EXPECT_EQ(probe->childCount(), 0u);
    // A null node must be accepted quietly; the test passes by getting through this call.
    probe->removeNode(nullptr, probe);
}

}  // namespace
