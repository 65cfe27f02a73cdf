#pragma once

#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

// The shared director with no scene, on the given frame, design resolution
// and content scale.
inline void resetDirectorTo(engine::Size frame, engine::Size design = {2048, 1536}, float contentScale = 1.0f) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setFrameSize(frame);
    director.setDesignResolution(design);
    director.setContentScaleFactor(contentScale);
}

// What a test leaves behind: no scene, nothing waiting in the autorelease
// pool, no cached textures or animations.
inline void clearDirector() {
    engine::Director::shared().reset();
    engine::AutoreleasePool::shared().drain();
    engine::AnimationCache::shared().removeAll();
    engine::TextureCache::shared().removeAll();
}

// An empty scene running on a fresh director, stepped on the virtual clock.
class RunningSceneTest : public ::testing::Test, public Stage {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override { clearDirector(); }

    engine::Scene* scene = nullptr;
};
