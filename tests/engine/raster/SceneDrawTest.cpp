// Real scenes as the director builds them from the generated pictures, drawn
// by the CPU renderer and by the GL one: nearly every pixel the same.
#include <functional>

#include "tests/support/SceneTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "levels/LevelSceneHalloween.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "worlds/WorldMaps.h"

using namespace engine;

namespace {

// The loading screen as the game lays it: black, its picture turning.
Scene* loadingScreen() {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba(0, 0, 0, 255), {2048, 1536}));
    Sprite* sprite = Sprite::create("polar/ui/loading.png");
    sprite->setPosition(1024, 768);
    sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 30)));
    scene->addChild(sprite);
    return scene;
}

class SceneDraw : public SceneTest {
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
    // The scene built afresh (each renderer takes its pictures' pixels as
    // its own), stepped on the virtual clock and drawn once.
    std::vector<std::uint8_t> draw(Renderer& renderer, const std::function<Scene*()>& make, int frames) {
        clearDirector();
        resetDirector();
        Random::shared().seed(11);
        Director& d = Director::shared();
        d.runWithScene(make());
        for (int i = 0; i < frames; ++i) d.stepFrame();
        TextureCache::shared().finishLoads();
        RenderQueue queue;
        d.buildRenderQueue(queue);
        renderer.render(queue, d.designToPixels(), d.clearColor());
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer.readPixels(w, h, rgba));
        return rgba;
    }
};

TEST_F(SceneDraw, TheGameLooksTheSameDrawnOnTheCpu) {
    ASSERT_FALSE(FileUtils::shared().fullPathFor("polar/ui/loading.png").empty())
        << "the generated pictures are missing under " << VOVAVA_TEST_ASSETS_DIR;
    auto gl = SdlRenderer::createOffscreen(1024, 768);
    if (!gl) GTEST_SKIP() << "no offscreen GL to compare with";
    CpuRenderer cpu;
    cpu.setSize(1024, 768);
    struct Case {
        const char* name;
        std::function<Scene*()> make;
        int frames;
    } cases[] = {
        {"the menu", [] { return GameMenu::createScene(); }, 30},
        {"the polar map", [] { return WorldMaps::createScene(1, false); }, 30},
        {"the Halloween level under its night", [] { return LevelSceneHalloween::createScene(1); }, 90},
        {"a loading screen, its picture turned", loadingScreen, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = draw(*gl, c.make, c.frames);
        const auto b = draw(cpu, c.make, c.frames);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        // Bilinear weights rounded in 8 bits differ by a step or two; where
        // soft alpha edges are filtered (GL mixes straight colours, this
        // renderer premultiplied ones) by more, on few pixels.
        std::size_t over = 0, far = 0;
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) {
            int px = 0;
            for (int k = 0; k < 3; ++k) px = std::max(px, std::abs(a[i + k] - b[i + k]));
            worst = std::max(worst, px);
            over += px > 3;
            far += px > 24;
        }
        const double share = static_cast<double>(over) / static_cast<double>(a.size() / 4);
        EXPECT_LE(share, 0.015) << "worst channel difference " << worst;
        EXPECT_LE(static_cast<double>(far) / static_cast<double>(a.size() / 4), 0.003);
    }
}

}  // namespace
