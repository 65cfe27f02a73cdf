/*
 * Runs a tiny game through the whole application loop, headless and from a script, and checks its
 * exit status, its printed lines and its lifecycle calls; a second group checks the command line.
 * A run case writes its script to a temporary file, passes it to run() inside Settings, and then
 * reads the counters the game kept and the captured output. Status 0 is a normal end, 1 a failed
 * launch, and 2 a bad script or option. The parsing cases call Settings::parse directly, with a
 * CommandLine holding what the game adds.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

std::string tempPath(const std::string& name) { return ::testing::TempDir() + "/app-run-" + name; }

std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = tempPath(name);
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before a run opens it.
    std::ofstream(path) << text;
    return path;
}

// A tiny game: a red screen that notes touches and lifecycle calls.
class TinyGame : public Application {
public:
    bool onLaunch() override {
        ++launches;
        Director& d = Director::shared();
        // Script points are in these design units, not in frame pixels: tap 1024 768 hits the
        // middle of the 320 x 240 frame, which has the same 4:3 shape.
        d.setDesignResolution({2048, 1536});
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create({255, 0, 0, 255}));
        TouchListener* touch = TouchListener::create();
        touch->onBegan = [this](Touch* t, Event*) { touches.push_back(t->location()); return true; };
        d.eventDispatcher().addWithPriority(touch, 1);
        d.runWithScene(scene);
        return launchResult;
    }
    void onEnterBackground() override {
        ++backgrounds;
        // Stopping the loop here is what keeps the script's wait 1 in the background out of the
        // frame count.
        Director::shared().stopAnimation();
    }
    void onEnterForeground() override {
        ++foregrounds;
        Director::shared().startAnimation();
    }
    void chooseGLContextAttributes() override { setGLContextAttributes({8, 8, 8, 8, 24, 8}); }

    // Set to false, it makes the launch fail even though the scene is already in place.
    bool launchResult = true;
    int launches = 0, backgrounds = 0, foregrounds = 0;
    std::vector<Vec2> touches;
};

Settings headless(const std::string& script) {
    Settings s;
    s.headless = true;
    s.script = script;
    s.seed = 42;
    s.frame = {320, 240};
    s.dataDir = tempPath("data");
    s.assetsDir = ::testing::TempDir();
    return s;
}

TEST(ApplicationRun, AScriptedHeadlessRunPrintsOnlyItsLinesAndTheClosingLine) {
    const std::string shot = tempPath("shot.png");
    // A picture left by an earlier run would let the stat check at the end pass by itself.
    std::remove(shot.c_str());
    const std::string script = writeFile("ok.txt",
                                         "log started\n"
                                         "tap 1024 768\n"
                                         "background\nwait 1\nforeground\n"
                                         "wait 0.5\n"
                                         "shot " + shot + "\n"
                                         "log done\n");
    TinyGame game;
    // The game is the current application as soon as it is constructed, before run().
    EXPECT_EQ(Application::current(), &game);
    ::testing::internal::CaptureStdout();
    int status = game.run(headless(script));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game.launches, 1);
    EXPECT_EQ(game.backgrounds, 1);
    EXPECT_EQ(game.foregrounds, 1);
    ASSERT_EQ(game.touches.size(), 1u);
    EXPECT_EQ(game.touches[0], Vec2(1024, 768));
    // The tap's frame, then 30: the release waits through the background (the
    // loop is stopped there, so those frames do not run) into the first of them.
    std::smatch m;
    // regex_match needs the whole output to fit, so a single stray line on standard output fails
    // the test.
    ASSERT_TRUE(std::regex_match(out, m, std::regex("started\ndone\nend frames=(\\d+) time=([0-9.]+) missing=(\\d+)\n")))
        << out;
    // One frame for the tap and 30 for wait 0.5 at 60 a second; 31 / 60 = 0.5167, printed as
    // 0.517.
    EXPECT_EQ(m[1], "31");
    EXPECT_EQ(m[2], "0.517");
    EXPECT_EQ(m[3], "0");
    struct stat st {};
    EXPECT_EQ(::stat(shot.c_str(), &st), 0) << "the shot renders offscreen";
    EXPECT_GT(st.st_size, 0);
}

TEST(ApplicationRun, AWrongScriptStopsWithStatusTwoNamingTheLine) {
    TinyGame before;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(before.run(headless(writeFile("bad.txt", "wait 1\ntap here\n"))), 2);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(before.launches, 0) << "checked before the game starts";
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;

    TinyGame game;
    // A script that cannot be read gives the same status as one with a wrong line.
    EXPECT_EQ(game.run(headless("/nonexistent/script.txt")), 2);
}

TEST(ApplicationRun, AFailedLaunchIsStatusOneAndTheEndOfTheScriptEndsTheRun) {
    TinyGame failing;
    failing.launchResult = false;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(failing.run(headless(writeFile("short.txt", "wait 0.1\n"))), 1);
    ::testing::internal::GetCapturedStdout();

    TinyGame game;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(game.run(headless(writeFile("short2.txt", "wait 0.1\n"))), 0);
    // 0.1 s is 6 frames at 60 a second. There is no quit: running out of lines ends the run.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "end frames=6 time=0.100 missing=0\n");
}

TEST(ApplicationRun, TheStartLineIsLoggedOnlyWhenARunStarts) {
    const char* const kLine = "[main] tiny starting\n";
    struct Case {
        std::vector<const char*> args;
        bool starts;
    };
    const std::string script = writeFile("start.txt", "wait 0.1\n");
    const std::string data = tempPath("data");
    const Case cases[] = {
        {{"--help"}, false},
        {{"--version"}, false},
        {{"--bogus"}, false},
        {{"--headless", "--data-dir", data.c_str(), "--script", script.c_str()}, true},
    };
    // Each row gets a fresh game, so a start line logged by one run cannot be taken for another's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        TinyGame game;
        game.setVersionText("tiny 1.0");
        game.setStartLine("main", "tiny starting");
        std::vector<const char*> argv{"tiny"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The exit status is dropped on purpose: only what reaches the error stream is judged
        // here.
        game.runMain(static_cast<int>(argv.size()), argv.data(), ::testing::TempDir(), ::testing::TempDir());
        const std::string err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        if (c.starts) {
            // rfind from position 0 can match only at the very start, so nothing may be logged
            // ahead of the start line.
            EXPECT_EQ(err.rfind(kLine, 0), 0u) << "not the first line:\n" << err;
        } else {
            EXPECT_EQ(err.find(kLine), std::string::npos) << err;
        }
    }
}

TEST(SettingsParsing, OptionsAndTheirErrors) {
    const std::string assets = ::testing::TempDir();
    CommandLine line;
    line.buildAssets = "/nonexistent/build";
    line.installedAssets = assets;
    line.assetsHelp = "root of the pictures";
    // A game's own option, taking only even numbers.
    line.options.push_back({"--pairs", "N", "how many pairs to deal", [](const std::string& v) {
                                // The check returns an empty string to accept a value and an error
                                // text to refuse it: 6 passes, while 7 is not among the listed
                                // digits.
                                return v.find_first_not_of("02468") == std::string::npos ? std::string() : "odd";
                            }});
    auto parse = [&](std::vector<const char*> args) {
        // The parser takes a full argv, so the program name goes in front.
        args.insert(args.begin(), "game");
        return Settings::parse(static_cast<int>(args.size()), args.data(), line);
    };
    Settings::Parsed ok = parse({"--headless", "--script", "-", "--seed", "7", "--frame", "1024x769", "--window",
                                 "800x600", "--data-dir", "/tmp/d", "--audio-log", "a.jsonl", "--pairs", "6"});
    ASSERT_TRUE(ok.settings) << ok.message;
    EXPECT_TRUE(ok.settings->headless);
    EXPECT_EQ(ok.settings->script, "-");
    EXPECT_EQ(ok.settings->seed, 7u);
    EXPECT_EQ(ok.settings->frame, Size(1024, 769));
    EXPECT_EQ(ok.settings->window, Size(800, 600));
    EXPECT_EQ(ok.settings->assetsDir, assets) << "the installed root, since the build one is missing";
    EXPECT_EQ(ok.settings->audioLog, "a.jsonl");
    EXPECT_EQ(ok.settings->option("--pairs"), "6");
    EXPECT_EQ(ok.settings->option("--other"), "") << "an option not given reads empty";

    Settings::Parsed help = parse({"--help"});
    EXPECT_FALSE(help.settings);
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option : {"--headless", "--script", "--seed", "--data-dir", "--assets", "--frame", "--window",
                               "--audio-log", "--pairs N", "how many pairs to deal", "root of the pictures"})
        EXPECT_NE(help.message.find(option), std::string::npos) << option;

    // Each row breaks one rule: a size without its x, with a zero or negative side or with no
    // numbers, a negative seed, an option without its value, a folder that does not exist, a value
    // the game's own check refuses, and an unknown option.
    const std::vector<std::vector<const char*>> bad = {
        {"--frame", "1024"}, {"--frame", "0x768"}, {"--frame", "-5x3"}, {"--window", "axb"}, {"--seed", "-1"},
        {"--seed"}, {"--script"}, {"--assets", "/nonexistent/assets"}, {"--pairs", "7"},
        {"--pairs"}, {"--bogus"}};
    for (const auto& args : bad) {
        Settings::Parsed p = parse(args);
        EXPECT_FALSE(p.settings) << args[0];
        EXPECT_EQ(p.exitStatus, 2) << args[0];
        EXPECT_FALSE(p.message.empty());
    }
}

TEST(SettingsParsing, VersionOnlyWhenTheGameGivesOne) {
    CommandLine line;
    // line is captured by reference, so the version set further down reaches the later parses.
    auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), "game");
        return Settings::parse(static_cast<int>(args.size()), args.data(), line);
    };
    Settings::Parsed unknown = parse({"--version"});
    // With no version text, --version is treated as a wrong option and is left out of the help.
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(parse({"--help"}).message.find("--version"), std::string::npos);

    line.version = "game 1.2.0";
    // --version wins over its neighbours: the unknown --bogus behind it does not turn the status
    // into 2.
    Settings::Parsed version = parse({"--headless", "--version", "--bogus"});
    EXPECT_FALSE(version.settings);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.message, "game 1.2.0\n");
    EXPECT_NE(parse({"--help"}).message.find("--version"), std::string::npos);
}

}  // namespace
