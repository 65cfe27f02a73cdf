#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A running scene with one node on it, stepped frame by frame on the virtual clock.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

// A node that reports its destruction.
class WatchedNode : public engine::Node {
public:
    static WatchedNode* create(bool* gone) {
        return engine::makeAutoreleased<WatchedNode>([&](WatchedNode& n) {
            n.gone_ = gone;
            return n.init();
        });
    }
    ~WatchedNode() override { *gone_ = true; }

private:
    bool* gone_ = nullptr;
};
