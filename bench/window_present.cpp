// What showing a CPU-drawn frame in a window costs beside drawing it: a
// 2048 x 1536 window with no GL (the CPU renderer on the window's surface),
// a frame of the polar map's sky colour and a turning picture drawn, then
// presented (SDL_UpdateWindowSurface). Needs a display: run it as
// scripts/perf-report.sh does, under `xvfb-run -s "-screen 0 2048x1536x24"`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/SdlWindowPlatform.h"
#include "engine/platform/SurfaceRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

using namespace engine;

int main() {
    Director::shared().setDesignResolution({2048, 1536});
    auto platform = SdlWindowPlatform::open("present", {2048, 1536}, {}, RendererChoice::Cpu);
    if (!platform) {
        std::fprintf(stderr, "no window (a display is needed: xvfb-run)\n");
        return 1;
    }
    Renderer& renderer = platform->renderer();
    const Size frame = platform->frameSize();
    std::vector<std::uint8_t> rgba(512 * 512 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    RefPtr<Texture> picture = Texture::createWithPixels("picture", 512, 512, rgba, 1.0f);
    using Clock = std::chrono::steady_clock;
    std::vector<double> drawMs, presentMs;
    for (int i = 0; i < 120; ++i) {
        RenderQueue queue;
        const Transform2D place = Transform2D::rotation(static_cast<float>(i));
        queue.addPicture(picture.get(), {place.a, place.b, place.c, place.d, frame.width / 2, frame.height / 2},
                         {-256, -256, 512, 512}, 0, 0, 1, 1, {255, 255, 255, 255});
        const auto t0 = Clock::now();
        renderer.render(queue, {1, 0, 0, -1, 0, frame.height}, {40, 90, 160, 255});
        const auto t1 = Clock::now();
        renderer.present();
        const auto t2 = Clock::now();
        drawMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        presentMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        SDL_PumpEvents();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("window %.0f x %.0f on %s: draw %.2f ms, present %.2f ms (medians of %zu frames, longest present %.2f ms)\n",
                frame.width, frame.height, SDL_GetCurrentVideoDriver(), median(drawMs), median(presentMs),
                presentMs.size(), *std::max_element(presentMs.begin(), presentMs.end()));
    return 0;
}
