#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

// A running scene with one node on it, stepped frame by frame on the virtual clock.
class StageTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        node = engine::Node::create();
        scene->addChild(node);
    }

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
