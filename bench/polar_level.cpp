// A polar level: the frame of a finished level (the animal, mascot, name
// plate and its ambient effect at full strength), the time from the tap
// on the map to the level's first frame, with and without the pictures
// preloaded behind the loading screen, and the frame an animal starts its
// action in. Uses the generated pictures.
//
// `bench_polar_level --screenshots=DIR` also writes DIR/polar-level-start.png
// and DIR/polar-level-finished.png, drawn by the offscreen OpenGL renderer.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "animals/AnimalAnimation.h"
#include "common/Sounds.h"
#include "effects/EffectSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/platform/SceneSnapshot.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "levels/LevelScenePolar.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "worlds/Resources.h"

using namespace engine;

namespace {

constexpr int kFrameW = 1024, kFrameH = 768;

SdlRenderer* glRenderer() {
    static std::unique_ptr<SdlRenderer> r = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return SdlRenderer::createOffscreen(kFrameW, kFrameH);
    }();
    return r.get();
}

bool setUp() {
    static bool ready = [] {
        const std::string assets = VOVAVA_BENCH_ASSETS_DIR;
        if (!std::filesystem::exists(assets + "/ipadhd/polar/animals/cut/1-cut-1.png")) {
            std::fprintf(stderr, "no generated pictures under %s (build with VOVAVA_BUILD_ASSETS=ON)\n", assets.c_str());
            return false;
        }
        FileUtils& files = FileUtils::shared();
        files.setAssetsRoot(assets);
        files.setSearchPaths({"ipadhd"});
        const auto data = std::filesystem::temp_directory_path() / "vovava-bench-polar-level";
        std::filesystem::create_directories(data);
        files.setWritablePath(data.string());
        AudioEngine::install(std::make_unique<RecordingAudioEngine>());
        GameProgressInfo::getSharedGameInfo(1)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
        return true;
    }();
    return ready;
}

void freshDirector(Renderer* renderer) {
    Director& d = Director::shared();
    d.reset();
    d.setFrameSize({2048, 1536});
    d.setDesignResolution({2048, 1536});
    d.setContentScaleFactor(1.0f);
    d.setRenderer(renderer);
    AnimationCache::shared().removeAll();
    TextureCache::shared().removeAll();
    Random::shared().seed(7);
}

LevelScenePolar* startLevel(int id) {
    Scene* scene = LevelScenePolar::createScene(id);
    Director::shared().runWithScene(scene);
    Director::shared().stepFrame();
    for (Node* n : scene->children())
        if (auto* level = dynamic_cast<LevelScenePolar*>(n)) return level;
    return nullptr;
}

// Drags every loose part onto the outline, as a child would.
void solve(LevelScenePolar* level) {
    Director& d = Director::shared();
    while (!level->getParts().empty()) {
        Sprite* part = level->getParts().front().get();
        const Rect outline = level->getEmptyPicture()->boundingBox();
        // Park the others out of reach, put this one 300 points below its place.
        int i = 0;
        for (const auto& other : level->getParts())
            if (other.get() != part) other->setPosition(-3000.0f - 2000.0f * i++, -3000.0f);
        part->setPosition(outline.midX(), outline.midY() - 300);
        // A finger on an opaque pixel of the part.
        const Image* image = level->getPartImages()[part->tag()].get();
        Vec2 finger{outline.midX(), outline.midY() - 300};
        for (int y = 0; y < image->height() && !level->isPartDragged(); y += 8)
            for (int x = 0; x < image->width(); x += 8)
                if (image->pixelAt(x, y).a > 0) {
                    const Rect box = part->boundingBox();
                    finger = {box.minX() + x * box.size.width / image->width(),
                              box.maxY() - y * box.size.height / image->height() - 0.5f};
                    y = image->height();
                    break;
                }
        d.touchBegan(0, finger);
        d.stepFrame();
        for (int s = 1; s <= 5; ++s) {
            d.touchMoved(0, finger + Vec2(0, 60.0f * s));
            d.stepFrame();
        }
        d.touchEnded(0, finger + Vec2(0, 300));
        d.stepFrame();
        d.advance(0.25);
    }
}

std::size_t effectElements(Node* node) {
    std::size_t n = 0;
    if (auto* effect = dynamic_cast<EffectSprite*>(node)) n += effect->elementCount();
    for (Node* child : node->children()) n += effectElements(child);
    return n;
}

