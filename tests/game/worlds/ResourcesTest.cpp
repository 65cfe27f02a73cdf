/*
 * Checks which sounds and pictures each preload function asks for, and that pictures already in
 * the cache are not loaded again. preloads() lists the expected files for each screen, and one
 * test runs the whole list: it creates small files under those names, calls the preload, pumps the
 * main-thread queue until the pictures have arrived and compares the cache with the list. Two more
 * tests cover solved animals, which are loaded at a reduced size, and files that do not exist. The
 * texture cache and the sound records are shared between cases, so they are cleared before each
 * one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/SceneTestSupport.h"
#include "animals/AnimalFrames.h"
#include "engine/core/TaskQueue.h"
#include "engine/resources/ReducedPictures.h"
#include "progress/GameProgressInfo.h"
#include "worlds/Resources.h"

using namespace engine;

namespace {

// One case of the big test. The number of pictures is compared with the loads in flight and with
// the cache size, so a name listed twice would make the case fail.
struct Preload {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> sounds;    // in request order
    std::vector<std::string> pictures;  // distinct
};

// "<prefix>1<suffix>" .. "<prefix>n<suffix>".
std::vector<std::string> numbered(const std::string& prefix, int n, const std::string& suffix) {
    // Both ends are included and the numbers are not padded: a count of 3 gives 1, 2 and 3, and 0
    // gives an empty list.
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back(prefix + std::to_string(k) + suffix);
    return out;
}

// The two arguments must be different vectors, as a vector may not insert a range of its own
// elements.
void add(std::vector<std::string>& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The pictures of the corner buttons, shared by many screens. Both faces of the sound button are
// listed, since either may be needed.
const std::vector<std::string> kCorners = {"ui/close.png", "ui/sound-on.png", "ui/sound-off.png"};

// Nearly all names are spelled out here and not taken from the code under test, so a file dropped
// from or added to a preload shows up as a difference.
std::vector<Preload> preloads() {
    std::vector<Preload> out;
    Preload polar{"polar map", Resources::preloadResourcesForGameScenePolar, {"sounds/click.mp3"},
                  {"polar/map/map-bcg1-1.png", "polar/map/map-bcg1-2.png", "polar/map/map-bcg2-1.png",
                   "polar/map/map-bcg2-2.png", "polar/map/map-bcg2-3.png", "polar/map/map-bcg3-1.png",
                   "polar/map/map-bcg3-2.png", "polar/map/map-bcg3-3.png", "polar/effects/light2.png",
                   "polar/effects/hat.png"}};
    add(polar.pictures, numbered("polar/effects/snow/sf-", 6, ".png"));
    add(polar.pictures, numbered("polar/effects/bubbles/bb", 9, ".png"));
    out.push_back(polar);
    Preload savannah{"savannah map", Resources::preloadResourcesForGameSceneAfrican, {"sounds/click.mp3"},
                     {"african/map/savannah-map2-1.png", "african/map/savannah-map2-2.png",
                      "african/map/savannah-map2-3.png", "african/map/savannah-map3-1.png",
                      "african/map/savannah-map3-2.png", "african/map/savannah-map3-3.png",
                      "african/map/savannah-map3-4.png", "african/map/savannah-map4.png",
                      "african/map/savannah-map5.png", "african/map/savannah-map1.png"}};
    add(savannah.pictures, numbered("african/effects/flr-", 7, ".png"));
    out.push_back(savannah);
    Preload halloween{"Halloween map", Resources::preloadResourcesForGameSceneHalloween, {"sounds/click.mp3"}, {}};
    for (const char* piece : {"map1-1", "map2-1", "map3-1", "map4-1", "map4-2", "map5", "map-left", "map-left2",
                              "map-right", "map-right2"})
        halloween.pictures.push_back(std::string("halloween/map/halloween-") + piece + ".png");
    for (int n = 1; n <= 4; ++n) {
        halloween.pictures.push_back("halloween/effects/" + std::to_string(n) + "-base.png");
        halloween.pictures.push_back("halloween/effects/" + std::to_string(n) + "-top.png");
    }
    halloween.pictures.push_back("halloween/effects/witch.png");
    // The leaves lie in the polar folder, though the Halloween map uses them.
    add(halloween.pictures, numbered("polar/effects/leaves/", 7, ".png"));
    out.push_back(halloween);
    // The whole map: its landscape, and what its progress shows (fresh: the
    // first animal open, the rest locked).
    Preload world{"Halloween world map", [] { Resources::preloadResourcesForWorldMap(3); }, {"sounds/click.mp3"},
                  halloween.pictures};
    // The world case started as a copy of the Halloween list, so that list has to be complete
    // before this point. With the additions it comes to 26 + 3 + 5 + 8 = 42 pictures.
    add(world.pictures, kCorners);
    add(world.pictures, {"ui/book/01.png", "ui/book/07.png", "ui/star-on2.png", "ui/arrow2.png", "ui/star2.png"});
    for (int level = 1; level <= 8; ++level)
        world.pictures.push_back("halloween/animals/" + std::to_string(level) + ".png");
    out.push_back(world);
    // What a book with no photo yet shows: every place locked, decoded to the
    // 0.85 it is drawn at (and not the polar levels' pictures, which it never shows).
    Preload book{"book", Resources::preloadResourcesForBookScene, numbered("sounds/", 20, ".mp3"), {}};
    for (const char* world : {"polar", "african", "halloween"}) {
        book.pictures.push_back(std::string("ui/book/texture-") + world + ".png");
        book.pictures.push_back(std::string("ui/book/bundle-") + world + "-name.png");
    }
    add(book.pictures, {"ui/book/name-bg.png", "ui/sound-icon.png"});
    add(book.pictures, kCorners);
    // The reduced size is given in sixteenths, rounded up so that the picture is never smaller
    // than it is drawn: 0.85 * 16 = 13.6 becomes 14.
    add(book.pictures, numbered("polar/animals/map/", 20, ".png@14/16"));
    add(book.pictures, numbered("african/animals/", 16, ".png@14/16"));
    add(book.pictures, numbered("halloween/animals/", 8, ".png@14/16"));
    out.push_back(book);
    // A memory game of this deal: its background, each animal once, the
    // covers' six folds and the corners.
    const GameMemory::Deal deal{7, {3, 9, 3, 12, 40, 9, 5, 44, 12, 5, 40, 44}};
    // The lambda keeps its own copy of the deal, because it is called after this function has
    // returned.
    Preload memory{"memory game", [deal] { Resources::preloadResourcesForGameMemory(deal); },
                   {"sounds/transition.mp3"}, {"polar/animals/cut/7-bg.png"}};
    // The twelve cards hold six animals twice each; every id appears here once, as the picture
    // count requires.
    for (int id : {3, 9, 12, 40, 5, 44}) memory.pictures.push_back("memory/" + std::to_string(id) + ".png");
    add(memory.pictures, numbered("memory/origami/", 6, ".png"));
    add(memory.pictures, kCorners);
    out.push_back(memory);
    // A quiz of three animals: the name asked, the plate, and each animal as
    // it stands with its blinks.
    const GameQuiz::Question question{{5, 12, 40}, 1};
    // The second member of the question is an index from 0 into the animals: 1 picks animal 12,
    // and only its name is expected as a sound.
    Preload quiz{"quiz", [question] { Resources::preloadResourcesForGameQuiz(question); }, {"sounds/12.mp3"},
                 {"ui/name-bg.png", "ui/sound-icon.png"}};
    for (int id : {5, 12, 40}) {
        // These names come from AnimalFrames itself, so the case checks that the preload agrees
        // with that table, not that the table is right.
        quiz.pictures.push_back(AnimalFrames::pictureForState(id, 0));
        add(quiz.pictures, AnimalFrames::blinkFrameNames(id));
    }
    add(quiz.pictures, kCorners);
    out.push_back(quiz);
    // This screen asks for no sound, and of the corner pictures it needs only the close button.
    out.push_back({"parental gate and games page", Resources::preloadResourcesForParentalControl, {},
                   {"lock/bg.png", "lock/close.png", "lock/calc-button.png", "ui/close.png", "moregames/dovuzor.png",
                    "moregames/whale.png"}});
    Preload level{"polar level 12", [] { Resources::preloadResourcesForLevelPolar(12); },
                  {"sounds/12.mp3", "sounds/sparcles.mp3"},
                  {"polar/animals/cut/12-full.png", "polar/animals/cut/12-bg.png", "polar/animals/cut/12-empty.png",
                   "ui/name-bg.png", "ui/sound-icon.png", "ui/next-button.png"}};
    // The ten cut pieces bring the level to 16 pictures of its own, before the three corners.
    for (int k = 1; k <= 10; ++k) level.pictures.push_back("polar/animals/cut/12-cut-" + std::to_string(k) + ".png");
    add(level.pictures, kCorners);
    out.push_back(level);
    // The sounds count on through the worlds: after the 20 polar animals, savannah level 5 has
    // sound 25, while its pictures keep the number 5.
    Preload savannahLevel{"savannah level 5", [] { Resources::preloadResourcesForLevelAfrican(5); },
                          {"sounds/25.mp3", "sounds/sparcles.mp3", "sounds/transition.mp3"},
                          {"african/animals/5-puzzle.png", "african/animals/5-bg.png"}};
    add(savannahLevel.pictures, kCorners);
    out.push_back(savannahLevel);
    // No name sound is expected for a Halloween level, only the sparkle effect. Each of the ten
    // buttons has an off and an on picture.
    Preload halloweenLevel{"Halloween level 4", [] { Resources::preloadResourcesForLevelHalloween(4); },
                           {"sounds/sparcles.mp3"}, {"halloween/animals/4-bg.png", "ui/hand.png"}};
    add(halloweenLevel.pictures, numbered("halloween/ui/", 10, "-off.png"));
    add(halloweenLevel.pictures, numbered("halloween/ui/", 10, "-on.png"));
    add(halloweenLevel.pictures, kCorners);
    out.push_back(halloweenLevel);
    return out;
}

class ResourcesTest : public SceneTest {
protected:
    // The records keep the order of the requests, so comparing this list also checks the order.
    std::vector<std::string> preloadedSounds() const {
        std::vector<std::string> out;
        for (const auto& r : records("preload")) out.push_back(r.file);
        return out;
    }
    // The pictures arrive through the main-thread queue, like in a frame.
    static void waitForPictures() {
        // The wait gives up after 2000 turns of at least a millisecond each. A load that never
        // ends then fails the checks that follow instead of hanging the run.
        for (int i = 0; i < 2000 && TextureCache::shared().loadsInFlight() > 0; ++i) {
            TaskQueue::main().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(ResourcesTest, EachPreloadAsksForItsSoundsInOrderAndLoadsItsPicturesOnce) {
    for (const Preload& p : preloads()) {
        SCOPED_TRACE(p.name);
        // Cases share pictures such as ui/close.png; left in the cache by an earlier case, they
        // would not be loaded again and the count would come out short.
        TextureCache::shared().removeAll();
        // A name like 1.png@14/16 is a file plus a size. Only the file part is created, while the
        // cache is searched for the full name later.
        for (const std::string& name : p.pictures) picture(PictureName::parse(name).file, 2, 2);
        for (const std::string& name : p.sounds) file(name);
        audio->clearRecords();

        p.run();
        EXPECT_EQ(preloadedSounds(), p.sounds);
        // This has to be counted before the queue is pumped, as finished loads no longer count as
        // in flight.
        EXPECT_EQ(TextureCache::shared().loadsInFlight(), p.pictures.size());
        waitForPictures();
        // The size together with the lookups proves an exact match: every expected picture is
        // there and nothing else.
        EXPECT_EQ(TextureCache::shared().size(), p.pictures.size());
        for (const std::string& name : p.pictures) EXPECT_NE(TextureCache::shared().find(name), nullptr) << name;

        // Again: nothing is loaded a second time.
        p.run();
        // Checked right after the call, without waiting: pictures already cached must not start a
        // load at all.
        EXPECT_EQ(TextureCache::shared().loadsInFlight(), 0u);
        EXPECT_EQ(TextureCache::shared().size(), p.pictures.size());
    }
}

// A solved animal stands small on its map: the map's preload asks for its
// picture at that size, and not for the file at full size.
TEST_F(ResourcesTest, ASolvedAnimalIsPreloadedAtTheSizeItsMapDrawsIt) {
    // Two levels are done, which leaves the third open, so the map shows both a reduced and an
    // unreduced animal.
    GameProgressInfo* savannah = GameProgressInfo::getSharedGameInfo(2);
    savannah->setupGame();
    savannah->setLevelDone(1);
    savannah->setLevelDone(2);
    // Each pair holds the name that must be in the cache and the full-size name that must not. The
    // sixteenths are rounded up: 0.4 * 16 = 6.4 gives 7 and 0.33 * 16 = 5.28 gives 6.
    const std::pair<std::string, std::string> shown[] = {
        {"african/animals/1-1.png@7/16", "african/animals/1-1.png"},  // at 0.4
        {"african/animals/2-1.png@6/16", "african/animals/2-1.png"},  // at 0.33
        {"african/animals/3.png", ""},                                // open: as it is
    };
    for (const auto& [name, file] : shown) picture(PictureName::parse(name).file, 4, 4);
    Resources::preloadResourcesForWorldMap(2);
    TextureCache::shared().finishLoads();
    for (const auto& [name, file] : shown) {
        EXPECT_NE(TextureCache::shared().find(name), nullptr) << name;
        // The open animal has no second name, since its full-size file is the very picture
        // expected.
        if (!file.empty()) EXPECT_EQ(TextureCache::shared().find(file), nullptr) << file;
    }
}

// No file is created for level 3, so every request fails; the preload must carry on to the end and
// leave the cache empty.
TEST_F(ResourcesTest, MissingFilesAreOnlyNoted) {
    Resources::preloadResourcesForLevelPolar(3);
    waitForPictures();
    EXPECT_EQ(TextureCache::shared().size(), 0u);
    // The level's own 16 pictures, the three corners and the two sounds are each noted as missing,
    // 21 in all.
    EXPECT_EQ(missingResourceCount(), 16u + 3u + 2u);
    // A sound is still asked for when its file is absent, so both requests are on record.
    EXPECT_EQ(preloadedSounds().size(), 2u);
}

}  // namespace
