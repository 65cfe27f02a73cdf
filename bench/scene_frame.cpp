// One frame of a busy scene: 10 000 sprites, each moving and turning through
// running actions, plus the traversal into the director's own render queue,
// as the game's frame does it (a renderer that takes the queue and draws
// nothing, so the figure is the engine's part). The goal is 0.5 ms a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr int kSprites = 10000;

// A fresh director running the scene, its actions started, not yet stepped.
void buildSprites() {
    Director& d = Director::shared();
    d.reset();
    Scene* scene = Scene::create();
    Texture* texture = Texture::createWithPixels("bench.png", 32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 200), 1.0f);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    scene->addChild(batch);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(i % 200) * 10.0f, static_cast<float>(i / 200) * 30.0f);
        batch->addChild(sprite, i % 7);
        MoveBy* move = MoveBy::create(1.0f + (i % 5) * 0.25f, {40, 0});
        sprite->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
        sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    }
    d.runWithScene(scene);
}

void buildScene() {
    buildSprites();
    Director::shared().stepFrame();  // actions get their first step; the pool lets go of the factories' objects
}

// Takes the director's queue as a drawing renderer would (its vertices and
// indices), and draws nothing.
class QueueTaker final : public Renderer {
public:
    bool drawsPixels() const override { return true; }
    void render(const RenderQueue& queue, const Transform2D&, Rgba) override {
        batches = queue.batches().size();
        benchmark::DoNotOptimize(queue.vertices().data());
        benchmark::DoNotOptimize(queue.indices().data());
    }
    void present() override {}
    bool readPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
    std::size_t lastDrawCalls() const override { return batches; }
    std::size_t batches = 0;
};

void BM_SceneFrame_UpdateAndTraversal(benchmark::State& state) {
    buildScene();
    Director& d = Director::shared();
    QueueTaker taker;
    d.setRenderer(&taker);
    for (auto _ : state) d.stepFrame();  // input, actions, scheduler, tasks, scene change, traversal, pool
    state.counters["sprites"] = kSprites;
    state.counters["batches"] = static_cast<double>(taker.batches);
    d.reset();
}
BENCHMARK(BM_SceneFrame_UpdateAndTraversal)->Unit(benchmark::kMicrosecond);

// The scene's first frame through the director: the actions' first steps,
// the first traversal (every node's transform, the children sorted into
// draw order) into the director's queue, which earlier scenes have grown,
// and the pool letting go of what the factories made.
void BM_SceneFrame_FirstFrame(benchmark::State& state) {
    Director& d = Director::shared();
    QueueTaker taker;
    buildScene();
    d.setRenderer(&taker);
    d.stepFrame();  // the director's queue grown, as by the scenes before
    for (auto _ : state) {
        state.PauseTiming();
        buildSprites();
        d.setRenderer(&taker);
        state.ResumeTiming();
        d.stepFrame();
    }
    state.counters["batches"] = static_cast<double>(taker.batches);
    d.reset();
}
BENCHMARK(BM_SceneFrame_FirstFrame)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_SceneFrame_UpdateOnly(benchmark::State& state) {
    buildScene();
    Director& d = Director::shared();
    for (auto _ : state) d.stepFrame();
    d.reset();
}
BENCHMARK(BM_SceneFrame_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_SceneFrame_TraversalOnly(benchmark::State& state) {
    buildScene();
    Director& d = Director::shared();
    RenderQueue queue;
    for (auto _ : state) {
        queue.clear();
        d.buildRenderQueue(queue);
        benchmark::DoNotOptimize(queue.vertices().data());
        benchmark::DoNotOptimize(queue.indices().data());
    }
    d.reset();
}
BENCHMARK(BM_SceneFrame_TraversalOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
