// Every map and level builds from what its loading screen preloaded: the
// frame that builds it decodes no picture of its own (the generated pictures,
// fresh progress and again with a world partly solved).
#include <functional>

#include "tests/support/SceneTestSupport.h"
#include "common/WorldInfo.h"
#include "engine/resources/TextureCache.h"
#include "levels/LevelSceneAfrican.h"
#include "levels/LevelSceneHalloween.h"
#include "levels/LevelScenePolar.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/WorldProgress.h"
#include "worlds/Resources.h"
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

}  // namespace
