/*
 * Drives AnimalAnimation nodes through stepped frames, sixty to the second, and checks which
 * picture they show, when they refuse a request and what they leave in the animation cache. The
 * fixture fills a scratch asset root, empties the shared caches and seeds the shared random
 * source, so a result does not hang on the tests run before. A test typically puts an animal on
 * the running scene, asks for a blink or an action, steps frames, then reads the lock, the file
 * names and the overlays. A held lock drops new requests, so an animation has to run out before
 * the next one can start.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalFrames.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/ScratchAssets.h"

using engine::Director;
using engine::Vec2;

namespace {

// The sizes expected below come from these two numbers: at scale 0.5 a picture covers 50 by 40,
// and at six sixteenths it is 38 pixels wide.
constexpr int kWidth = 100;
constexpr int kHeight = 80;
constexpr SDL_Color kColour = {0xff, 0x40, 0x80, 0xff};

// Every picture the tested animals can show, in a scratch asset root.
class AnimalAnimationTest : public RunningSceneTest {
protected:
    void SetUp() override {
        assets.emplace("vovava-animals-", "");
        ASSERT_TRUE(assets->made());
        // Only these four ids have pictures on disk. A test that shows another animal has to add
        // its id here first; frames 1 to 20 are written for each id, whether or not its action
        // uses them.
        for (int id : {1, 13, 14, 20}) {
            ASSERT_TRUE(assets->picture(AnimalFrames::emptyFrameName(id), kWidth, kHeight, kColour));
            for (int frame = 1; frame <= 20; ++frame)
                ASSERT_TRUE(assets->picture(AnimalFrames::frameName(id, frame), kWidth, kHeight, kColour));
        }
        // Both caches are shared by the whole process and look entries up by name or key. An
        // action left by an earlier test would break the checks that expect no entry yet.
        engine::TextureCache::shared().removeAll();
        engine::AnimationCache::shared().removeAll();
        RunningSceneTest::SetUp();
        // With a factor of 1 a picture of 100 pixels is 100 units wide, which the frame and
        // position checks count on.
        Director::shared().setContentScaleFactor(1.0f);
        // A fixed seed makes the blink pauses, the overlay picks and the repeat counts the same on
        // each run of a test.
        engine::Random::shared().seed(1234);
    }
    void TearDown() override {
        // The scene goes down first, while the asset root its pictures came from still exists.
        RunningSceneTest::TearDown();
        assets.reset();
    }

    // The scene holds the animal once it is added, so the plain pointer is good while the animal
    // stays there. A test that goes on using it after removeFromParent must retain it first.
    AnimalAnimation* onStage(int id, int state = 0) {
        AnimalAnimation* a = AnimalAnimation::createWithAnimalId(id, state);
        if (a) scene->addChild(a);
        return a;
    }
    // Overlays stay in the list after their flash and are merely made transparent, so the list's
    // size says nothing about what is visible; the opacity does.
    static int shownOverlays(const AnimalAnimation* a) {
        int n = 0;
        for (auto* o : a->getBlinkOverlays()) n += o->opacity() > 0;
        return n;
    }

    // Optional, so that SetUp and TearDown decide when the asset root comes and goes instead of
    // the fixture's constructor and destructor.
    std::optional<ScratchAssets> assets;
};

TEST_F(AnimalAnimationTest, StartingPictureByState) {
    // States 1 and 2 start with the map picture, the other three with frame 01 of the full-size
    // set.
    const std::pair<int, std::string> cases[] = {
        {0, "polar/animals/full/13/01.png"}, {1, "polar/animals/map/13.png"}, {2, "polar/animals/map/13.png"},
        {3, "polar/animals/full/13/01.png"}, {4, "polar/animals/full/13/01.png"}};
    for (const auto& [state, file] : cases) {
        AnimalAnimation* a = AnimalAnimation::createWithAnimalId(13, state);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->getPicture(), nullptr);
        EXPECT_EQ(a->getPicture()->fileName(), file) << state;
        // The picture is the single child at first; blink overlays are made on the first blink and
        // hang under the picture, not under the animal.
        EXPECT_EQ(a->childCount(), 1u);
        EXPECT_EQ(a->contentSize().width, 0.0f);  // the node itself shows nothing
        EXPECT_FALSE(a->isAnimationLocked());
    }
}

TEST_F(AnimalAnimationTest, ABlinkLocksForItsFlashAndDropsRequestsMeanwhile) {
    AnimalAnimation* a = onStage(1);
    a->runShortAnimation();
    EXPECT_TRUE(a->isAnimationLocked());
    ASSERT_EQ(a->getBlinkOverlays().size(), 1u);
    EXPECT_EQ(a->getBlinkOverlays()[0]->fileName(), "polar/animals/full/1/11.png");
    // As a child of the picture the overlay follows it, for instance while a sea animal floats.
    EXPECT_EQ(a->getBlinkOverlays()[0]->parent(), a->getPicture());
    frames(6);  // 0.1 s
    EXPECT_EQ(shownOverlays(a), 1);

    a->runShortAnimation();  // dropped
    a->runLongAnimation();   // dropped too
    // A blink that was not dropped would have started a second action on the overlay, and a long
    // action would have shown up on the picture.
    EXPECT_EQ(a->getBlinkOverlays()[0]->runningActionCount(), 1u);
    EXPECT_EQ(a->getPicture()->runningActionCount(), 0u);
    // The dropped action did not even reach the cache: the lock is tested before any frames are
    // put together.
    EXPECT_EQ(engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(1)), nullptr);

    frames(12);  // 0.3 s in: the flash is over
    EXPECT_FALSE(a->isAnimationLocked());
    EXPECT_EQ(shownOverlays(a), 0);

    a->runShortAnimation();  // blinks again, with the same overlay
    frames(1);
    // Still one overlay after two blinks, so repeated blinking does not pile up children.
    EXPECT_EQ(a->getBlinkOverlays().size(), 1u);
    EXPECT_EQ(shownOverlays(a), 1);
}

TEST_F(AnimalAnimationTest, ActionAnimationLocksUntilItsLastFrameAndStaysThere) {
    AnimalAnimation* a = onStage(1);
    a->runLongAnimation();
    EXPECT_TRUE(a->isAnimationLocked());
    a->runShortAnimation();
    // The overlays are made by the blink itself, so an empty list proves that the request ended at
    // the lock.
    EXPECT_TRUE(a->getBlinkOverlays().empty()) << "a blink during the action is dropped";

    std::set<std::string> shown;
    for (int i = 0; i < 63; ++i) {  // 1.05 s of the 1.1 s
        frames(1);
        shown.insert(a->getPicture()->fileName());
        ASSERT_TRUE(a->isAnimationLocked()) << "frame " << i;
    }
    // The action has eleven frames of 0.1 s, but its last one is picture 01 again, which leaves
    // ten different names.
    EXPECT_EQ(shown.size(), 10u);  // frames 01-10
    // 63 and 6 frames make 1.15 s, just past the 1.1 s of the action, so the lock must be open by
    // now.
    frames(6);
    EXPECT_FALSE(a->isAnimationLocked());
    EXPECT_EQ(a->getPicture()->fileName(), "polar/animals/full/1/01.png");
    engine::Animation* cached = engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(1));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->frameCount(), 11u);
}

// A solved animal on its map is drawn small: everything it shows is asked
// for at that size (0.37: six sixteenths a side) and stands where and as
// big as the full pictures would, and its action is its own cache entry,
// never the one the animal plays at full size.
TEST_F(AnimalAnimationTest, AnAnimalDrawnSmallShowsEveryPictureReducedAtTheSameSizeAndPlace) {
    AnimalAnimation* full = onStage(1, 4);
    // Both animals end up at scale 0.37, this one by setScale after creation, the other by the
    // argument to createWithAnimalId. Only the argument makes an animal ask for reduced pictures.
    full->setScale(0.37f);
    AnimalAnimation* small = AnimalAnimation::createWithAnimalId(1, 4, 0.37f);
    ASSERT_NE(small, nullptr);
    scene->addChild(small);
    for (AnimalAnimation* a : {full, small}) {
        a->setAnchorPoint({0.5f, 0});
        a->setPosition({300, 200});
    }
    EXPECT_FLOAT_EQ(small->scale(), 0.37f);
    // 0.37 of 16 is 5.92, which goes up to 6, so the reduced picture is never smaller than it is
    // drawn.
    EXPECT_EQ(small->getPicture()->fileName(), "polar/animals/full/1/01.png@6/16");
    // Six sixteenths of 100 is 37.5, which becomes 38 whole pixels. The frame must still match the
    // full one exactly, so the rounding may not leak into the size on stage.
    EXPECT_EQ(small->getPicture()->texture()->pixelWidth(), 38);  // of 100
    const engine::Rect frame = full->getOverallFrame();
    EXPECT_EQ(small->getOverallFrame(), frame);

    small->runShortAnimation();
    full->runShortAnimation();
    ASSERT_EQ(small->getBlinkOverlays().size(), 1u);
    EXPECT_EQ(small->getBlinkOverlays()[0]->fileName(), "polar/animals/full/1/11.png@6/16");
    EXPECT_EQ(small->getBlinkOverlays()[0]->boundingBox(), full->getBlinkOverlays()[0]->boundingBox());
    // Half a second outlasts the 0.3 s flash; with the lock still held, the long action below
    // would be dropped.
    frames(30);

    small->runLongAnimation();
    std::set<std::string> shown;
    // The action takes 1.1 s, so the limit of 120 frames, two seconds, is there just to end the
    // loop if the lock stays shut.
    for (int i = 0; i < 120 && small->isAnimationLocked(); ++i) {
        frames(1);
        shown.insert(small->getPicture()->fileName());
        ASSERT_EQ(small->getOverallFrame(), frame) << small->getPicture()->fileName();
    }
    EXPECT_EQ(shown.size(), 10u);
    for (const std::string& name : shown) EXPECT_EQ(name.substr(name.size() - 5), "@6/16") << name;
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    ASSERT_NE(cache.find(AnimalAnimation::longActionKey(1, 0.37f)), nullptr);
    // The full-size animal has not played yet, so an entry under the plain key could only have
    // come from the small one.
    EXPECT_EQ(cache.find(AnimalAnimation::longActionKey(1)), nullptr);

    full->runLongAnimation();
    frames(3);
    // Reduced names carry an @ with their size. This animal was only scaled afterwards, so its
    // action must play the plain files even though the small one's entry is already cached.
    EXPECT_EQ(full->getPicture()->fileName().find('@'), std::string::npos) << full->getPicture()->fileName();
    EXPECT_NE(cache.find(AnimalAnimation::longActionKey(1)), nullptr);
}

// The cache keeps an action by what it shows: another action of the same
// animal is an entry of its own and plays its own frames, and each is
// reused when it comes again.
TEST_F(AnimalAnimationTest, TwoActionsOfOneAnimalAreTwoCacheEntries) {
    const std::vector<std::string> first = {AnimalFrames::frameName(14, 1), AnimalFrames::frameName(14, 2),
                                            AnimalFrames::frameName(14, 3)};
    // Frames 5 and 4 run backwards and share no picture with the first list, so a mix-up of the
    // two entries shows at once.
    const std::vector<std::string> second = {AnimalFrames::frameName(14, 5), AnimalFrames::frameName(14, 4)};
    AnimalAnimation* a = onStage(14);
    // Plays a list of names and returns the pictures in the order they appeared. A picture that
    // stands for several frames is noted once, so {1, 2, 3} comes back as {1, 2, 3}; a list with
    // the same name twice in a row would come back shorter.
    auto play = [&](const std::vector<std::string>& names) {
        std::vector<std::string> shown;
        // The lock is taken by hand because the call below skips runLongAnimation, which otherwise
        // takes it. The end of the action opens it, and the loop waits for that.
        a->lockAnimation();
        a->createAndRunAnimationForFrameNames(names);
        for (int i = 0; i < 120 && a->isAnimationLocked(); ++i) {
            // The step comes before the reading, so the picture left over from the action before
            // is not noted as part of this one.
            frames(1);
            if (shown.empty() || shown.back() != a->getPicture()->fileName()) shown.push_back(a->getPicture()->fileName());
        }
        EXPECT_FALSE(a->isAnimationLocked());
        return shown;
    };
    EXPECT_EQ(play(first), first);
    EXPECT_EQ(play(second), second) << "the second action played the first one's frames";
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    EXPECT_EQ(cache.size(), 2u);
    engine::Animation* one = cache.find(AnimalAnimation::actionKey(first));
    engine::Animation* two = cache.find(AnimalAnimation::actionKey(second));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->frameNames(), first);
    EXPECT_EQ(two->frameNames(), second);
    EXPECT_EQ(play(first), first);
    // The same pointer means that the entry was found and played again, not replaced by an equal
    // one.
    EXPECT_EQ(cache.find(AnimalAnimation::actionKey(first)), one) << "reused";
    EXPECT_EQ(cache.size(), 2u);
}

// The long action is drawn with random repeat counts, but its key is the same
// whatever the draw, and the one its pictures are fetched ahead under.
TEST_F(AnimalAnimationTest, TheLongActionsKeyHoldsForEveryDraw) {
    for (int id = 1; id <= AnimalFrames::kAnimalCount; ++id) {
        SCOPED_TRACE(id);
        for (std::uint32_t seed : {1u, 7u, 99u}) {
            engine::Random::shared().seed(seed);
            EXPECT_EQ(AnimalAnimation::actionKey(AnimalFrames::longActionFrameNames(id)),
                      AnimalAnimation::longActionKey(id));
        }
        // Each key is compared with that of the id before, so id 1 has nothing to be compared
        // with.
        if (id > 1) {
            EXPECT_NE(AnimalAnimation::longActionKey(id), AnimalAnimation::longActionKey(id - 1));
        }
    }
}

TEST_F(AnimalAnimationTest, SameIdPlaysTheSameCachedFramesUntilTheCacheIsEmptied) {
    AnimalAnimation* first = onStage(20);
    AnimalAnimation* second = onStage(20);
    first->runLongAnimation();
    engine::Animation* cached = engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(20));
    ASSERT_NE(cached, nullptr);
    // A copy of the names, so that the check after both runs compares the entry with what it held
    // at the start.
    std::vector<std::string> drawn = cached->frameNames();

    engine::Random::shared().seed(999);  // another draw would give other counts
    second->runLongAnimation();
    EXPECT_EQ(engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(20)), cached);
    std::vector<std::string> a, b;
    // Both actions start before the first step and advance together, so their lists of pictures
    // must be equal. The limit of 400 frames, under seven seconds, keeps a stuck lock from hanging
    // the test.
    for (int i = 0; i < 400 && (first->isAnimationLocked() || second->isAnimationLocked()); ++i) {
        frames(1);
        if (a.empty() || a.back() != first->getPicture()->fileName()) a.push_back(first->getPicture()->fileName());
        if (b.empty() || b.back() != second->getPicture()->fileName()) b.push_back(second->getPicture()->fileName());
    }
    EXPECT_FALSE(first->isAnimationLocked());
    EXPECT_EQ(a, b);
    EXPECT_EQ(engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(20))->frameNames(), drawn);

    // A visit to the menu empties the cache: the next action draws its counts anew.
    engine::AnimationCache::shared().removeAll();
    // The pointer in cached is not used from here on: the cache has given up its hold, so the
    // entry has to be looked up again.
    second->runLongAnimation();
    engine::Animation* fresh = engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(20));
    ASSERT_NE(fresh, nullptr);
    // The counts of the new draw may differ, so the check is on the opening frame, which does not
    // depend on them.
    EXPECT_EQ(fresh->frameNames().front(), "polar/animals/full/20/01.png");
}

TEST_F(AnimalAnimationTest, ThePolarBearBlinksWithAnyOfItsThreeOverlays) {
    AnimalAnimation* a = onStage(20);
    std::set<int> picked;
    // One round takes 22 frames, about 0.37 s, so the 0.3 s flash is over before the next request.
    // If the three overlays are equally likely, the chance that 40 blinks miss a given one is
    // (2/3)^40, about one in ten million.
    for (int blink = 0; blink < 40; ++blink) {
        a->runShortAnimation();
        frames(2);
        const auto& overlays = a->getBlinkOverlays();
        // The first blink makes all three overlays at once, and each blink then shows one of them.
        ASSERT_EQ(overlays.size(), 3u);
        ASSERT_EQ(shownOverlays(a), 1);
        for (std::size_t i = 0; i < overlays.size(); ++i)
            if (overlays[i]->opacity() > 0) picked.insert(static_cast<int>(i));
        frames(20);
        ASSERT_FALSE(a->isAnimationLocked());
    }
    EXPECT_EQ(picked.size(), 3u);
}

// The y of the picture over `seconds`, one sample a frame.
std::vector<float> track(AnimalAnimation* a, double seconds) {
    std::vector<float> ys;
    // Adding a half rounds to the nearest frame, so that a product such as 1.45 * 60 coming out a
    // hair under 87 still gives 87 samples.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
        Director::shared().stepFrame();
        ys.push_back(a->getPicture()->position().y);
    }
    return ys;
}

TEST_F(AnimalAnimationTest, SeaAnimalsFloatFromOneAndAHalfSecondsOnStageWithLegsOfThreeTimesTheirScale) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        AnimalAnimation* a = AnimalAnimation::createWithAnimalId(13, 4);
        a->setScale(scale);
        // No parent holds the animal during the next 200 frames, so the test keeps it alive itself
        // and lets go once the scene has it.
        a->retain();
        frames(200);  // off the stage the delay does not count
        scene->addChild(a);
        a->release();
        // 1.45 s stops just short of the 1.5 s delay. Had the 200 frames off stage, over three
        // seconds, counted, the picture would be moving already.
        std::vector<float> before = track(a, 1.45);
        EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](float y) { return y == 0.0f; }));

        // At scale 1 a leg lasts 3 s and a full round 12 s; at scale 0.5 it is 1.5 s and 6 s. The
        // extra 0.2 s below covers the rest of the delay.
        float leg = 3.0f * scale;
        std::vector<float> ys = track(a, 4.0 * leg + 0.2);
        auto top = std::max_element(ys.begin(), ys.end());
        auto bottom = std::min_element(ys.begin(), ys.end());
        // The height is drawn at random between 20 and 50 either way, so the checks give a range
        // with a little room for rounding.
        EXPECT_GE(*top, 19.99f);
        EXPECT_LE(*top, 50.01f);
        EXPECT_LE(*bottom, -19.99f);
        EXPECT_GE(*bottom, -50.01f);
        // Up, back, down, back: the lowest point comes two legs after the highest.
        EXPECT_NEAR(static_cast<float>(bottom - top) / 60.0f, 2.0f * leg, 2.0f / 60.0f);
        // About 0.05 s of the delay is still to run when this track begins, so the top comes
        // slightly later than one leg, within the 0.1 s allowed.
        EXPECT_NEAR(static_cast<float>(top - ys.begin()) / 60.0f, leg, 0.1f);
        a->removeFromParent();
    }
}

TEST_F(AnimalAnimationTest, OnlySeaAnimalsInState3Or4Float) {
    // The list fails one condition at a time: animal 13 in states that do not float, then other
    // animals in states 3 and 4.
    const std::pair<int, int> still[] = {{13, 0}, {13, 2}, {13, 1}, {14, 4}, {1, 4}, {20, 3}};
    std::vector<AnimalAnimation*> animals;
    for (const auto& [id, state] : still) animals.push_back(onStage(id, state));
    AnimalAnimation* floating = onStage(13, 3);
    // After 4 s the floating animal is 2.5 s into its first leg of 3 s. It is still on its way up,
    // so its y cannot happen to be zero.
    frames(60 * 4);
    for (auto* a : animals) EXPECT_EQ(a->getPicture()->position().y, 0.0f) << a->getAnimalId() << " " << a->getState();
    EXPECT_NE(floating->getPicture()->position().y, 0.0f);
}

TEST_F(AnimalAnimationTest, OverallFrameCoversTheScaledPictureAndGrowsWhenRaised) {
    AnimalAnimation* a = onStage(1);
    a->setPosition(500, 300);
    a->setScale(0.5f);
    a->setAnchorPoint(Vec2(0.5f, 0.0f));
    EXPECT_EQ(a->getPicture()->anchorPoint().y, 0.0f);
    engine::Rect box = a->getOverallFrame();
    // The anchor is at the middle of the bottom edge: half of the 50 units of width lie left of
    // 500, which gives 475, and the bottom edge is at 300 itself.
    EXPECT_FLOAT_EQ(box.origin.x, 475.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 300.0f);
    EXPECT_FLOAT_EQ(box.size.width, 50.0f);
    EXPECT_FLOAT_EQ(box.size.height, 40.0f);

    AnimalAnimation* b = onStage(13, 4);
    b->setPosition(1000, 300);
    b->setAnchorPoint(Vec2(0.5f, 0.0f));
    float resting = b->getOverallFrame().size.height;
    EXPECT_FLOAT_EQ(resting, 80.0f);
    frames(60 * 3);  // 1.5 s to start, then half a leg up
    float y = b->getPicture()->position().y;
    ASSERT_GT(y, 5.0f);
    // The frame keeps its resting bottom edge and stretches up to the raised picture. At scale 1
    // the lift adds to the height one for one, so 80 becomes 80 + y.
    EXPECT_NEAR(b->getOverallFrame().size.height, resting + y, 0.01f);
}

TEST_F(AnimalAnimationTest, ContinuousBlinkingStartsWithinOneToFourSeconds) {
    for (int run = 0; run < 5; ++run) {
        AnimalAnimation* a = onStage(1);
        a->blinkContiniousely();
        int first = -1, count = 0;
        bool wasShown = false;
        for (int i = 0; i < 60 * 14; ++i) {
            frames(1);
            bool shown = shownOverlays(a) > 0;
            // A flash lasts many frames, so only the change from hidden to shown counts as a
            // blink.
            if (shown && !wasShown) {
                ++count;
                if (first < 0) first = i;
            }
            wasShown = shown;
        }
        EXPECT_GE(first, 60 - 2) << run;
        EXPECT_LE(first, 60 * 4 + 2) << run;
        // The rest of the 14 s at 2-6 s intervals.
        EXPECT_GE(count, 2) << run;
        // The slowest run blinks at 4 and 10 s and would next do so at 16 s, too late, which makes
        // two. The quickest blinks at 1, 3, 5, 7, 9, 11 and 13 s, which makes seven.
        EXPECT_LE(count, 7) << run;
        a->removeFromParent();
    }
}

TEST_F(AnimalAnimationTest, IdsWithoutFramesUnlockAtOnce) {
    AnimalAnimation* a = onStage(45);
    ASSERT_NE(a, nullptr);
    a->runShortAnimation();
    // The blink is checked without a step between: with nothing to play, the lock may not wait for
    // a frame to open. An animal that stayed locked would ignore requests from then on.
    EXPECT_FALSE(a->isAnimationLocked());
    a->runLongAnimation();
    frames(2);
    EXPECT_FALSE(a->isAnimationLocked());
}

// Drawn in a window, an action whose pictures are not decoded yet waits for
// them off the frame instead of decoding them there, and then plays whole.
TEST_F(AnimalAnimationTest, InAWindowAnActionWaitsForItsPicturesWithoutDecodingThemInAFrame) {
    engine::CpuRenderer renderer(1);
    renderer.setSize(kWidth, kHeight);
    // Having a renderer is what makes the action wait; in the tests without one the cache entry is
    // there as soon as runLongAnimation returns.
    Director::shared().setRenderer(&renderer);
    AnimalAnimation* a = onStage(1, 3);
    frames(1);
    engine::TextureCache& pictures = engine::TextureCache::shared();
    // Taken after one drawn frame, so that the decoding of the resting picture is not charged to
    // the action.
    const std::size_t mainThreadDecodes = pictures.decodeCounts().onMainThread;
    const std::string resting = a->getPicture()->fileName();

    a->runLongAnimation();
    EXPECT_TRUE(a->isAnimationLocked()) << "waiting for its pictures";
    EXPECT_EQ(engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(1)), nullptr);
    a->runLongAnimation();  // dropped while it waits
    std::set<std::string> shown;
    for (int i = 0; i < 3000 && a->isAnimationLocked(); ++i) {
        frames(1);
        shown.insert(a->getPicture()->fileName());
        // Stepped frames pass faster than real time, so while the entry is missing the loop sleeps
        // to give the worker thread time to decode. Without it the 3000 steps could be used up
        // first.
        if (!engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(1))) SDL_Delay(1);  // the worker is real
    }
    EXPECT_FALSE(a->isAnimationLocked());
    EXPECT_EQ(shown.size(), 10u) << "frames 01-10 all shown";
    EXPECT_EQ(a->getPicture()->fileName(), resting);
    EXPECT_EQ(pictures.decodeCounts().onMainThread, mainThreadDecodes) << "no picture decoded in a frame";
    // The renderer lives on this function's stack, so the Director must let go of it before the
    // end. The checks above are EXPECTs, which do not return early, so this line is reached.
    Director::shared().setRenderer(nullptr);
}

TEST_F(AnimalAnimationTest, LeavingTheStageTakesThePictureAndItsAnimationsAlong) {
    AnimalAnimation* a = onStage(13, 4);
    // Leaving the scene drops its hold on the animal, and the test still needs it for the checks
    // and the late requests.
    a->retain();
    // After two seconds the picture has been floating for half a second, and the blink adds a
    // second running animation, so the animal leaves with both under way.
    frames(60 * 2);
    a->runShortAnimation();
    frames(1);
    a->removeFromParent();
    EXPECT_EQ(a->childCount(), 0u);
    EXPECT_EQ(a->getPicture(), nullptr);
    EXPECT_TRUE(a->getBlinkOverlays().empty());
    // Late requests find nothing to animate and do no harm.
    a->unlockAnimation();
    // The lock was just opened by hand, so these two are not simply dropped: they get as far as
    // finding no picture and must open the lock again.
    a->runShortAnimation();
    a->runLongAnimation();
    EXPECT_FALSE(a->isAnimationLocked());
    // Steps on with the animal still retained, so that an action left running on it would show
    // itself here.
    frames(30);
    a->release();
}

}  // namespace
