// The changes between a map and a level (from a map to the menu and the
// book, from the menu to a map and the memory game, and from that game back
// to the menu) with the generated pictures: once the loading screen covers the scene
// being left, that scene's own pictures leave the texture cache before the
// next scene's arrive, the loading screen's stay, nothing left behind stirs,
// and the next scene opens as before.
#include <functional>
#include <set>
#include <string>

#include "tests/support/SceneTestSupport.h"
#include "app/AppShell.h"
#include "common/WorldInfo.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/Button.h"
#include "levels/LevelSceneAfrican.h"
#include "levels/LevelSceneHalloween.h"
#include "levels/LevelScenePolar.h"
#include "minigames/GameMemory.h"
#include "scenes/GameMenu.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/RunningScene.h"
#include "tests/support/WorldProgress.h"
#include "worlds/GameScene.h"
#include "worlds/Resources.h"
#include "worlds/WorldMaps.h"

using namespace engine;

namespace {

constexpr int kDone = 3;  // levels solved in every world: the fourth is open

// The pictures a tree shows, by the names the game asked for. Words written
// over a picture (a label, its shadow showing the label's glyphs) are none.
void collectPictures(Node* node, std::set<std::string>& names) {
    if (!node || dynamic_cast<Label*>(node)) return;
    if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->texture()) names.insert(sprite->texture()->name());
    if (auto* batch = dynamic_cast<SpriteBatchNode*>(node); batch && batch->texture())
        names.insert(batch->texture()->name());
    if (auto* button = dynamic_cast<Button*>(node); button && !button->shownPicture().empty())
        names.insert(button->shownPicture());
    for (Node* child : node->children()) collectPictures(child, names);
}

std::set<std::string> picturesOf(Node* node) {
    std::set<std::string> names;
    collectPictures(node, names);
    return names;
}

TouchScene* layerOf(Scene* scene) {
    return scene && !scene->children().empty() ? dynamic_cast<TouchScene*>(scene->children().front()) : nullptr;
}

class BehindTheLoadingScreen : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        useAssets(VOVAVA_TEST_ASSETS_DIR);
        for (int world : {2, 1, 3}) {
            GameProgressInfo* info = GameProgressInfo::getSharedGameInfo(world);
            info->setupGame();
            const WorldInfo* w = WorldInfo::find(world);
            setLevelStates(info, w->firstAnimalId, statesDoneUpTo(w->levelCount, kDone));
            // The last one solved since the map was last shown: it comes alive a second in.
            std::vector<int> shown = statesDoneUpTo(w->levelCount, kDone);
            shown[kDone - 1] = GameProgressInfo::kOpen;
            setShownStates(info, w->firstAnimalId, shown);
        }
        BookProgressInfo::getInstance()->setupBook();
        BookProgressInfo::getInstance()->setNew(true);
    }
    void TearDown() override {
        TextureCache::shared().removeAll();
        SceneTest::TearDown();
    }

    // The scene built from its preload, as the game builds it, and on the stage.
    static TouchScene* openFromPreload(const std::function<void()>& preload, const std::function<Scene*()>& make) {
        TextureCache::shared().removeAll();
        preload();
        TextureCache::shared().finishLoads();
        Scene* scene = make();
        if (!scene) return nullptr;
        Director::shared().runWithScene(scene);
        frames(1);
        return layerOf(scene);
    }
};

