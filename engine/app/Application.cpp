#include "engine/app/Application.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/resources/FileUtils.h"
#include "engine/video/VideoFrames.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/UrlOpener.h"

namespace engine {

namespace {
constexpr const char* kTag = "app";
Application* g_current = nullptr;
GLContextAttributes g_glAttrs;

std::uint64_t freshSeed() {
    std::random_device device;
    auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now;
}
}  // namespace

Application::Application() {
    if (g_current) logLine(kTag, "a second application object replaces the first");
    g_current = this;
}

Application::~Application() {
    if (g_current == this) g_current = nullptr;
}

void Application::chooseGLContextAttributes() {}

Application* Application::current() { return g_current; }
void Application::setGLContextAttributes(const GLContextAttributes& attrs) { g_glAttrs = attrs; }
GLContextAttributes Application::glContextAttributes() { return g_glAttrs; }

bool Application::openUrl(const std::string& url) { return UrlOpener::shared().openUrl(url); }

void Application::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    VideoPlayer::backgroundAll();
    onEnterBackground();
}

void Application::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    onEnterForeground();
}

int Application::runMain(int argc, const char* const* argv, const std::string& buildAssets,
                         const std::string& installedAssets) {
    CommandLine line = commandLine_;
    line.buildAssets = buildAssets;
    line.installedAssets = installedAssets;
    Settings::Parsed parsed = Settings::parse(argc, argv, line);
    if (!parsed.settings) {
        // Help goes to standard output, a complaint to standard error.
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }
    return run(*parsed.settings);
}

int Application::run(const Settings& settings) {
    if (!startText_.empty()) logLine(startTag_.c_str(), startText_);
    settings_ = settings;
    Director& director = Director::shared();

    // A wrong script stops the run before anything starts.
    std::unique_ptr<ScriptRunner> script;
    if (!settings.script.empty() && settings.script != "-") {
        std::string error;
        script = ScriptRunner::fromFile(settings.script, error);
        if (!script) {
            std::fprintf(stderr, "script error: %s\n", error.c_str());
            return 2;
        }
    }

    if (settings.headless) {
        // SDL does not fall back to the dummy sound driver by itself, and
        // headless pictures come from GL over EGL with no display server.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        UrlOpener::shared().setRecording(true);
    }

    FileUtils& files = FileUtils::shared();
    files.setAppFolderName(commandLine_.program);
    if (!settings.assetsDir.empty()) {
        files.setAssetsRoot(settings.assetsDir);
        logLine(kTag, "resources in " + settings.assetsDir);
    } else {
        logLine(kTag, "no resource folder found; pass --assets DIR");
    }
    if (!settings.dataDir.empty()) {
        if (!FileUtils::createDirectories(settings.dataDir)) {
            std::fprintf(stderr, "cannot create the data folder %s\n", settings.dataDir.c_str());
            return 2;
        }
        files.setWritablePath(settings.dataDir);
    }

    const std::uint64_t seed = settings.seed ? *settings.seed : freshSeed();
    Random::shared().seed(seed);
    logf(kTag, "random seed %llu", static_cast<unsigned long long>(seed));

    chooseGLContextAttributes();
    if (settings.headless) {
        platform_ = std::make_unique<HeadlessPlatform>(settings.frame, settings.renderer);
    } else {
        platform_ = openWindowPlatform(windowTitle_, settings.window, g_glAttrs, settings.renderer);
        if (!platform_) {
            std::fprintf(stderr, "cannot open a window (try --headless, or --renderer cpu)\n");
            return 1;
        }
    }
    if (settings.script == "-") {
        script = platform_->feedsCommands() ? ScriptRunner::fromFeed() : ScriptRunner::fromStream(std::cin);
        platform_->attachCommands(*script);
    }
    director.setFrameSize(platform_->frameSize());
    director.setRenderer(&platform_->renderer());
    // A window's frames never wait for the intro's pictures; headless, each
    // comes at the step it would take, whatever the machine's speed.
    VideoFrames::setDecodesAhead(!platform_->isHeadless());
    platform_->setLifecycleCallbacks([this] { enterBackground(); }, [this] { enterForeground(); });

    // Sound: silent and recorded headless, the mixer in a window; recorded
    // as well whenever an audio log is asked for.
    auto gameTime = [] { return Director::shared().gameTime(); };
    std::unique_ptr<AudioEngine> device;
    if (!settings.headless) device = MixerAudioEngine::open();
    if (!settings.audioLog.empty() || !device) {
        auto recorder = std::make_unique<RecordingAudioEngine>(gameTime, std::move(device));
        if (!settings.audioLog.empty() && !recorder->openLog(settings.audioLog)) {
            std::fprintf(stderr, "cannot write the audio log %s\n", settings.audioLog.c_str());
            platform_.reset();
            return 2;
        }
        AudioEngine::install(std::move(recorder));
    } else {
        AudioEngine::install(std::move(device));
    }

    int status = 1;
    if (onLaunch()) {
        // A browser never comes back from here: the page runs the frames.
        status = runFrames(std::move(script));
    } else {
        logLine(kTag, "the launch failed");
        if (script) {
            std::fputs((ScriptRunner::closingLine() + "\n").c_str(), stdout);
            std::fflush(stdout);
        }
    }

    // Scenes go while the renderer and the sound device still exist.
    director.reset();
    AutoreleasePool::shared().drain();
    AudioEngine::install(std::make_unique<RecordingAudioEngine>());
    platform_.reset();
    return status;
}

