#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/ScratchAssets.h"

// A running scene on the virtual clock, a fixed seed, and an assets folder
// that holds the effects' pictures (or none, for the missing-picture cases).
class EffectsTest : public RunningSceneTest {
protected:
    void SetUp() override {
        assets_.emplace("vovava-effects-", "");
        ASSERT_TRUE(assets_->made());
        engine::Random::shared().seed(20240611);
        RunningSceneTest::SetUp();
    }
    void TearDown() override {
        RunningSceneTest::TearDown();
        assets_.reset();
    }

    // A w × h picture of one colour saved as `name` under the assets folder.
    void picture(const std::string& name, int w, int h) {
        ASSERT_TRUE(assets_->picture(name, w, h, {230, 230, 230, 255})) << name;
    }

    // Every picture the drifting effects use.
    void effectPictures() {
        for (int n = 1; n <= 6; ++n) picture("polar/effects/snow/sf-" + std::to_string(n) + ".png", 40, 40);
        for (int n = 1; n <= 7; ++n) picture("polar/effects/leaves/" + std::to_string(n) + ".png", 60, 50);
        for (int n = 1; n <= 9; ++n) picture("polar/effects/bubbles/bb" + std::to_string(n) + ".png", 30, 30);
        for (int n = 1; n <= 7; ++n) picture("african/effects/flr-" + std::to_string(n) + ".png", 50, 50);
    }

private:
    std::optional<ScratchAssets> assets_;
};