TEST_F(BehindTheLoadingScreen, TheSceneLeftLetsGoOfItsPicturesBeforeTheNextOnesArriveAndTheNextOpensAsBefore) {
    AppShell shell;  // the levels go back to their map through it
    auto map = [](int world) {
        return [world] {
            return openFromPreload([world] { Resources::preloadResourcesForWorldMap(world); },
                                   [world] { return WorldMaps::createScene(world, false); });
        };
    };
    // Each way out is taken as a touch or key would take it: the frame runs.
    auto toLevel = [](TouchScene* layer) {
        static_cast<GameScene*>(layer)->goToLevel(kDone + 1);
        frames(1);
    };
    auto back = [](TouchScene*) { backKey(); };
    auto menu = [] {
        return openFromPreload([] { Resources::preloadResourcesForGameMenu(); }, [] { return GameMenu::createScene(); });
    };
    struct Case {
        const char* road;
        std::function<TouchScene*()> open;
        std::function<void(TouchScene*)> leave;
        const char* lands;
    };
    const Case cases[] = {
        {"polar map to a level", map(WorldInfo::kPolar), toLevel, "LevelScenePolar"},
        {"savannah map to a level", map(WorldInfo::kSavannah), toLevel, "LevelSceneAfrican"},
        {"Halloween map to a level", map(WorldInfo::kHalloween), toLevel, "LevelSceneHalloween"},
        {"polar map to the menu (back key)", map(WorldInfo::kPolar), back, "GameMenu"},
        {"savannah map to the book", map(WorldInfo::kSavannah),
         [](TouchScene* layer) {
             static_cast<GameScene*>(layer)->goToBookScene(WorldInfo::kSavannah);
             frames(1);
         }, "BookScene"},
        {"polar level to its map", [] {
             return openFromPreload([] { Resources::preloadResourcesForLevelPolar(kDone); },
                                    [] { return LevelScenePolar::createScene(kDone); });
         }, back, "GameScenePolar"},
        {"savannah level to its map", [] {
             return openFromPreload([] { Resources::preloadResourcesForLevelAfrican(kDone); },
                                    [] { return LevelSceneAfrican::createScene(kDone); });
         }, back, "GameSceneAfrican"},
        {"Halloween level to its map", [] {
             return openFromPreload([] { Resources::preloadResourcesForLevelHalloween(kDone); },
                                    [] { return LevelSceneHalloween::createScene(kDone); });
         }, back, "GameSceneHalloween"},
        {"menu to the polar map", menu,
         [](TouchScene* layer) {
             static_cast<GameMenu*>(layer)->showGamePolar(nullptr, TouchEventType::Ended);
             frames(1);
         }, "GameScenePolar"},
        {"menu to the memory game", menu,
         [](TouchScene* layer) {
             static_cast<GameMenu*>(layer)->showGameMemory(nullptr, TouchEventType::Ended);
             frames(1);
         }, "GameMemory"},
        {"memory game to the menu", [] {
             const GameMemory::Deal deal = GameMemory::drawDeal();
             return openFromPreload([&deal] { Resources::preloadResourcesForGameMemory(deal); },
                                    [&deal] { return GameMemory::createScene(deal); });
         }, back, "GameMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        resetDirector();
        TouchScene* layer = c.open();
        ASSERT_NE(layer, nullptr);
        const RefPtr<TouchScene> keep(layer);
        const std::set<std::string> shown = picturesOf(layer);
        ASSERT_FALSE(shown.empty());
        audio->clearRecords();

        c.leave(layer);  // the overlay is up and has covered the scene for a frame
        ASSERT_TRUE(layer->isLoadingShown());
        ASSERT_NE(layer->loadingOverlay(), nullptr);
        const std::set<std::string> loading = picturesOf(layer->loadingOverlay());
        ASSERT_FALSE(loading.empty());
        EXPECT_TRUE(layer->isContentGone());
        ASSERT_EQ(layer->children().size(), 1u) << "only the loading screen stays";
        EXPECT_EQ(layer->children().front(), layer->loadingOverlay());
        std::set<std::string> kept;
        for (const std::string& name : shown)
            if (TextureCache::shared().find(name)) kept.insert(name);
        for (const std::string& name : loading) EXPECT_NE(TextureCache::shared().find(name), nullptr) << name;

        // Nothing of the scene left behind stirs (the map's reveal and book
        // page turn were due a second in) and a tap where it was reaches
        // nothing, until the scene goes (the menu's fade begins at 1 s).
        tap({1024, 768});
        backKey();
        advance(1.2);
        EXPECT_TRUE(records("effect", GameScene::kCameraSound).empty());
        EXPECT_EQ(layer->children().size(), 1u);

        advance(3.0);
        EXPECT_EQ(runningSceneName(), c.lands);
        EXPECT_FALSE(Director::shared().isInTransition());
        // What stayed is what the next scene shows too (the close button, the
        // animal solved, the loading picture); the rest had gone.
        const std::set<std::string> next = picturesOf(Director::shared().runningScene());
        for (const std::string& name : kept)
            EXPECT_TRUE(next.count(name) || loading.count(name)) << name << " stayed behind the loading screen";
        EXPECT_LT(kept.size(), shown.size());
        advance(3.0);
        EXPECT_EQ(runningSceneName(), c.lands) << "taken elsewhere after";
    }
}

}  // namespace
