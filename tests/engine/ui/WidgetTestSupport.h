#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/ScratchAssets.h"

// A running scene, an assets folder of plain pictures, and touches delivered
// through the director's input step.
class WidgetTest : public RunningSceneTest {
protected:
    void SetUp() override {
        assets_.emplace("vovava-ui-", "");
        ASSERT_TRUE(assets_->made());
        RunningSceneTest::SetUp();
    }
    void TearDown() override {
        RunningSceneTest::TearDown();
        assets_.reset();
    }

    // A w × h picture of one colour, saved as `name` in the assets folder.
    void picture(const std::string& name, int w, int h) {
        ASSERT_TRUE(assets_->picture(name, w, h, {200, 100, 50, 255})) << name;
    }

    // A listener behind everything in the scene that counts the touches it gets.
    engine::TouchListener* listenBehind(int* began) {
        auto* l = engine::TouchListener::create();
        l->onBegan = [began](engine::Touch*, engine::Event*) {
            ++*began;
            return true;
        };
        engine::Director::shared().eventDispatcher().addForNode(l, scene);
        return l;
    }

private:
    std::optional<ScratchAssets> assets_;
};
