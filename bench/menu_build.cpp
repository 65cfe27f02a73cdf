// Building the menu as the child comes back to it: its pictures and words in
// the caches (every road to the menu asks for them ahead), every world's
// progress on file. What is left is the menu's own work in the frame it is
// built in: its logos, the more-games bubble and the progress check.
// `valgrind --tool=callgrind bench/bench_menu_build --benchmark_filter=Build`
// says where it goes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/PictureWords.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"

using namespace engine;

namespace {

bool setUp() {
    static bool ready = [] {
        const std::string assets = VOVAVA_BENCH_ASSETS_DIR;
        if (!std::filesystem::exists(assets + "/ipadhd/" + GameMenu::kBackground)) {
            std::fprintf(stderr, "no generated pictures under %s (build with VOVAVA_BUILD_ASSETS=ON)\n", assets.c_str());
            return false;
        }
        FileUtils& files = FileUtils::shared();
        files.setAssetsRoot(assets);
        files.setSearchPaths({"ipadhd"});
        const auto data = std::filesystem::temp_directory_path() / "vovava-bench-menu-build";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files.setWritablePath(data.string());
        AudioEngine::install(std::make_unique<RecordingAudioEngine>());
        return true;
    }();
    return ready;
}

// Arg 1: the progress files there already (a later visit); 0: the first
// run, which writes them (removed before each build).
void BM_GameMenu_Build(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no generated pictures");
        return;
    }
    Director& d = Director::shared();
    d.reset();
    d.setFrameSize({2048, 1536});
    Resources::preloadResourcesForGameMenu();
    d.whenPicturesReady([] {});
    GameMenu::createScene();  // the words rendered once, the files written
    AutoreleasePool::shared().drain();
    const bool onFile = state.range(0) != 0;
    const std::string progress = GameProgressInfo::getSharedGameInfo(1)->getMapPath();
    const std::string shown = GameProgressInfo::getSharedGameInfo(1)->getMapInitPath();
    for (auto _ : state) {
        state.PauseTiming();
        if (!onFile) {
            std::filesystem::remove(progress);
            std::filesystem::remove(shown);
        }
        // As every road to the menu does before its build.
        for (const std::string& line : GameMenu::titles()) PictureWords::kLogoTitle.renderAhead(line);
        state.ResumeTiming();
        Scene* menu = GameMenu::createScene();
        benchmark::DoNotOptimize(menu);
        state.PauseTiming();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    d.reset();
    TextureCache::shared().removeAll();
}
BENCHMARK(BM_GameMenu_Build)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
