#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/app/Settings.h"
#include "engine/platform/GLContextAttributes.h"

namespace engine {

class Platform;
class ScriptRunner;

// The game's application object derives from this. There is one at a time;
// run() sets up the platform, the renderer, the sound, the files and the
// random seed from the settings, calls the launch callback and runs frames
// until the director ends.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launch: build the first scene. False stops the run (exit status 1).
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    // Asked once before the window is made; call setGLContextAttributes() here.
    virtual void chooseGLContextAttributes();

    static Application* current();
    static void setGLContextAttributes(const GLContextAttributes& attrs);
    static GLContextAttributes glContextAttributes();

    // Hands an http(s) address to the system (headless: recorded, nothing opens).
    bool openUrl(const std::string& url);

    // Returns the exit status: 0 when the director ended normally, 1 when the
    // launch or the platform failed, 2 for a wrong script or a bad setting.
    int run(const Settings& settings);
    // Parses the command line (printing help or the error), then run().
    int runMain(int argc, const char* const* argv, const std::string& buildAssets,
                const std::string& installedAssets);

    const Settings& settings() const { return settings_; }
    void setWindowTitle(std::string title) { windowTitle_ = std::move(title); }
    // The game's name as files and commands know it ("my-game"): the folder
    // of its saved data under the user's data folder, and its name in messages.
    void setProgramName(std::string name) { commandLine_.program = std::move(name); }
    // What the --assets folder holds, for the help text.
    void setAssetsHelp(std::string text) { commandLine_.assetsHelp = std::move(text); }
    // What --version prints; a game without one has no --version.
    void setVersionText(std::string text) { commandLine_.version = std::move(text); }
    // One of the game's own options, listed in the help after the engine's.
    void addOption(Option option) { commandLine_.options.push_back(std::move(option)); }
    // The command line as the game has described it (no default resource roots).
    const CommandLine& commandLine() const { return commandLine_; }
    // The platform of the run in progress (null outside run()).
    Platform* platform() const { return platform_.get(); }

    // What the platform (or a script) reports: the callbacks run through these.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

private:
    int runFrames(std::unique_ptr<ScriptRunner> script);
    // One frame: input, the script's commands, the director's step, the show.
    // False once the run is over.
    bool runFrame(ScriptRunner* script);

    Settings settings_;
    std::string windowTitle_ = "Game";
    CommandLine commandLine_;
    std::unique_ptr<Platform> platform_;
    std::chrono::steady_clock::time_point lastFrame_;  // the wall clock at the last frame
    int loopStatus_ = 0;                               // the frame loop's exit status
    bool inBackground_ = false;
};

}  // namespace engine
