/*
 * Plays a polar jigsaw level from its first frame to its way out, feeding it finger and key events
 * on the game clock and reading back positions, sounds and stored progress. The helpers build on
 * each other: start puts the level on the stage and fills `level`, parkAll clears the table, and
 * dropInPlace and solveAll place parts through real drags. Because `level` is read by nearly every
 * helper, start has to succeed first. Generated pictures with one opaque band per part make it
 * exact where a finger hits and where it misses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "LevelTestSupport.h"
#include "animals/AnimalAnimation.h"
#include "animals/AnimalFrames.h"
#include "app/AppShell.h"
#include "effects/BubblesSprite.h"
#include "effects/LeavesSprite.h"
#include "effects/SnowSprite.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "levels/LevelScenePolar.h"
#include "levels/WritingVovava.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/RunningScene.h"

using engine::Director;
using engine::Vec2;

namespace {

constexpr int kLevel = 3;  // anchor (0.4, 0.4), snow
constexpr int kPartW = 200;
constexpr int kPartH = 100;
// Ten bands of 20 columns fill the 200 of kPartW exactly, so tag 9 ends at column 199. A change to
// one of these numbers needs a matching change to the other.
constexpr int kBand = 20;  // part with tag t is opaque over columns [20t, 20t + 20)

class LevelScenePolarTest : public LevelTest {
protected:
    // The base set-up goes first: it creates the scratch asset root the pictures are written to
    // and points FileUtils at the scratch writable folder before the progress objects are set up.
    void SetUp() override {
        LevelTest::SetUp();
        makeLevelPictures(kLevel);
        GameProgressInfo::getSharedGameInfo(1)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
    }

    // Writes the pictures of one level into the scratch assets. Tests that start another level
    // than kLevel must call this for its id before start.
    void makeLevelPictures(int id) {
        const std::string cut = "polar/animals/cut/" + std::to_string(id);
        picture(cut + "-empty.png", kPartW, kPartH, {255, 255, 255, 255});
        // File numbers run from 1 while tags run from 0: picture 3 belongs to tag 2 and is opaque
        // over columns 40 to 59.
        for (int k = 1; k <= 10; ++k)
            band(cut + "-cut-" + std::to_string(k) + ".png", kPartW, kPartH, kBand * (k - 1), kBand * k);
        picture(cut + "-bg.png", 64, 64, {30, 60, 90, 255});
        picture(cut + "-full.png", 400, 300);
        picture("polar/animals/full/" + std::to_string(id) + "/01.png", kPartW, kPartH);
        finalePictures("polar");
    }

    // Gives null when no scene was created and also when the new scene is not the running one
    // after a frame, so tests assert on the result before they touch `level`. A second call
    // replaces the scene, and part pointers taken before it must not be used again.
    LevelScenePolar* start(int id = kLevel) {
        engine::Scene* scene = LevelScenePolar::createScene(id);
        if (!scene) return nullptr;
        Director::shared().runWithScene(scene);
        frames(1);  // a scene replacing another is on the stage after a frame
        level = find<LevelScenePolar>(scene);
        return Director::shared().runningScene() == scene ? level : nullptr;
    }

    // Returns a snapshot in list order. The level's own list changes while parts are placed or
    // tried, so loops that drop parts run over this copy.
    std::vector<engine::Sprite*> loose() const {
        std::vector<engine::Sprite*> out;
        for (const auto& p : level->getParts()) out.push_back(p.get());
        return out;
    }
    // Searches the loose parts only, so a part already placed gives null.
    engine::Sprite* partWithTag(int tag) const {
        for (const auto& p : level->getParts())
            if (p->tag() == tag) return p.get();
        return nullptr;
    }
    // Every loose part far off screen, out of the way of the fingers.
    void parkAll() {
        int i = 0;
        // Neighbours stand 400 points apart, twice the width of a part, so parked parts do not
        // overlap: the first is at x -3000, the tenth at -6600.
        for (engine::Sprite* p : loose()) p->setPosition(-3000.0f - 400.0f * i++, -3000.0f);
    }
    // Moves the part so that its lower-left corner lies `offset` from the outline's.
    void putCorner(engine::Sprite* part, Vec2 offset) {
        const engine::Rect outline = level->getEmptyPicture()->boundingBox();
        const engine::Rect box = part->boundingBox();
        // Shifts by the difference of the two corners, so the part's anchor does not matter. With
        // the outline's corner at (944, 728), an offset of (0, -300) brings the part's corner to
        // (944, 428).
        part->setPosition(part->position() + (outline.origin + offset - box.origin));
    }
    // Measures what putCorner sets: (0, 0) means the part lies exactly on the outline.
    Vec2 cornerGap(engine::Sprite* part) const {
        return part->boundingBox().origin - level->getEmptyPicture()->boundingBox().origin;
    }
    // A point on the opaque band of the part.
    static Vec2 fingerOn(engine::Sprite* part) {
        const engine::Rect box = part->boundingBox();
        // For tag 4 this is 80 + 10 = 90 points right of the box's left edge, at half height. It
        // follows the part's current position, so a point taken before a move is stale after it.
        return {box.minX() + kBand * part->tag() + kBand / 2.0f, box.midY()};
    }

    // Picks the part and drags it by `delta` in `steps` moves.
    void drag(engine::Sprite* part, Vec2 delta, int steps = 4) {
        // Taken once before the touch, because the part's box travels with the finger from here
        // on.
        const Vec2 from = fingerOn(part);
        down(from);
        // Each point is counted from the start, so the last move lands on from + delta, where the
        // finger is then lifted. Keep a single step longer than 2 points: shorter ones are held
        // back by the level, and the end of the drag could be lost.
        for (int i = 1; i <= steps; ++i) move(from + delta * (static_cast<float>(i) / steps));
        up(from + delta);
    }
    // Drops the part with its corner exactly on the outline's, dragged in from below.
    void dropInPlace(engine::Sprite* part) {
        // Starting 300 points below makes this a real drag. A part that is only tapped stays loose
        // even when it lies exactly in place.
        putCorner(part, {0, -300});
        drag(part, {0, 300});
    }
    void solveAll() {
        parkAll();
        // Runs over the copy from loose(), since each part dropped in place leaves the level's
        // list. The quarter second after a drop lets its snap move end before the next part is
        // touched.
        for (engine::Sprite* p : loose()) {
            dropInPlace(p);
            advance(0.25);
        }
    }

    // A plain pointer that does not keep the level alive. Tests that look at the level while or
    // after its scene goes away hold a RefPtr as well.
    LevelScenePolar* level = nullptr;
};

TEST_F(LevelScenePolarTest, PartsStartWithTheirVisibleCentresOnShuffledSlots) {
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(level->getParts().size(), 10u);
    ASSERT_EQ(level->getPartImages().size(), 10u);
    // The parts take z orders 2 to 11, so 12 is the next one to hand out.
    EXPECT_EQ(level->getZCounter(), 12);
    std::set<std::pair<int, int>> slots, used;
    for (int k = 1; k <= 10; ++k) {
        // Slots and centres are rounded to whole points, so that small float differences do not
        // make equal places look different in the sets.
        const Vec2 s = level->initialPartPosition(k);
        slots.insert({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))});
    }
    // Numbers outside 1 to 10 have no slot and give the origin.
    EXPECT_EQ(level->initialPartPosition(0), Vec2(0, 0));
    EXPECT_EQ(level->initialPartPosition(11), Vec2(0, 0));
    for (int k = 1; k <= 10; ++k) {
        // Only the places are shuffled: the list itself still runs in tag order.
        engine::Sprite* part = level->getParts()[k - 1].get();
        EXPECT_EQ(part->tag(), k - 1);
        EXPECT_EQ(part->localZOrder(), k + 1);
        EXPECT_EQ(part->fileName(), "polar/animals/cut/3-cut-" + std::to_string(k) + ".png");
        const engine::Rect box = part->boundingBox();
        const Vec2 c = level->getResources().partCenter(k);
        // The centre is a fraction of the picture, measured from its lower-left corner. A part
        // with centre (0.5, 0.25) would be compared at 100 points across and 25 up.
        used.insert({static_cast<int>(std::lround(box.minX() + c.x * box.size.width)),
                     static_cast<int>(std::lround(box.minY() + c.y * box.size.height))});
    }
    EXPECT_EQ(used, slots);  // each slot holds exactly one part's visible centre
    const engine::Rect outline = level->getEmptyPicture()->boundingBox();
    // The anchor (0.4, 0.4) sits on the stage centre (1024, 768), which puts the corner at 1024 -
    // 80 = 944 and 768 - 40 = 728.
    EXPECT_EQ(outline.origin, Vec2(1024 - 0.4f * kPartW, 768 - 0.4f * kPartH));
}

TEST_F(LevelScenePolarTest, SnapsWithinSixtyFivePointsOfTheOutlineCorner) {
    struct Case {
        Vec2 gap;
        bool placed;
    };
    // The limit is a straight-line distance and includes 65 itself: (39, 52) is exactly 65 long
    // and snaps. (-46, -46.1) is about 65.12 long and stays loose, though neither axis alone comes
    // near 65.
    const Case cases[] = {{{0, 0}, true}, {{39, 52}, true}, {{-65, 0}, true}, {{0, 65.1f}, false}, {{-46, -46.1f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap.x << "," << c.gap.y);
        // Each case needs a fresh level, as a placed part is no longer in the loose list for
        // partWithTag to find.
        ASSERT_NE(start(), nullptr);
        parkAll();
        engine::Sprite* part = partWithTag(4);
        // Starts the part back by the whole drag, so that it ends at the wanted gap. For (39, 52)
        // it starts at (-111, -148) and is carried by (150, 200).
        putCorner(part, c.gap + Vec2(-150, -200));
        audio->clearRecords();
        drag(part, {150, 200});
        // On release the part is still where the finger left it, for both outcomes. The snap is a
        // move that takes time afterwards.
        EXPECT_NEAR(cornerGap(part).x, c.gap.x, 1e-3);
        EXPECT_NEAR(cornerGap(part).y, c.gap.y, 1e-3);
        const auto list = loose();
        if (c.placed) {
            // The part leaves the loose list at the release, not at the end of its snap, and drops
            // to z order 1, below the loose parts that start at 2.
            EXPECT_EQ(std::find(list.begin(), list.end(), part), list.end());
            EXPECT_EQ(part->localZOrder(), 1);
            advance(0.2);
            EXPECT_EQ(cornerGap(part), Vec2(0, 0));  // moved onto the outline
            EXPECT_EQ(records("effect").size(), 1u);
            // rfind with position 0 tests for a prefix, so the sound may be any of the bell files.
            EXPECT_EQ(records("effect")[0].file.rfind("sounds/bell-", 0), 0u);
        } else {
            ASSERT_EQ(list.size(), 10u);
            EXPECT_EQ(list.back(), part);  // tried parts go to the end
            const Vec2 dropped = part->position();
            // Longer than a snap takes, so a part that began to move by mistake would be caught.
            advance(0.5);
            EXPECT_EQ(part->position(), dropped);
            EXPECT_TRUE(records("effect").empty());
        }
        EXPECT_FALSE(level->isPartDragged());
        EXPECT_FALSE(level->isPartMoved());
    }
}

// The 2 point threshold is measured from the last applied point, not from the last event. A slow
// drag made of tiny moves therefore still carries the part, and nothing of the way is lost.
TEST_F(LevelScenePolarTest, SmallFingerMotionsAccumulateUntilTheyPassTwoPoints) {
    ASSERT_NE(start(), nullptr);
    parkAll();
    engine::Sprite* part = partWithTag(2);
    part->setPosition(600, 600);
    const Vec2 from = fingerOn(part);
    down(from);
    move(from + Vec2(1, 0));
    EXPECT_EQ(part->position(), Vec2(600, 600));
    move(from + Vec2(2, 0));  // exactly 2: still nothing
    EXPECT_EQ(part->position(), Vec2(600, 600));
    move(from + Vec2(2, 1));  // 2.24 since the last applied move
    EXPECT_EQ(part->position(), Vec2(602, 601));
    move(from + Vec2(3.5f, 1));  // 1.5 from the last applied point
    EXPECT_EQ(part->position(), Vec2(602, 601));
    move(from + Vec2(4.5f, 1));  // 2.5: the whole way at once
    // The part has moved by 4.5 in all, the same as the finger since it touched down, so it stays
    // fixed under it.
    EXPECT_EQ(part->position(), Vec2(604.5f, 601));
    up(from + Vec2(4.5f, 1));
}

TEST_F(LevelScenePolarTest, ATapRaisesAPartButNeverPlacesIt) {
    ASSERT_NE(start(), nullptr);
    parkAll();
    engine::Sprite* part = partWithTag(0);
    putCorner(part, {0, 0});  // lies exactly in place
    // The pick gives the part the counter's value and then raises the counter. On a fresh level
    // the part gets 12 and the counter goes to 13.
    const int z = level->getZCounter();
    down(fingerOn(part));
    up(fingerOn(part));
    EXPECT_EQ(loose().size(), 10u);
    EXPECT_EQ(loose().front(), part);  // order untouched
    EXPECT_EQ(part->localZOrder(), z);
    EXPECT_EQ(level->getZCounter(), z + 1);
    // Waits well past the length of a snap, so a placement that only starts late would show up
    // too.
    advance(1.0);
    EXPECT_FALSE(level->isFinishing());
    EXPECT_TRUE(records("effect").empty());
}

TEST_F(LevelScenePolarTest, ATransparentPlaceInsideThePictureDoesNotPick) {
    ASSERT_NE(start(), nullptr);
    parkAll();
    engine::Sprite* part = partWithTag(5);  // opaque over columns 100-119 only
    part->setPosition(700, 700);
    const engine::Rect box = part->boundingBox();
    // Column 30 lies inside the box but outside the band from 100 to 119, so only a test of the
    // pixel, not of the box, rejects it.
    const Vec2 transparent{box.minX() + 30, box.midY()};
    ASSERT_TRUE(box.contains(transparent));
    const int z = part->localZOrder();
    down(transparent);
    EXPECT_FALSE(level->isPartDragged());
    // Far beyond the 2 point threshold, so a part that had been picked would have moved.
    move(transparent + Vec2(50, 50));
    up(transparent + Vec2(50, 50));
    EXPECT_EQ(part->position(), Vec2(700, 700));
    EXPECT_EQ(part->localZOrder(), z);
}

TEST_F(LevelScenePolarTest, OfOverlappingPartsTheOneNearerTheFrontOfTheListIsDragged) {
    ASSERT_NE(start(), nullptr);
    parkAll();
    engine::Sprite* first = partWithTag(1);   // columns 20-39, index 1
    engine::Sprite* second = partWithTag(3);  // columns 60-79, index 3
    // List order decides, not drawing order: `second` has z order 5 against 3 for `first` and is
    // drawn above it, yet `first` is picked.
    first->setPosition(700, 700);
    second->setPosition(660, 700);  // both opaque bands over x 620-639
    const Vec2 finger{630, 700};
    down(finger);
    EXPECT_EQ(level->getDraggedPart(), first);
    EXPECT_GT(first->localZOrder(), second->localZOrder());
    // The drop ends far from the outline, so the part stays loose and goes to the end of the list.
    move(finger + Vec2(0, 80));
    up(finger + Vec2(0, 80));
    EXPECT_EQ(first->position(), Vec2(700, 780));
    EXPECT_EQ(second->position(), Vec2(660, 700));
    EXPECT_EQ(loose().back(), first);

    // Put back over the other: now `second` is nearer the front.
    first->setPosition(700, 700);
    // This time `first` has the higher z order from its pick, and the touch still goes to
    // `second`.
    down(finger);
    EXPECT_EQ(level->getDraggedPart(), second);
    EXPECT_GT(second->localZOrder(), first->localZOrder());
    up(finger);
}

TEST_F(LevelScenePolarTest, HintBobsTheFirstLoosePartTenSecondsInThenFiveAfterEachTouch) {
    ASSERT_NE(start(), nullptr);
    parkAll();
    engine::Sprite* front = loose().front();
    const Vec2 rest = front->position();
    // 9.9 s is just short of the hint. The 0.54 s that follow end about 0.44 s into it, and with
    // ten bobs in 9.2 s a lift takes 0.46 s.
    advance(9.9);
    EXPECT_EQ(front->runningActionCount(), 0u);
    advance(0.54);  // near the top of the first lift
    EXPECT_EQ(front->runningActionCount(), 1u);
    EXPECT_NEAR(front->position().y - rest.y, 30.0f, 1.0f);
    advance(9.2);
    EXPECT_EQ(front->runningActionCount(), 0u);  // ten bobs, 9.2 s
    EXPECT_NEAR(front->position().y, rest.y, 1e-3);

    // A failed try sends the part to the back; the next hint shows the new front.
    front->setPosition(700, 700);
    drag(front, {0, 100});
    engine::Sprite* next = loose().front();
    ASSERT_NE(next, front);
    const double dropped = now();
    // 4.9 s and then 0.2 s more enclose the five seconds, counted from the drop rather than from
    // the start of the drag.
    advance(4.9);
    EXPECT_EQ(next->runningActionCount(), 0u);
    advance(0.2);
    EXPECT_EQ(next->runningActionCount(), 1u);
    EXPECT_EQ(front->runningActionCount(), 0u);
    EXPECT_LT(now() - dropped, 5.2);

    // A touch stops the bob where it is and cancels a pending hint.
    down({1, 1});
    EXPECT_EQ(next->runningActionCount(), 0u);
    // Six seconds would be enough for a hint if the wait ran from the touch. It runs from the
    // release.
    advance(6.0);  // the finger is still down: no hint
    EXPECT_EQ(next->runningActionCount(), 0u);
    up({1, 1});
    advance(5.05);
    EXPECT_EQ(next->runningActionCount(), 1u);
}

TEST_F(LevelScenePolarTest, TheLastPartRecordsTheLevelOnceWhenItsSnapEnds) {
    ASSERT_NE(start(), nullptr);
    GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(1);
    BookProgressInfo* book = BookProgressInfo::getInstance();
    parkAll();
    // Copied while all ten are loose: the indexes 8 and 9 used below would not exist in the
    // level's shrinking list.
    auto parts = loose();
    for (std::size_t i = 0; i + 2 < parts.size(); ++i) {
        dropInPlace(parts[i]);
        advance(0.25);
    }
    EXPECT_EQ(progress->getLevelState(kLevel), GameProgressInfo::kLocked);
    // The last two dropped a frame apart: both snaps end with no loose part left.
    dropInPlace(parts[8]);
    dropInPlace(parts[9]);
    // The list is empty as soon as the last part is released, but the level finishes only when a
    // snap ends with that list empty.
    EXPECT_TRUE(level->getParts().empty());
    EXPECT_FALSE(level->isFinishing());  // not before the snap move ends
    EXPECT_FALSE(book->getPhotoState(kLevel));
    advance(0.25);
    EXPECT_TRUE(level->isFinishing());
    EXPECT_EQ(progress->getLevelState(kLevel), GameProgressInfo::kDone);
    EXPECT_EQ(progress->getLevelState(kLevel + 1), GameProgressInfo::kOpen);
    EXPECT_TRUE(book->getPhotoState(kLevel));
    EXPECT_TRUE(book->getNewState());

    // Long enough for the sparkles, the animal and the mascot to appear. Two snaps ended with no
    // loose part, and a finale begun by each would double these counts.
    advance(4.0);
    engine::Scene* scene = Director::shared().runningScene();
    EXPECT_EQ(count<AnimalAnimation>(scene), 1);
    EXPECT_EQ(count<WritingVovava>(scene), 1);
    EXPECT_EQ(count<SnowSprite>(scene), 1);
    EXPECT_EQ(records("effect", "sounds/sparcles.mp3").size(), 1u);
    // The cheer is one of two sounds, so the sum has to be one whichever was played.
    EXPECT_EQ(records("effect", "sounds/yay.mp3").size() + records("effect", "sounds/wow.mp3").size(), 1u);
}

TEST_F(LevelScenePolarTest, AnUnlockedPhotoIsNotUnlockedOrMarkedNewAgain) {
    BookProgressInfo* book = BookProgressInfo::getInstance();
    book->unlockPhoto(kLevel);
    book->setNew(false);
    // Read after both changes to the book. An equal write time at the end shows that solving the
    // level again did not write the file.
    const auto before = std::filesystem::last_write_time(book->getBookPath());
    ASSERT_NE(start(), nullptr);
    solveAll();
    ASSERT_TRUE(level->isFinishing());
    EXPECT_TRUE(book->getPhotoState(kLevel));
    EXPECT_FALSE(book->getNewState());
    EXPECT_EQ(std::filesystem::last_write_time(book->getBookPath()), before);
}

// The animal acts about 3 s after the last part: its action pictures are
// asked for at the solve, so the frame it starts in decodes none of them.
TEST_F(LevelScenePolarTest, TheAnimalsActionPicturesAreOnTheirWayFromTheSolve) {
    ASSERT_NE(start(), nullptr);
    solveAll();
    ASSERT_TRUE(level->isFinishing());
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.finishLoads();  // the seconds the worker has on a real clock
    std::vector<engine::Texture*> ready;
    for (const std::string& picture : AnimalFrames::actionPictures(kLevel)) {
        if (engine::FileUtils::shared().fullPathFor(picture).empty()) continue;  // not in the test's pictures
        ready.push_back(cache.find(picture));
        EXPECT_NE(ready.back(), nullptr) << picture;
    }
    // Without this the loop above could skip every picture and the test would pass without
    // checking anything.
    ASSERT_FALSE(ready.empty());

    advance(6.0);
    engine::Animation* acted = engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(kLevel));
    ASSERT_NE(acted, nullptr) << "the animal has acted";
    // Compares textures by address: the animation must use the very objects found right after the
    // solve, so a picture decoded only when the action starts fails here.
    for (const auto& frame : acted->frames())
        EXPECT_NE(std::find(ready.begin(), ready.end(), frame.get()), ready.end()) << frame->name();
}

TEST_F(LevelScenePolarTest, CompletionRunsOnItsTimetable) {
    ASSERT_NE(start(), nullptr);
    parkAll();
    auto parts = loose();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        dropInPlace(parts[i]);
        advance(0.25);
    }
    dropInPlace(parts.back());
    // Drops the sounds of the first nine parts, so the records below belong to the last drop and
    // the finale.
    audio->clearRecords();

    // A value of -1 means not seen yet, and each time is written once, at the first frame that
    // shows the step.
    double started = -1, bg = -1, animal = -1, name = -1, mascot = -1, action = -1, next = -1;
    engine::Scene* scene = Director::shared().runningScene();
    // Steps one frame at a time and stops at the next button, the last step, or at 12 s on the
    // clock. A step that never comes stays at -1 and fails its check.
    while (now() < 12 && next < 0) {
        frames(1);
        if (started < 0 && level->isFinishing()) started = now();
        // The background is recognised by its file name among the level's children.
        if (bg < 0 && std::any_of(level->children().begin(), level->children().end(), [](engine::Node* n) {
                auto* sprite = dynamic_cast<engine::Sprite*>(n);
                return sprite && sprite->fileName() == "polar/animals/cut/3-full.png";
            }))
            bg = now();
        if (animal < 0 && level->getFullAnimal()) animal = now();
        if (name < 0 && level->getNameItem()) name = now();
        if (mascot < 0 && find<WritingVovava>(scene)) mascot = now();
        if (action < 0 && level->getFullAnimal() && level->getFullAnimal()->isAnimationLocked()) action = now();
        if (next < 0 && level->getNextButton()) next = now();
    }
    ASSERT_GE(started, 0);
    const auto cheer = records("effect", "sounds/yay.mp3").empty() ? records("effect", "sounds/wow.mp3")
                                                                   : records("effect", "sounds/yay.mp3");
    ASSERT_EQ(cheer.size(), 1u);
    // The cheer is the zero point of the timetable. The steps are seen only at frame ends, so one
    // and a half frames, 25 ms, are allowed either way.
    const double t0 = cheer[0].time;
    const double frame = 1.0 / 60;
    EXPECT_LE(t0 - started, 1.5 * frame);
    ASSERT_EQ(records("effect", "sounds/sparcles.mp3").size(), 1u);
    EXPECT_NEAR(records("effect", "sounds/sparcles.mp3")[0].time - t0, 1.0, 1.5 * frame);
    EXPECT_NEAR(bg - t0, 1.0, 1.5 * frame);
    EXPECT_NEAR(animal - t0, 1.0, 1.5 * frame);
    EXPECT_NEAR(name - t0, 1.4, 1.5 * frame);
    EXPECT_NEAR(mascot - t0, 1.5, 1.5 * frame);
    EXPECT_NEAR(action - t0, 2.3, 1.5 * frame);
    ASSERT_EQ(records("effect", "sounds/3.mp3").size(), 1u);
    EXPECT_NEAR(records("effect", "sounds/3.mp3")[0].time - t0, 2.3, 1.5 * frame);
    EXPECT_FLOAT_EQ(records("effect", "sounds/3.mp3")[0].volume, 0.9f);
    EXPECT_NEAR(next - t0, 3.3, 1.5 * frame);

    // Settled: the plate at the bottom edge, the mascot 50 points right of its
    // left edge, the button full size at the plate's right end.
    advance(1.5);
    // With the plate 800 points wide it spans 624 to 1424, so the mascot stands at 674. The
    // button's centre is at 1424 - 50 - 100 = 1274: half its own width of 100, then a gap of 100.
    const engine::Rect plate = level->getNameItem()->boundingBox();
    EXPECT_NEAR(plate.minY(), 0.0f, 1e-3);
    EXPECT_NEAR(plate.midX(), 1024.0f, 1e-3);
    EXPECT_NEAR(find<WritingVovava>(scene)->position().x, plate.minX() + 50, 1e-3);
    EXPECT_FLOAT_EQ(level->getNextButton()->scale(), 1.0f);
    EXPECT_NEAR(level->getNextButton()->position().x, plate.maxX() - 50 - 100, 1e-3);
    EXPECT_EQ(level->getFullAnimal()->displayedOpacity(), 255);
}

TEST_F(LevelScenePolarTest, TheNameSoundsAtMostOncePerSecond) {
    ASSERT_NE(start(), nullptr);
    solveAll();
    // The finale has spoken the name about 2.3 s after the solve, so more than a second has passed
    // and the first tap may sound.
    advance(4.0);
    ASSERT_NE(level->getNameItem(), nullptr);
    ASSERT_EQ(records("effect", "sounds/3.mp3").size(), 1u);
    const engine::Rect plate = level->getNameItem()->boundingBox();
    const Vec2 onPlate{plate.midX(), plate.midY()};
    auto tapPlate = [&] {
        down(onPlate);
        up(onPlate);
    };
    tapPlate();
    advance(0.3);  // past the press feedback: plays
    EXPECT_EQ(records("effect", "sounds/3.mp3").size(), 2u);
    tapPlate();
    advance(0.3);  // 0.3 s after the last: blocked
    EXPECT_EQ(records("effect", "sounds/3.mp3").size(), 2u);
    // The third tap comes about 0.8 s after the blocked one and still sounds. The second is
    // counted from the last time the name was heard, and a blocked tap does not start it again.
    advance(0.5);
    tapPlate();
    advance(0.3);
    const auto names = records("effect", "sounds/3.mp3");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_GE(names[2].time - names[1].time, 1.0 - 1e-6);
}

TEST_F(LevelScenePolarTest, EffectsByAnimal) {
    struct Case {
        int id;
        const char* kind;
        engine::Size area;
    };
    // The area belongs to the animal, not to the kind of effect: bubbles appear here with three
    // different sizes.
    const Case cases[] = {{1, "leaves", {2048, 1536}}, {8, "leaves", {2048, 1536}},  {3, "snow", {2048, 1536}},
                          {14, "snow", {2048, 1536}},  {13, "bubbles", {2048, 1024}}, {18, "bubbles", {1536, 1024}},
                          {15, "bubbles", {2048, 1536}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // SetUp wrote the pictures of kLevel only.
        makeLevelPictures(c.id);
        ASSERT_NE(start(c.id), nullptr);
        // Called directly, so the effect is there without solving the level.
        level->startEffect();
        engine::Scene* scene = Director::shared().runningScene();
        EffectSprite* effect = find<EffectSprite>(scene);
        ASSERT_NE(effect, nullptr);
        // The cast tells the kinds apart, and an unknown kind becomes "?" so that the failure
        // message stays readable.
        const std::string kind = dynamic_cast<LeavesSprite*>(effect)    ? "leaves"
                                 : dynamic_cast<BubblesSprite*>(effect) ? "bubbles"
                                 : dynamic_cast<SnowSprite*>(effect)    ? "snow"
                                                                        : "?";
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(effect->areaSize(), c.area);
        if (auto* leaves = dynamic_cast<LeavesSprite*>(effect)) {
            EXPECT_EQ(leaves->theme(), 1);
        }
    }
}

TEST_F(LevelScenePolarTest, BackKeyLeavesOnceAndIsIgnoredUnderTheLoadingOverlay) {
    AppShell shell;  // the scene asks the running shell for the polar map
    ASSERT_NE(start(), nullptr);
    engine::Scene* scene = Director::shared().runningScene();
    Director::shared().keyReleased(engine::KeyCode::Enter);
    frames(1);
    EXPECT_FALSE(level->isLoadingShown());
    Director::shared().keyReleased(engine::KeyCode::Back);
    frames(1);
    ASSERT_TRUE(level->isLoadingShown());
    EXPECT_EQ(count<engine::ColorLayer>(scene), 1);
    const double shown = now();

    // A second press half a second in. Were it obeyed, another overlay would be counted below or
    // another scene change would follow later.
    advance(0.5);
    Director::shared().keyReleased(engine::KeyCode::Back);
    frames(1);
    // The close button under the overlay does not start a second way out either.
    down({60, 1476});
    up({60, 1476});
    EXPECT_EQ(count<engine::ColorLayer>(scene), 1);

    while (!Director::shared().isInTransition() && now() < shown + 3) frames(1);
    EXPECT_NEAR(now() - shown, 2.0, 1.5 / 60);
    advance(1.1);
    EXPECT_NE(Director::shared().runningScene(), scene);
    EXPECT_FALSE(Director::shared().isInTransition());
    // Longer than the two seconds between an overlay and its scene change, so a second way out
    // begun by the late key or tap would show.
    advance(2.5);  // no second change follows
    EXPECT_FALSE(Director::shared().isInTransition());
}

// The child leaves the moment the level is solved: behind the loading screen
// the finale's steps no longer come (no sparkles, name, mascot or action),
// the level holds nothing but the loading screen, and the map opens as before.
TEST_F(LevelScenePolarTest, LeavingAsTheFinaleBeginsStopsItBehindTheLoadingScreen) {
    AppShell shell;
    ASSERT_NE(start(), nullptr);
    // Keeps the level alive for the checks below while its scene is being replaced.
    engine::RefPtr<LevelScenePolar> keep(level);
    solveAll();
    advance(0.25);
    ASSERT_TRUE(level->isFinishing());
    backKey();
    ASSERT_TRUE(level->isLoadingShown());
    EXPECT_EQ(level->childCount(), 1u);
    // Together with the 0.25 s waited above, this passes 2.3 s, when the action and the name would
    // have come.
    advance(2.2);  // past the animal's action (2.3 s after the solve), before the level is gone
    EXPECT_EQ(level->childCount(), 1u);
    EXPECT_TRUE(records("effect", "sounds/sparcles.mp3").empty());
    EXPECT_TRUE(records("effect", "sounds/" + std::to_string(kLevel) + ".mp3").empty());
    EXPECT_EQ(count<AnimalAnimation>(level), 0);
    EXPECT_EQ(count<WritingVovava>(level), 0);
    // The animal's action leaves its animation in this cache, so an empty place shows that it
    // never started.
    EXPECT_EQ(engine::AnimationCache::shared().find(AnimalAnimation::longActionKey(kLevel)), nullptr);
    advance(1.2);
    EXPECT_EQ(runningSceneName(), "GameScenePolar");
}

// The child drops the last part in place and presses back before its snap
// move ends: the moves stop behind the loading screen, and the level is
// solved all the same. With a part still loose, nothing is recorded.
TEST_F(LevelScenePolarTest, LeavingWhileTheLastPartSnapsStillRecordsTheLevel) {
    struct Case {
        const char* what;
        std::size_t placed;  // parts dropped in place before the back key
        int state;
        int next;
    };
    const Case cases[] = {
        {"the last part snapping", 10, GameProgressInfo::kDone, GameProgressInfo::kOpen},
        {"one part still loose", 9, GameProgressInfo::kLocked, GameProgressInfo::kLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run in one test, so the stage, the progress and the book are put back here.
        // The first case leaves the level done and its photo unlocked, which would spoil the
        // second.
        clearDirector();
        resetDirectorTo({2048, 1536});
        GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(1);
        progress->resetGameProgress();
        // Removed before setupBook, so that the book is set up without the photo from the case
        // before.
        std::filesystem::remove(engine::FileUtils::shared().writablePath() + "book.xml");
        BookProgressInfo::getInstance()->setupBook();
        AppShell shell;
        ASSERT_NE(start(), nullptr);
        engine::RefPtr<LevelScenePolar> keep(level);
        parkAll();
        auto parts = loose();
        // Places all but the last of the wanted parts and lets each settle. For 9 that is eight
        // settled parts and one still snapping, with the tenth loose.
        for (std::size_t i = 0; i + 1 < c.placed; ++i) {
            dropInPlace(parts[i]);
            advance(0.25);
        }
        dropInPlace(parts[c.placed - 1]);
        // Pressed without any wait, so the last snap has not ended yet.
        backKey();
        ASSERT_TRUE(level->isLoadingShown());
        // Covers the two seconds of the loading screen and the transition to the map.
        advance(3.5);
        EXPECT_EQ(runningSceneName(), "GameScenePolar");
        EXPECT_EQ(progress->getLevelState(kLevel), c.state);
        EXPECT_EQ(progress->getLevelState(kLevel + 1), c.next);
        EXPECT_EQ(BookProgressInfo::getInstance()->getPhotoState(kLevel), c.state == GameProgressInfo::kDone);
    }
}

TEST_F(LevelScenePolarTest, LeavingTheStageLetsGoOfPartsAndPictures) {
    ASSERT_NE(start(), nullptr);
    engine::RefPtr<engine::Image> image = level->getPartImages()[0];
    // The count includes the reference taken by this test, so one less at the end means that the
    // level gave up exactly its own.
    const unsigned held = image->referenceCount();
    // With the level kept alive, the empty lists below show that leaving the stage cleared them,
    // not the destructor.
    engine::RefPtr<LevelScenePolar> keep(level);
    Director::shared().replaceScene(engine::Scene::create());
    frames(1);
    EXPECT_TRUE(level->getParts().empty());
    EXPECT_TRUE(level->getPartImages().empty());
    EXPECT_EQ(level->childCount(), 0u);
    EXPECT_EQ(image->referenceCount(), held - 1);
}

}  // namespace
