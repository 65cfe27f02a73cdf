// The company's clip as a child sees it on the desktop: the game's intro
// scene in a 2048 x 1536 window, drawn by the renderer the game would pick
// (`--renderer gl|cpu` forces one), one 1/60 s step a frame, each frame
// presented and (GL) synced, timed from its start to the end of its sync.
// The window decodes the clip a few pictures ahead on a thread of its own,
// so a frame that shows a new picture holds its upload and its draw;
// `--in-step` decodes each in the frame that asks for it, as headless runs do.
//
// Prints the frames while the clip played, the longest and the first (it
// opens the clip), the median, the frames over 33 ms, the median and longest
// of the later frames that showed a new picture, the pictures the renderer
// took in meanwhile (the game logo's, asked for under the clip, among them),
// its picture memory at its highest and the process's resident memory at the end. Needs a display:
// `xvfb-run -a -s "-screen 0 2048x1536x24" build/bench/bench_intro_frames [--renderer auto|gl|cpu] [--in-step]`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ResidentMemory.h"
#include "app/CompanyLogo.h"
#include "engine/director/Director.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/SdlWindowPlatform.h"
#include "engine/platform/SurfaceRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoFrames.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

VideoPlayer* findPlayer(Node* node) {
    if (!node) return nullptr;
    if (auto* player = dynamic_cast<VideoPlayer*>(node)) return player;
    for (Node* child : node->children())
        if (VideoPlayer* found = findPlayer(child)) return found;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    RendererChoice choice = RendererChoice::Auto;
    bool inStep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--renderer" && i + 1 < argc && parseRendererChoice(argv[i + 1])) {
            choice = *parseRendererChoice(argv[++i]);
        } else if (arg == "--in-step") {
            inStep = true;
        } else {
            std::fprintf(stderr, "usage: %s [--renderer auto|gl|cpu] [--in-step]\n", argv[0]);
            return 2;
        }
    }
    // As a window decodes; --in-step: each picture decoded in the frame that asks for it, as headless runs do.
    VideoFrames::setDecodesAhead(!inStep);
    const std::string assets = VOVAVA_BENCH_ASSETS_DIR;
    FileUtils& files = FileUtils::shared();
    files.setAssetsRoot(assets);
    files.setSearchPaths({"ipadhd"});
    const auto data = std::filesystem::temp_directory_path() / "vovava-bench-intro";
    std::filesystem::create_directories(data);
    files.setWritablePath(data.string());

    Director& d = Director::shared();
    d.setDesignResolution({2048, 1536});
    d.setContentScaleFactor(1.0f);
    auto platform = SdlWindowPlatform::open("intro", {2048, 1536}, {}, choice);
    if (!platform) {
        std::fprintf(stderr, "no window (a display is needed: xvfb-run)\n");
        return 1;
    }
    Renderer& renderer = platform->renderer();
    auto* gl = dynamic_cast<SdlRenderer*>(&renderer);
    auto* surface = dynamic_cast<SurfaceRenderer*>(&renderer);
    auto made = [&] { return gl ? gl->picturesMade() : surface ? surface->cpu().picturesMade() : 0; };
    auto peak = [&] { return gl ? gl->peakTextureBytes() : surface ? surface->cpu().peakTextureBytes() : 0; };
    d.setFrameSize(platform->frameSize());
    d.setRenderer(&renderer);
    d.runWithScene(CompanyLogo::createScene());

    using Clock = std::chrono::steady_clock;
    std::vector<double> all, withPicture;
    std::size_t madeAtStart = 0;
    bool started = false;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        VideoPlayer* player = findPlayer(d.runningScene());
        const int shownBefore = player ? player->framesShown() : 0;
        const auto t0 = Clock::now();
        d.stepFrame();
        renderer.present();
        if (gl) gl->finish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        SDL_PumpEvents();
        player = findPlayer(d.runningScene());
        if (!player) break;
        if (!started && player->isPlaying() && player->framesShown() > 0) {
            started = true;
            madeAtStart = made() - 1;  // the first picture's own texture counts in the clip
        }
        if (!started) continue;
        all.push_back(ms);
        // The first picture's frame opens the clip; the others are the steady cost.
        if (player->framesShown() != shownBefore && all.size() > 1) withPicture.push_back(ms);
        if (!player->isPlaying()) break;
    }
    if (all.empty()) {
        std::fprintf(stderr, "the clip never played\n");
        return 1;
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto longest = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    const auto over = std::count_if(all.begin(), all.end(), [](double ms) { return ms > 33.0; });
    std::printf("intro clip in a %.0f x %.0f window, %s: %zu frames, longest %.1f ms (the first picture's %.1f), "
                "median %.1f, over 33 ms %ld; the %zu later frames with a new picture: median %.1f, longest %.1f; pictures "
                "taken in %zu; picture memory at most %.1f MiB; resident %.1f MiB\n",
                platform->frameSize().width, platform->frameSize().height, gl ? "GL" : "the CPU renderer",
                all.size(), longest(all), all.front(), median(all), static_cast<long>(over), withPicture.size(), median(withPicture),
                longest(withPicture), made() - madeAtStart, static_cast<double>(peak()) / (1 << 20), residentMiB());
    d.reset();
    return 0;
}
