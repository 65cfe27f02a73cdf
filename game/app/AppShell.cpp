#include "app/AppShell.h"

#include "app/CompanyLogo.h"
#include "app/GameLogo.h"
#include "common/Language.h"
#include "common/Sounds.h"
#include "common/WorldInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefaults.h"
#include "engine/scene/Scene.h"
#include "minigames/GameMemory.h"
#include "minigames/GameQuiz.h"
#include "popups/MoreGamesScene.h"
#include "popups/ParentalControl.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"
#include "worlds/WorldMaps.h"

namespace {

constexpr const char* kTag = "shell";
// About one animal's action at full size: one that is not kept starts a tenth
// of a second later, its pictures decoded off the frame.
constexpr std::size_t kAnimationCacheBytes = 12u << 20;

const engine::Size kDesignResolution{2048, 1536};
const engine::Size kMediumResolution{1024, 768};
const engine::Size kLargeResolution{2048, 1536};

constexpr float kSceneFadeSeconds = 1.0f;

// The scenes the shell opens.
engine::Scene* makeGameMenu() { return GameMenu::createScene(); }
engine::Node* makeParentalControl() { return ParentalControl::create(); }
engine::Node* makeMoreGamesScene() { return MoreGamesScene::createScene(); }

// "en de fr ...", for the help and its complaints.
std::string languageList() {
    std::string list;
    for (const std::string& code : Language::available()) list += (list.empty() ? "" : " ") + code;
    return list;
}

void replaceWithFade(engine::Scene* scene) {
    if (!scene) {
        engine::logLine(kTag, "a scene could not be built; staying where we are");
        return;
    }
    engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds, engine::Rgb::black());
}

}  // namespace

AppShell::AppShell() {
    setWindowTitle("Game");
    setProgramName(kProgramName);
    setAssetsHelp("resource root holding ipadhd/ and ipad/");
    addOption({kMoreGamesHostOption, "URL", "scheme and host of the more-games server", [](const std::string& url) {
                   const std::optional<engine::Url> parsed = engine::parseUrl(url);
                   const bool allowed = parsed && engine::isSecureOrLoopback(*parsed);
                   return allowed ? std::string()
                                  : "expected an https:// URL (http:// only on this machine), got '" + url + "'";
               }});
    addOption({kLanguageOption, "CODE", "language of the animals' names: " + languageList() + " (default: the locale's)",
               [](const std::string& code) {
                   return Language::isAvailable(Language::ofLocale(code))
                              ? std::string()
                              : "no names in '" + code + "'; the game has " + languageList();
               }});
    setVersionText(versionText());
}

std::string AppShell::versionText() { return std::string(kProgramName) + " " + VOVAVA_VERSION; }

AppShell::~AppShell() = default;

AppShell* AppShell::shared() { return dynamic_cast<AppShell*>(engine::Application::current()); }

void AppShell::chooseGLContextAttributes() {
    engine::GLContextAttributes attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttributes(attrs);
}

bool AppShell::onLaunch() {
    engine::Director& director = engine::Director::shared();
    // The platform has made the view ("Game") before launch and the frame
    // loop always steps 1/60 s, with no statistics overlay: nothing to set.

    // The design height always fills the screen; the width follows its aspect.
    director.setDesignResolution(kDesignResolution);

    Language::setCurrent(Language::choose(settings().option(kLanguageOption), systemLocales));
    engine::logLine(kTag, "animals' names in " + Language::current());

    // Pictures by screen height: the half-size set up to 768 pixels. The
    // language's own sounds come first, its folder inside the chosen one.
    const engine::Size frame = director.frameSize();
    const bool large = std::string(resourceSetFor(frame.height)) == "ipadhd";
    engine::FileUtils::shared().setSearchPaths(Language::searchPaths(large ? "ipadhd" : "ipad", Language::current()));
    director.setContentScaleFactor((large ? kLargeResolution : kMediumResolution).height / kDesignResolution.height);

    // The animals' action animations are kept for their next turn, but only so
    // many: a world's twenty at full size would hold 200 MiB.
    engine::AnimationCache::shared().setByteLimit(kAnimationCacheBytes);

    introPending = true;

    // Listeners for the whole run; never removed.
    engine::EventDispatcher& events = director.eventDispatcher();
    events.addCustomListener("ShowMoreGames", [this](engine::CustomEvent*) { showMoreGames(); });
    events.addCustomListener("ParentalControlSuccess", [this](engine::CustomEvent*) {
        const std::string purpose = engine::UserDefaults::shared().stringForKey(kParentalControlEventKey);
        if (purpose == kParentalControlMoreGamesEvent) openMoreGames();
    });

    engine::Scene* first = CompanyLogo::createScene();
    if (!first) {
        engine::logLine(kTag, "the company logo could not be built");
        return false;
    }
    director.runWithScene(first);
    return true;
}

