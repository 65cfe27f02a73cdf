// Every map and level builds from what its loading screen preloaded, the
// game logo from what the intro asked for, the menu from what the game logo
// or a map's loading screen asked for, the mini games, the book, the gate and
// the games page from what was asked for before their turn: the frame that
// builds it decodes no picture of its own (the generated pictures, fresh
// progress, again with each world partly solved, and with every animal solved). Drawn as in a window, no
// road between them decodes one on the main thread.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "tests/support/SceneTestSupport.h"
#include "app/AppShell.h"
#include "app/CompanyLogo.h"
#include "app/GameLogo.h"
#include "book/BookScene.h"
#include "engine/raster/CpuRenderer.h"
#include "common/WorldInfo.h"
#include "engine/core/TaskQueue.h"
#include "engine/events/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefaults.h"
#include "engine/scene/MenuItemSprite.h"
#include "levels/LevelSceneAfrican.h"
#include "levels/LevelSceneHalloween.h"
#include "levels/LevelScenePolar.h"
#include "minigames/GameMemory.h"
#include "minigames/GameQuiz.h"
#include "popups/MoreGames.h"
#include "popups/MoreGamesScene.h"
#include "popups/ParentalControl.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "tests/support/RunningScene.h"
#include "tests/support/WorldProgress.h"
#include "worlds/Resources.h"
#include "worlds/GameScene.h"
#include "worlds/WorldMaps.h"

using namespace engine;

namespace {

// A deal and a question drawn once, the same for the preload and the build.
const GameMemory::Deal& deal() {
    static const GameMemory::Deal drawn = GameMemory::drawDeal();
    return drawn;
}
const GameQuiz::Question& question() {
    static const GameQuiz::Question drawn = GameQuiz::drawQuestion();
    return drawn;
}
// A popup or page laid over a scene of its own.
Scene* holding(Node* over) {
    if (!over) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(over);
    return scene;
}

class SceneFromPreload : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        useAssets(VOVAVA_TEST_ASSETS_DIR);
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
    }
    void TearDown() override {
        TextureCache::shared().removeAll();
        SceneTest::TearDown();
    }
};

TEST_F(SceneFromPreload, NoSceneDecodesAPictureWhileItIsBuilt) {
    struct Case {
        const char* name;
        std::function<void()> preload;
        std::function<Scene*()> make;
    } cases[] = {
        {"polar map", [] { Resources::preloadResourcesForWorldMap(1); }, [] { return WorldMaps::createScene(1, false); }},
        {"savannah map", [] { Resources::preloadResourcesForWorldMap(2); }, [] { return WorldMaps::createScene(2, false); }},
        {"Halloween map", [] { Resources::preloadResourcesForWorldMap(3); },
         [] { return WorldMaps::createScene(3, false); }},
        {"polar level 3", [] { Resources::preloadResourcesForLevelPolar(3); },
         [] { return LevelScenePolar::createScene(3); }},
        {"savannah level 3", [] { Resources::preloadResourcesForLevelAfrican(3); },
         [] { return LevelSceneAfrican::createScene(3); }},
        {"Halloween level 1", [] { Resources::preloadResourcesForLevelHalloween(1); },
         [] { return LevelSceneHalloween::createScene(1); }},
        {"memory game", [] { Resources::preloadResourcesForGameMemory(deal()); },
         [] { return GameMemory::createScene(deal()); }},
        {"quiz", [] { Resources::preloadResourcesForGameQuiz(question()); },
         [] { return GameQuiz::createScene(question()); }},
        {"book", [] { Resources::preloadResourcesForBookScene(); }, [] { return BookScene::createScene(2); }},
        {"parental gate", [] { Resources::preloadResourcesForParentalControl(); },
         [] { return holding(ParentalControl::create()); }},
        {"games page", [] { Resources::preloadResourcesForParentalControl(); },
         [] { return holding(MoreGamesScene::create()); }},
    };
    const char* progress[] = {", fresh", ", three levels done", ", every level done"};
    for (int step = 0; step < 3; ++step) {
        if (step == 1) {
            for (int world : {1, 2, 3}) {
                const WorldInfo* info = WorldInfo::find(world);
                setLevelStates(GameProgressInfo::getSharedGameInfo(world), info->firstAnimalId,
                               statesDoneUpTo(info->levelCount, 3));
            }
            // The book: two photos shown before, one new since.
            BookProgressInfo* book = BookProgressInfo::getInstance();
            for (int id : {1, 2, 21}) book->unlockPhoto(id);
            book->saveShownState();
            book->unlockPhoto(37);
        }
        if (step == 2) {
            for (int world : {1, 2, 3}) {
                const WorldInfo* info = WorldInfo::find(world);
                setLevelStates(GameProgressInfo::getSharedGameInfo(world), info->firstAnimalId,
                               statesDoneUpTo(info->levelCount, info->levelCount));
            }
            BookProgressInfo* book = BookProgressInfo::getInstance();
            for (int id = 1; id <= BookProgressInfo::kPhotoCount; ++id) book->unlockPhoto(id);
            book->saveShownState();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << progress[step]);
            TextureCache& cache = TextureCache::shared();
            cache.removeAll();
            c.preload();
            cache.finishLoads();
            const auto before = cache.decodeCounts();
            Scene* scene = c.make();
            ASSERT_NE(scene, nullptr);
            Director::shared().runWithScene(scene);  // enters: some pictures come with onEnter
            Director::shared().stepFrame();
            const auto after = cache.decodeCounts();
            EXPECT_EQ(after.onMainThread, before.onMainThread);
            EXPECT_EQ(after.forImages, before.forImages) << "hit-test images come from the preload's decode";
            Director::shared().reset();
        }
    }
}

