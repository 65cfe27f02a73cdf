#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/SceneTestSupport.h"
#include "app/AppShell.h"
#include "engine/app/Settings.h"
#include "engine/scene/Layer.h"
#include "engine/web/UrlOpener.h"

// A shell that is given its settings the way the game gets them (through a
// run) but builds no scene: its launch declines, so the run stops at once and
// the shell keeps the settings, among them the more-games host.
class SettingsOnlyShell : public AppShell {
public:
    bool onLaunch() override { return false; }

    static std::unique_ptr<SettingsOnlyShell> withHost(const std::string& host) {
        auto shell = std::make_unique<SettingsOnlyShell>();
        engine::Settings settings;
        settings.headless = true;
        settings.seed = 1;
        settings.options[AppShell::kMoreGamesHostOption] = host;
        shell->run(settings);
        return shell;
    }
};

// Pictures of known sizes (points are twice the pixels on the 1024 x 768
// frame), the game's real font for the labels, and a scene underneath.
class GateTest : public SceneTest {
protected:
    // Null: no shell runs. Otherwise a shell with this more-games host is
    // made first (its short run resets the director and the sound).
    virtual const char* shellHost() const { return nullptr; }

    void SetUp() override {
        if (const char* host = shellHost()) shell = SettingsOnlyShell::withHost(host);
        SceneTest::SetUp();
        picture("lock/bg.png", 500, 400);          // 1000 x 800 points
        picture("lock/close.png", 40, 40);         // 80 x 80
        picture("lock/calc-button.png", 60, 50);   // 120 x 100
        picture("moregames/bubble.png", 100, 80);  // 200 x 160
        picture("moregames/moregames.png", 60, 20);
        picture("moregames/whale.png", 40, 30);
        picture("moregames/new.png", 30, 30);      // 60 x 60
        picture("moregames/dovuzor.png", 200, 40);
        picture("ui/close.png", 60, 60);           // 120 x 120
        file("sounds/click.mp3");
        const std::filesystem::path font = std::filesystem::path(VOVAVA_TEST_ASSETS_DIR) / "ipad/fonts/hts-hand.ttf";
        const std::filesystem::path target = std::filesystem::path(assetsDir()) / "ipad/fonts/hts-hand.ttf";
        std::filesystem::create_directories(target.parent_path());
        std::error_code ec;
        std::filesystem::copy_file(font, target, ec);
        haveFont = !ec;

        engine::UrlOpener::shared().setRecording(true);
        engine::UrlOpener::shared().clearOpenedUrls();

        below = engine::Layer::create();
        engine::TouchListener* touches = engine::TouchListener::create();
        touches->onBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        engine::Director::shared().eventDispatcher().addForNode(touches, below);
        scene = run(below);
        frames(1);
        audio->clearRecords();
    }

    void TearDown() override {
        SceneTest::TearDown();
        shell.reset();
    }

    std::unique_ptr<SettingsOnlyShell> shell;
    engine::Scene* scene = nullptr;
    engine::Layer* below = nullptr;
    int touchesBelow = 0;
    bool haveFont = false;
};
