// N textured, rotated, alpha-blended sprites a frame, drawn through the engine
// (scene -> the director's own render queue -> SDL GL renderer) and through a
// bare SDL geometry loop on the same offscreen renderer. Large sprites (64
// pixels) show the fill; 10 000 small ones (8 pixels) show what the CPU pays
// per sprite. Every frame ends with glFinish: llvmpipe drops queued work
// nobody waits for, which would make the figures false.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kFrameW = 1024, kFrameH = 768;

SdlRenderer& renderer() {
    static std::unique_ptr<SdlRenderer> r = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto made = SdlRenderer::createOffscreen(kFrameW, kFrameH);
        if (!made) {
            std::fprintf(stderr, "no offscreen OpenGL renderer (SDL_VIDEODRIVER=offscreen, Mesa EGL)\n");
            std::exit(1);
        }
        return made;
    }();
    return *r;
}

// A soft disc: alpha falls off towards the edge, so blending matters.
Texture* discTexture(int size) {
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f);
            std::uint8_t* p = &px[(y * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(80 + x * 2);
            p[1] = static_cast<std::uint8_t>(200 - y * 2);
            p[2] = 160;
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    return Texture::createWithPixels("bench/disc", size, size, std::move(px), 1.0f);
}

// Where sprite i sits and how it turns on frame f, the same for both loops.
struct Placement {
    float x, y, degrees;
};
Placement placement(int i, std::uint64_t frame) {
    return {static_cast<float>((i * 97) % 1900 + 70), static_cast<float>((i * 61) % 1400 + 70),
            static_cast<float>((i * 13 + frame * 3) % 360)};
}

// The engine side: a scene of N sprites on the director, drawn by its frame step.
class EngineScene {
public:
    EngineScene(int n, int px) {
        Director& d = Director::shared();
        d.reset();
        d.setDesignResolution({2048, 1536});
        d.setFrameSize({kFrameW, kFrameH});
        d.setRenderer(&renderer());
        texture_ = discTexture(px);
        scene_ = Scene::create();
        for (int i = 0; i < n; ++i) {
            Sprite* s = Sprite::createWithTexture(texture_.get());
            s->setScale(2.0f);  // twice the pixels in design points: the pixels on screen
            s->setOpacity(220);
            scene_->addChild(s);
            sprites_.push_back(s);
        }
        d.runWithScene(scene_.get());
        AutoreleasePool::shared().drain();
    }
    ~EngineScene() {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
    void frame() {
        Director& d = Director::shared();
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            Placement p = placement(static_cast<int>(i), d.frameCount());
            sprites_[i]->setPosition(p.x, p.y);
            sprites_[i]->setRotation(p.degrees);
        }
        d.stepFrame();
        renderer().finish();
    }

private:
    RefPtr<Texture> texture_;
    RefPtr<Scene> scene_;
    std::vector<Sprite*> sprites_;
};

// The bare side: the same quads straight into SDL_RenderGeometry.
class BareLoop {
public:
    BareLoop(int n, int px) : n_(n), px_(px) {
        texture_ = discTexture(px);
        sdlTexture_ = renderer().textureFor(*texture_);
        vertices_.resize(static_cast<std::size_t>(n) * 4);
        for (int i = 0; i < n; ++i) {
            const int q[6] = {0, 1, 2, 2, 1, 3};
            for (int k : q) indices_.push_back(i * 4 + k);
        }
    }
    void frame() {
        SDL_Renderer* r = renderer().sdlRenderer();
        const float half = px_ / 2.0f;
        const float scale = static_cast<float>(kFrameH) / 1536.0f;
        const SDL_Color c{255, 255, 255, 220};
        for (int i = 0; i < n_; ++i) {
            Placement p = placement(i, frame_);
            float rad = p.degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
            float cx = p.x * scale, cy = (1536.0f - p.y) * scale;
            const float corners[4][4] = {{-half, half, 0, 1}, {half, half, 1, 1}, {-half, -half, 0, 0}, {half, -half, 1, 0}};
            for (int k = 0; k < 4; ++k) {
                float x = corners[k][0], y = corners[k][1];
                vertices_[i * 4 + k] = {{cx + x * cs + y * sn, cy + (-x * sn + y * cs) * -1.0f}, c,
                                        {corners[k][2], corners[k][3]}};
            }
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, sdlTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        renderer().finish();
        ++frame_;
    }

private:
    int n_;
    int px_;
    std::uint64_t frame_ = 0;
    RefPtr<Texture> texture_;
    SDL_Texture* sdlTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

void BM_EngineSprites(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) scene.frame();
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["draw_calls_per_frame"] = static_cast<double>(renderer().lastDrawCalls());
}

void BM_BareGeometry(benchmark::State& state) {
    BareLoop bare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) bare.frame();
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["draw_calls_per_frame"] = 1;
}

// Both loops in turn within one run, so machine noise hits them alike; the
// goal is engine <= 1.10 x bare. GL work runs on llvmpipe's own threads:
// read the wall-clock column, not the CPU one.
void BM_EngineOverBare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineScene scene(n, static_cast<int>(state.range(1)));
    BareLoop bare(n, static_cast<int>(state.range(1)));
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.frame();
        auto t1 = Clock::now();
        bare.frame();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / frames * 1e3;
    state.counters["bare_ms"] = bareSeconds / frames * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    state.counters["draw_calls_per_frame"] = static_cast<double>(renderer().lastDrawCalls());
}

// Args: sprites, sprite pixels.
BENCHMARK(BM_EngineSprites)->Args({100, 64})->Args({1000, 64})->Args({10000, 8})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGeometry)->Args({100, 64})->Args({1000, 64})->Args({10000, 8})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineOverBare)->Args({100, 64})->Args({1000, 64})->Args({10000, 8})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