int Application::runFrames(std::unique_ptr<ScriptRunner> owned) {
    // Kept by the loop itself: in a browser this function's frame is gone
    // long before the last frame runs.
    std::shared_ptr<ScriptRunner> script(std::move(owned));
    if (script) {
        ScriptRunner::Hooks hooks;
        hooks.background = [this] { enterBackground(); };
        hooks.foreground = [this] { enterForeground(); };
        hooks.screenshot = [this](const std::string& path) { return platform_->saveScreenshot(path); };
        script->setHooks(std::move(hooks));
    }
    loopStatus_ = 0;
    lastFrame_ = std::chrono::steady_clock::now();
    // Nothing on this stack is captured by reference: in a browser it is gone
    // while the loop still runs.
    platform_->runLoop([this, script] {
        const bool go = runFrame(script.get());
        if (script && script->status() == ScriptRunner::Status::Failed) loopStatus_ = 2;
        return go;
    });
    if (script) {
        std::fputs((ScriptRunner::closingLine() + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    return loopStatus_;
}

bool Application::runFrame(ScriptRunner* script) {
    Director& director = Director::shared();
    if (director.hasEnded()) return false;
    const bool headless = platform_->isHeadless();
    platform_->pollEvents();
    if (script && script->status() == ScriptRunner::Status::Running) {
        // Headless nothing else can happen while the next line is on its way.
        ScriptRunner::Status st = script->beforeFrame(headless);
        if (st == ScriptRunner::Status::Failed) {
            std::fprintf(stderr, "script error: %s\n", script->error().c_str());
            return false;
        }
        // Headless, the end of the script is the end of the run; a window stays open.
        if (st == ScriptRunner::Status::Finished && (headless || director.hasEnded())) return false;
    }
    bool drawn;
    if (headless) {
        const std::uint64_t before = director.frameCount();
        director.stepFrame();
        drawn = director.frameCount() != before;
    } else {
        // Game time follows the wall clock: at 30 frames a second each
        // frame runs two steps, so a 2-second loading screen lasts 2 seconds.
        const auto now = std::chrono::steady_clock::now();
        drawn = director.runFrame(std::chrono::duration<double>(now - lastFrame_).count()) > 0;
        lastFrame_ = now;
    }
    platform_->endFrame(drawn);
    return !director.hasEnded();
}

}  // namespace engine