const char* AppShell::resourceSetFor(float frameHeight) {
    return frameHeight > kMediumResolution.height ? "ipadhd" : "ipad";
}

void AppShell::onEnterBackground() {
    engine::Director::shared().stopAnimation();
    engine::AudioEngine::shared().pauseMusic();
}

void AppShell::onEnterForeground() {
    engine::Director::shared().startAnimation();
    Sounds::getInstance()->resumeBGMusicAfterBG();
    // Back while the intro video was still on: straight to the game logo.
    if (introPending) showGameLogo(true);
}

// The menu is built once its pictures are in (asked for under the game logo):
// the scene before stays up meanwhile.
void AppShell::showGameMenu() {
    Resources::preloadResourcesForGameMenu();
    engine::Director::shared().whenPicturesReady([] { replaceWithFade(makeGameMenu()); });
}

void AppShell::showGameScenePolar() { showWorldMap(WorldInfo::kPolar); }

void AppShell::showGameSceneAfrican() { showWorldMap(WorldInfo::kSavannah); }

void AppShell::showGameSceneHalloween() { showWorldMap(WorldInfo::kHalloween); }

// A map is built once its pictures are in: the loading screen of the scene
// that asked for it stays up (and moves) meanwhile.
void AppShell::showWorldMap(int worldId) {
    Resources::preloadResourcesForWorldMap(worldId);
    engine::Director::shared().whenPicturesReady(
        [worldId] { replaceWithFade(WorldMaps::createScene(worldId, true)); });
}

void AppShell::showGameSceneQuiz() {
    const GameQuiz::Question question = GameQuiz::drawQuestion();
    Resources::preloadResourcesForGameQuiz(question);
    engine::Director::shared().whenPicturesReady([question] { replaceWithFade(GameQuiz::createScene(question)); });
}

void AppShell::showGameSceneMemory() { showGameSceneMemory(GameMemory::drawDeal()); }

void AppShell::showGameSceneMemory(const GameMemory::Deal& deal) {
    Resources::preloadResourcesForGameMemory(deal);
    engine::Director::shared().whenPicturesReady([deal] { replaceWithFade(GameMemory::createScene(deal)); });
}

// Built once its picture is in (asked for under the intro video), or at once
// when the game comes back in front during the video: the child sees the logo
// as the screen comes back, not the clip for the frames its picture takes.
void AppShell::showGameLogo(bool atOnce) {
    introPending = false;
    Resources::preloadResourcesForGameLogo();
    const auto build = [] {
        if (engine::Scene* scene = GameLogo::createScene()) {
            engine::Director::shared().replaceScene(scene);
        } else {
            engine::logLine(kTag, "the game logo could not be built");
        }
    };
    if (atOnce) {
        build();
    } else {
        engine::Director::shared().whenPicturesReady(build);
    }
    loadMoreGamesUpdate();
}

void AppShell::loadMoreGamesUpdate() {
    const std::string host = moreGamesHost();
    if (host.empty()) {
        // No server configured for this run (tests, offline builds): nothing to ask.
        engine::logLine(kTag, "no more-games host set; the new-games check is skipped");
        return;
    }
    engine::HttpRequest request;
    request.url = host + "/new/?id=" + bundleID() + "&platform=" + platform();
    // The shell outlives every request, but it is looked up again so that a
    // response arriving after it is gone goes nowhere.
    request.onResponse = [](const engine::HttpResponse& response) {
        if (AppShell* shell = AppShell::shared()) shell->moreGamesLoaded(&response);
    };
    engine::HttpClient::shared().send(std::move(request));
}

void AppShell::moreGamesLoaded(const engine::HttpResponse* response) {
    if (!response || !response->succeeded || response->statusCode != 200) return;
    engine::UserDefaults::shared().setBoolForKey(kMoreGamesNewKey, response->body == "true");
}

void AppShell::showMoreGames() { showParentalControl(); }

void AppShell::showParentalControl() {
    engine::UserDefaults::shared().setStringForKey(kParentalControlEventKey, kParentalControlMoreGamesEvent);
    Resources::preloadResourcesForParentalControl();
    // Over the scene that asked for it, if that one is still up.
    engine::RefPtr<engine::Scene> asked(engine::Director::shared().runningScene());
    engine::Director::shared().whenPicturesReady([asked] {
        if (!asked || asked.get() != engine::Director::shared().runningScene()) return;
        if (engine::Node* gate = makeParentalControl()) asked->addChild(gate, 1000);
    });
}

void AppShell::openMoreGames() {
    engine::Scene* running = engine::Director::shared().runningScene();
    engine::Node* page = makeMoreGamesScene();
    if (!running || !page) return;
    moreGamesNode = page;
    running->addChild(page);
}

void AppShell::hideMoreGames() {
    if (!moreGamesNode) return;
    if (moreGamesNode->parent()) moreGamesNode->removeFromParent();
    moreGamesNode.reset();
}