TEST_F(SceneFromPreload, TheMenuIsBuiltFromPicturesAskedForBeforeItsTurn) {
    const auto shell = std::make_unique<AppShell>();  // the logo opens the menu through it
    struct Case {
        const char* name;
        std::function<void()> start;
        double menuAfter;  // seconds from the start until the menu is asked for
    } cases[] = {
        {"under the game logo", [] { Director::shared().runWithScene(GameLogo::createScene()); }, GameLogo::kMenuDelay},
        {"behind the polar map's loading screen",
         [] {
             Resources::preloadResourcesForWorldMap(1);
             Director::shared().runWithScene(WorldMaps::createScene(1, false));
             Director::shared().stepFrame();
             Director::shared().keyReleased(KeyCode::Back);
         },
         GameScene::kMenuLoadingSeconds},
    };
    for (bool newGames : {false, true}) {
        UserDefaults::shared().setBoolForKey(MoreGames::kNewGamesKey, newGames);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (newGames ? ", with the new-games badge" : ""));
            TextureCache& cache = TextureCache::shared();
            cache.removeAll();
            c.start();
            Director::shared().advance(c.menuAfter - 0.1);
            ASSERT_EQ(inRunningScene<GameMenu>(), nullptr);
            cache.finishLoads();  // the worker's time while the logo or the loading screen shows
            for (const std::string& file : GameMenu::pictures())
                EXPECT_NE(cache.find(file), nullptr) << file << " was not asked for ahead";
            const auto before = cache.decodeCounts();
            Director::shared().advance(1.2);  // the menu's turn and its fade
            ASSERT_NE(inRunningScene<GameMenu>(), nullptr);
            const auto after = cache.decodeCounts();
            EXPECT_EQ(after.onMainThread, before.onMainThread);
            EXPECT_EQ(after.forImages, before.forImages);
            Director::shared().reset();
        }
    }
}

TEST_F(SceneFromPreload, TheGameLogoIsBuiltFromItsPictureAskedForUnderTheIntro) {
    const auto shell = std::make_unique<AppShell>();
    TextureCache& cache = TextureCache::shared();
    cache.removeAll();
    Director::shared().runWithScene(CompanyLogo::createScene());
    Director::shared().stepFrame();
    cache.finishLoads();  // the worker's time while the video plays
    EXPECT_NE(cache.find(GameLogo::kPicture), nullptr) << "not asked for under the intro";
    const auto before = cache.decodeCounts();
    shell->showGameLogo();
    Director::shared().stepFrame();
    ASSERT_NE(inRunningScene<GameLogo>(), nullptr);
    EXPECT_EQ(cache.decodeCounts().onMainThread, before.onMainThread);
}

