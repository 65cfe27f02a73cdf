/*
 * Feeds hand-made SDL events to the window platform and checks what comes out as touches, keys,
 * lifecycle calls and frames. In the fixture, send() goes straight to handleEvent, the listeners
 * made in SetUp write into touches, points and log, and a test then compares those with the
 * expected history. Touches and keys are read only after the director has stepped a frame, while
 * lifecycle letters are there without one. The last test opens a window with each renderer, reads
 * its pixels and resizes it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/SdlWindowPlatform.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The window platform on SDL's offscreen driver, fed synthetic events.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::shared();
        d.reset();
        d.setDesignResolution({2048, 1536});
        platform = SdlWindowPlatform::open("test", {200, 150}, {});
        ASSERT_TRUE(platform) << "no window with OpenGL on the offscreen driver (SDL_VIDEODRIVER=offscreen, Mesa EGL)";
        platform->setLifecycleCallbacks([this] { log += "B"; }, [this] { log += "F"; });
        scene = Scene::create();
        d.runWithScene(scene.get());
        TouchListener* touch = TouchListener::create();
        touch->onBegan = [this](Touch* t, Event*) { note("down", t); return true; };
        touch->onMoved = [this](Touch* t, Event*) { note("move", t); };
        touch->onEnded = [this](Touch* t, Event*) { note("up", t); };
        touch->onCancelled = [this](Touch* t, Event*) { note("cancel", t); };
        d.eventDispatcher().addWithPriority(touch, 1);
        KeyListener* key = KeyListener::create();
        key->onKeyReleased = [this](KeyCode k, Event*) { if (k == KeyCode::Back) log += "K"; };
        d.eventDispatcher().addWithPriority(key, 1);
    }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
        platform.reset();
    }
    // touches and points grow together, so points[i] is the place of touches[i]. A test that reads
    // points by index should first check how many there are.
    void note(const char* what, Touch* t) {
        touches.push_back(std::string(what) + " " + std::to_string(t->id()));
        points.push_back(t->location());
    }
    void send(const SDL_Event& e) { platform->handleEvent(e); }
    // SDL_Event is a union, so only the member that belongs to the type is filled. The rest stays
    // zero, including motion.state, so a drag is told from a plain move by the press sent before
    // it and not by the event itself.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, so x = 0.5 in the 2048-point design
    // is 1024. y is fixed at the middle row.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = 0.5f;
        return f;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::unique_ptr<SdlWindowPlatform> platform;
    RefPtr<Scene> scene;
    std::vector<std::string> touches;
    std::vector<Vec2> points;
    std::string log;
};

TEST_F(WindowEvents, TheFrameSizeReachesTheDirectorAndTheMouseIsTouchZeroInDesignPoints) {
    EXPECT_EQ(Director::shared().frameSize(), Size(200, 150));
    send(mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: nothing
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 75));
    send(mouse(SDL_MOUSEMOTION, 50, 150));
    send(mouse(SDL_MOUSEBUTTONUP, 0, 0));
    Director::shared().stepFrame();
    ASSERT_EQ(touches, (std::vector<std::string>{"down 0", "move 0", "up 0"}));
    // The window and the design are both 4:3, so one scale serves both axes and there are no bars:
    // 1536 / 150 = 10.24, and pixel (100, 75) is design point (1024, 768).
    const float scale = 1536.0f / 150.0f;  // design points per pixel
    EXPECT_NEAR(points[0].x, 100 * scale, 0.01);
    EXPECT_NEAR(points[0].y, 768, 0.01) << "pixel rows grow downwards, design y upwards";
    EXPECT_NEAR(points[1].x, 50 * scale, 0.01);
    EXPECT_NEAR(points[1].y, 0, 0.01);
    EXPECT_NEAR(points[2].y, 1536, 0.01);
}

TEST_F(WindowEvents, FingersAreTouchesOfTheirOwnAndMouseCopiesOfThemAreSkipped) {
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    send(f);
    SDL_Event copy = mouse(SDL_MOUSEBUTTONDOWN, 100, 75);
    // SDL puts this id on mouse events that it makes up from touches. Counted as well, one tap
    // would come through as two.
    copy.button.which = SDL_TOUCH_MOUSEID;
    send(copy);
    f.type = SDL_FINGERUP;
    send(f);
    Director::shared().stepFrame();
    ASSERT_EQ(touches, (std::vector<std::string>{"down 1", "up 1"}));
    EXPECT_NEAR(points[0].y, 768, 0.01);
}

TEST_F(WindowEvents, OneFingerOrTheMousePlaysAtATime) {
    // A second finger on the map while the first scrolls it opened a level; a second
    // finger on a polar level moves the dragged part by the gap between the two.
    send(finger(SDL_FINGERDOWN, 1, 0.5f));
    send(finger(SDL_FINGERDOWN, 2, 0.1f));  // put down while the first is down: ignored
    send(mouse(SDL_MOUSEBUTTONDOWN, 20, 20));  // so is the mouse
    send(finger(SDL_FINGERMOTION, 2, 0.2f));
    send(finger(SDL_FINGERMOTION, 1, 0.6f));
    send(mouse(SDL_MOUSEBUTTONUP, 20, 20));
    send(finger(SDL_FINGERUP, 1, 0.6f));
    send(finger(SDL_FINGERMOTION, 2, 0.3f));  // still down, still ignored once the first is up
    send(finger(SDL_FINGERUP, 2, 0.3f));
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 75));  // nothing down now: the mouse plays
    send(finger(SDL_FINGERDOWN, 3, 0.9f));  // and a finger waits for it
    send(mouse(SDL_MOUSEBUTTONUP, 100, 75));
    // Finger 3 was turned away at its press, so its lift reports nothing, and finger 4 shows that
    // it left nothing blocked.
    send(finger(SDL_FINGERUP, 3, 0.9f));
    send(finger(SDL_FINGERDOWN, 4, 0.9f));
    send(finger(SDL_FINGERUP, 4, 0.9f));
    Director::shared().stepFrame();
    EXPECT_EQ(touches, (std::vector<std::string>{"down 1", "move 1", "up 1", "down 0", "up 0", "down 1", "up 1"}));
}

TEST_F(WindowEvents, GoingToTheBackgroundCancelsTheTouchHeldDown) {
    // Its lift may never reach the window, and it would hold every later touch out.
    send(finger(SDL_FINGERDOWN, 5, 0.5f));
    send(finger(SDL_FINGERMOTION, 5, 0.6f));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The late lift of a cancelled touch is dropped, or finger 5 would end twice.
    send(finger(SDL_FINGERUP, 5, 0.6f));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(finger(SDL_FINGERDOWN, 6, 0.5f));
    send(finger(SDL_FINGERUP, 6, 0.5f));
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 75));
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    send(window(SDL_WINDOWEVENT_RESTORED));
    send(mouse(SDL_MOUSEBUTTONUP, 100, 75));
    send(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    send(mouse(SDL_MOUSEBUTTONUP, 50, 50));
    Director::shared().stepFrame();
    EXPECT_EQ(touches, (std::vector<std::string>{"down 1", "move 1", "cancel 1", "down 1", "up 1", "down 0",
                                                 "cancel 0", "down 0", "up 0"}));
    ASSERT_EQ(points.size(), 9u);
    // The focus event has no position of its own, so the cancel repeats the last one, 0.6 * 2048 =
    // 1228.8.
    EXPECT_NEAR(points[2].x, points[1].x, 0.01) << "cancelled where it was last";
    EXPECT_EQ(log, "BFBF");
}

TEST_F(WindowEvents, BackKeysOnReleaseLifecycleOnceEachWayAndCloseEndsTheRun) {
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));  // the press alone does nothing
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    send(key(SDL_KEYUP, SDLK_BACKSPACE));
    send(key(SDL_KEYUP, SDLK_AC_BACK));
    // Escape, backspace and AC_BACK all count as Back, while a letter leaves no mark: three Ks
    // from four releases.
    send(key(SDL_KEYUP, SDLK_a));
    Director::shared().stepFrame();
    EXPECT_EQ(log, "KKK");

    log.clear();
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));  // already in the background
    send(window(SDL_WINDOWEVENT_RESTORED));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event app{};
    app.type = SDL_APP_WILLENTERBACKGROUND;
    send(app);
    app.type = SDL_APP_DIDENTERFOREGROUND;
    send(app);
    // Six events make two round trips, as a second event in the same direction adds nothing. No
    // frame is stepped in between, so the callbacks run inside handleEvent.
    EXPECT_EQ(log, "BFBF");

    EXPECT_FALSE(Director::shared().hasEnded());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(Director::shared().hasEnded());
}

}  // namespace

// Both renderers draw the window's frame, and after a resize the frame
// follows the window, with bars where the design does not reach.
TEST(WindowFrames, EachRendererDrawsTheWindowAndFollowsAResize) {
    for (RendererChoice choice : {RendererChoice::Cpu, RendererChoice::Gl}) {
        SCOPED_TRACE(choice == RendererChoice::Cpu ? "cpu" : "gl");
        Director& d = Director::shared();
        d.reset();
        d.setDesignResolution({2048, 1536});
        auto platform = SdlWindowPlatform::open("test", {200, 150}, {}, choice);
        // The CPU round comes first, so it has been checked by the time a machine without GL skips
        // the rest.
        if (!platform && choice == RendererChoice::Gl) GTEST_SKIP() << "no GL on the offscreen driver";
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->drawsWithGl(), choice == RendererChoice::Gl);
        // The director is given a pointer to a renderer that belongs to the platform, so the reset
        // at the end of the round has to come before the platform is destroyed.
        d.setRenderer(&platform->renderer());
        const Rgba layer{200, 40, 60, 255};
        d.runWithScene(Scene::create());
        d.runningScene()->addChild(ColorLayer::create(layer, {2048, 1536}));
        auto frame = [&](int wantW, int wantH) {
            d.stepFrame();
            int w = 0, h = 0;
            std::vector<std::uint8_t> rgba;
            // Read before endFrame, because a GL back buffer has no defined content after it has
            // been swapped to the screen.
            EXPECT_TRUE(platform->renderer().readPixels(w, h, rgba));
            EXPECT_EQ(w, wantW);
            EXPECT_EQ(h, wantH);
            platform->endFrame(true);
            // Captures by value, so before keeps its own pixels after the next frame is drawn.
            // There are four bytes a pixel, row by row: (100, 75) at width 200 starts at (75 * 200
            // + 100) * 4 = 60400.
            return [=](int x, int y) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                return Rgb{p[0], p[1], p[2]};
            };
        };
        auto before = frame(200, 150);
        EXPECT_EQ(before(100, 75), layer.rgb());
        EXPECT_EQ(before(2, 75), layer.rgb());

        SDL_SetWindowSize(platform->window(), 300, 150);
        SDL_Event e{};
        // The event is handed over directly, without pumping SDL's queue, and carries no size; the
        // new size has to come from the window.
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        platform->handleEvent(e);
        EXPECT_EQ(platform->frameSize(), Size(300, 150));
        auto after = frame(300, 150);
        EXPECT_EQ(after(150, 75), layer.rgb());
        // Fitted to the height, the design is 2048 * 150 / 1536 = 200 pixels wide, which leaves
        // 100 of the 300 columns to the bars; column 2 lies in one.
        EXPECT_EQ(after(2, 75), d.clearColor().rgb()) << "a bar beside the design";
        d.reset();
        AutoreleasePool::shared().drain();
    }
}
