// One frame of a busy scene: 10 000 sprites, each moving and turning through
// running actions, plus the traversal that builds the frame's render queue.
// The figure to watch is the time per frame (the budget is well under 1 ms).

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

void buildScene() {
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
    d.stepFrame();  // actions get their first step; the pool lets go of the factories' objects
}

void BM_SceneFrame_UpdateAndTraversal(benchmark::State& state) {
    buildScene();
    Director& d = Director::shared();
    RenderQueue queue;
    for (auto _ : state) {
        d.stepFrame();  // input, actions, scheduler, tasks, scene change, pool
        queue.clear();
        d.buildRenderQueue(queue);  // what the renderer would get
        benchmark::DoNotOptimize(queue.vertices().data());
    }
    state.counters["sprites"] = kSprites;
    state.counters["batches"] = static_cast<double>(queue.batches().size());
    d.reset();
}
BENCHMARK(BM_SceneFrame_UpdateAndTraversal)->Unit(benchmark::kMicrosecond);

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
    }
    d.reset();
}
BENCHMARK(BM_SceneFrame_TraversalOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