// Level ids: 3 snow, 1 leaves, 13 bubbles.
void BM_FinishedPolarLevel_Frame(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no generated pictures");
        return;
    }
    freshDirector(nullptr);
    const int id = static_cast<int>(state.range(0));
    LevelScenePolar* level = startLevel(id);
    solve(level);
    Director& d = Director::shared();
    d.advance(45.0);  // the effect at its fullest: the first elements end their paths
    RenderQueue queue;
    for (auto _ : state) {
        d.stepFrame();
        queue.clear();
        d.buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.vertices().data());
    }
    state.counters["finished"] = level->isFinishing() ? 1 : 0;
    state.counters["elements"] = static_cast<double>(effectElements(d.runningScene()));
    state.counters["batches"] = static_cast<double>(queue.batches().size());
    d.reset();
}
BENCHMARK(BM_FinishedPolarLevel_Frame)->Arg(3)->Arg(1)->Arg(13)->Unit(benchmark::kMicrosecond);

// The frame a finished animal is asked to act in (the polar bear's eleven
// frames, 1000 x 640 each), drawn by the CPU renderer as in a window. Arg 0:
// from a cold cache, as on a map: the frame hands the pictures to the worker
// and the action starts once they are in ("frames_to_start"); 1: asked for
// ahead (the finale asks at the solve, 3 s before), so it starts at once.
// Before, a cold action decoded its pictures in that frame: about 120 ms.
void BM_AnimalActionStart(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no generated pictures");
        return;
    }
    const bool ahead = state.range(0) != 0;
    CpuRenderer renderer;
    renderer.setSize(kFrameW, kFrameH);
    double framesToStart = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshDirector(&renderer);
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        AnimalAnimation* animal = AnimalAnimation::createWithAnimalId(1, 3);
        scene->addChild(animal);
        while (TextureCache::shared().nextWaitingUpload()) Director::shared().stepFrame();
        if (ahead) {
            AnimalAnimation::prefetchActionPictures(1);
            TextureCache::shared().finishLoads();
            // The 3 s until it acts upload them, a part each frame.
            while (TextureCache::shared().nextWaitingUpload()) Director::shared().stepFrame();
        }
        state.ResumeTiming();
        animal->runLongAnimation();
        Director::shared().stepFrame();
        state.PauseTiming();
        int frames = 0;
        while (!AnimationCache::shared().find(AnimalAnimation::longActionKey(1)) && frames < 10000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Director::shared().stepFrame();
            ++frames;
        }
        framesToStart += frames;
        Director::shared().reset();
        state.ResumeTiming();
    }
    state.counters["frames_to_start"] = framesToStart / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimalActionStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the tap to the level's first frame drawn, the loading frames that
// wait for the preload included (the rest of the 2-second loading screen is
// idle frames, not counted). Arg 0: no preloading; 1: the level's list
// preloaded during the loading screen. Arg 1
// of the second pair: 0 the null renderer, 1 the offscreen OpenGL renderer
// (the first frame then also uploads its pictures).
void BM_TapToFirstLevelFrame(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no generated pictures");
        return;
    }
    const bool preload = state.range(0) != 0;
    SdlRenderer* gl = state.range(1) != 0 ? glRenderer() : nullptr;
    if (state.range(1) != 0 && !gl) {
        state.SkipWithError("no offscreen OpenGL renderer");
        return;
    }
    RenderQueue queue;
    for (auto _ : state) {
        state.PauseTiming();
        freshDirector(gl);
        Director::shared().runWithScene(Scene::create());
        Director::shared().stepFrame();
        state.ResumeTiming();  // the tap
        if (preload) {
            Resources::preloadResourcesForLevelPolar(3);
            // The loading screen: frames run while the worker decodes. A real
            // window presents every frame; without it llvmpipe piles the
            // frames up and the measured frame pays for all of them.
            while (TextureCache::shared().loadsInFlight() > 0) {
                Director::shared().stepFrame();
                if (gl) gl->present();
            }
        }
        Scene* scene = LevelScenePolar::createScene(3);
        Director::shared().replaceScene(scene);
        Director::shared().stepFrame();  // the scene enters and is drawn
        if (gl) gl->finish();
        benchmark::DoNotOptimize(scene);
    }
    Director::shared().reset();
}
BENCHMARK(BM_TapToFirstLevelFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int writeScreenshots(const std::string& dir) {
    SdlRenderer* gl = glRenderer();
    if (!setUp() || !gl) return 1;
    std::filesystem::create_directories(dir);
    freshDirector(gl);
    Director::shared().setFrameSize({kFrameW, kFrameH});
    LevelScenePolar* level = startLevel(3);
    Director::shared().advance(0.5);
    bool ok = saveSceneScreenshot(*gl, dir + "/polar-level-start.png");
    solve(level);
    Director::shared().advance(8.0);
    ok = saveSceneScreenshot(*gl, dir + "/polar-level-finished.png") && ok;
    Director::shared().reset();
    std::fprintf(stderr, "screenshots %s in %s\n", ok ? "written" : "failed", dir.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--screenshots=", 14) == 0) return writeScreenshots(argv[i] + 14);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