// As in a window: a scene waits for its pictures, decoded on the worker and
// uploaded after each draw, and nothing finishes them for it. Every road is
// taken as the child takes it, after the scene has been up a while, and from
// its tap until the next scene (or the gate, or the page) has been on for a
// second no picture is decoded on the main thread.
TEST_F(SceneFromPreload, NoRoadBetweenScenesDecodesAPictureOnTheMainThread) {
    AppShell shell;  // the scenes switch through it
    CpuRenderer renderer(1);
    renderer.setSize(64, 48);
    Director::shared().setRenderer(&renderer);
    TextureCache& cache = TextureCache::shared();
    // Frames until `there` holds and every picture asked for is in: the worker is real.
    auto until = [&cache](const std::function<bool()>& there) {
        for (int i = 0; i < 6000; ++i) {
            if (there() && !Director::shared().isInTransition() && cache.loadsInFlight() == 0 &&
                !cache.nextWaitingUpload())
                return true;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    auto on = [](const char* name) { return [name] { return runningSceneName() == name; }; };
    const auto ended = TouchEventType::Ended;
    struct Case {
        const char* road;
        std::function<void()> go;
        std::function<bool()> there;
    } cases[] = {
        {"game logo to the menu", [] {}, on("GameMenu")},
        {"menu to the memory game", [&] { inRunningScene<GameMenu>()->showGameMemory(nullptr, ended); },
         on("GameMemory")},
        {"memory game to the menu", [] { backKey(); }, on("GameMenu")},
        {"menu to the quiz", [&] { inRunningScene<GameMenu>()->showGameQuiz(nullptr, ended); }, on("GameQuiz")},
        {"quiz to the menu", [] { inRunningScene<GameQuiz>()->goToGameMenu(); }, on("GameMenu")},
        {"the gate over the menu", [&] { shell.showMoreGames(); },
         [] { return inRunningScene<ParentalControl>() != nullptr; }},
        {"the games page after the gate", [&] { shell.openMoreGames(); },
         [&] { return shell.moreGamesPage() != nullptr; }},
        {"the games page closed", [] { inRunningScene<MoreGamesScene>()->hideFromParent(); },
         [&] { return shell.moreGamesPage() == nullptr; }},
        {"menu to the savannah map", [&] { inRunningScene<GameMenu>()->showGameAfrican(nullptr, ended); },
         on("GameSceneAfrican")},
        {"savannah map to a level", [] { inRunningScene<GameScene>()->goToLevel(1); }, on("LevelSceneAfrican")},
        {"savannah level to its map", [] { backKey(); }, on("GameSceneAfrican")},
        {"savannah map to the book",
         [&cache] {
             inRunningScene<GameScene>()->bookButtonItem()->activate();
             // The worker's time while the button dips (0.2 s).
             while (cache.loadsInFlight() > 0) {
                 TaskQueue::main().runPending();
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
             }
         },
         on("BookScene")},
        {"book to the savannah map", [] { inRunningScene<BookScene>()->goToGameScene(); }, on("GameSceneAfrican")},
        {"savannah map to the menu", [] { backKey(); }, on("GameMenu")},
    };
    Resources::preloadResourcesForGameLogo();
    cache.finishLoads();
    Director::shared().runWithScene(GameLogo::createScene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        const auto before = cache.decodeCounts();
        c.go();
        ASSERT_TRUE(until(c.there)) << "never got there";
        frames(60);
        const auto after = cache.decodeCounts();
        EXPECT_EQ(after.onMainThread + after.forImages, before.onMainThread + before.forImages);
    }
    Director::shared().setRenderer(nullptr);
}

}  // namespace
