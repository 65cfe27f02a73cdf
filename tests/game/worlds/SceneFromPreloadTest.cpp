// Every map and level builds from what its loading screen preloaded, the
// game logo from what the intro asked for, and the menu from what the game
// logo or a map's loading screen asked for: the
// frame that builds it decodes no picture of its own (the generated pictures,
// fresh progress and again with a world partly solved).
#include <functional>
#include <memory>

#include "tests/support/SceneTestSupport.h"
#include "app/AppShell.h"
#include "app/CompanyLogo.h"
#include "app/GameLogo.h"
#include "common/WorldInfo.h"
#include "engine/events/KeyCode.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefaults.h"
#include "levels/LevelSceneAfrican.h"
#include "levels/LevelSceneHalloween.h"
#include "levels/LevelScenePolar.h"
#include "popups/MoreGames.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "tests/support/WorldProgress.h"
#include "worlds/Resources.h"
#include "worlds/GameScene.h"
#include "worlds/WorldMaps.h"

using namespace engine;

namespace {

class SceneFromPreload : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        useAssets(VOVAVA_TEST_ASSETS_DIR);
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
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
    };
    for (bool partlySolved : {false, true}) {
        if (partlySolved)
            for (int world : {1, 2, 3}) {
                const WorldInfo* info = WorldInfo::find(world);
                setLevelStates(GameProgressInfo::getSharedGameInfo(world), info->firstAnimalId,
                               statesDoneUpTo(info->levelCount, 3));
            }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (partlySolved ? ", three levels done" : ", fresh"));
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

}  // namespace
