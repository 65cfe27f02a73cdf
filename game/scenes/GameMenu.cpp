#include "scenes/GameMenu.h"

#include "app/AppShell.h"
#include "common/ChildWords.h"
#include "common/PictureWords.h"
#include "common/Sounds.h"
#include "common/WorldInfo.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ResourcePackages.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "popups/MoreGames.h"
#include "progress/GameProgressInfo.h"
#include "worlds/Resources.h"

namespace {
constexpr float kBubbleScale = 0.8f;
constexpr const char* kWordsAheadKey = "GameMenu.wordsAhead";

// The menu's words still to render ahead; its address is the timer's target.
struct WordsAhead {
    std::vector<std::string> lines;
    bool fontOpened = false;
};
WordsAhead& wordsAhead() {
    static WordsAhead ahead;
    return ahead;
}

// The packages a world's map and levels read from: its own, and for Halloween
// the polar one too (its falling leaves are the polar world's).
std::vector<std::string> packagesOf(int world) {
    std::vector<std::string> parts{GameProgressInfo::worldName(world)};
    if (world == WorldInfo::kHalloween) parts.push_back(WorldInfo::find(WorldInfo::kPolar)->name);
    return parts;
}
}  // namespace

GameMenu* GameMenu::create() {
    return engine::makeAutoreleased<GameMenu>([](GameMenu& menu) { return menu.init(); });
}

engine::Scene* GameMenu::createScene() {
    GameMenu* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

std::vector<std::string> GameMenu::pictures() {
    std::vector<std::string> files{kBackground, kAfricanLogo, kMemoryLogo, kHalloweenLogo, kPolarLogo};
    for (std::string& file : MoreGames::pictures()) files.push_back(std::move(file));
    return files;
}

std::vector<std::string> GameMenu::titles() {
    const ChildWords& words = ChildWords::current();
    return {words.savannah, words.memory, words.halloween, words.winter};
}

void GameMenu::renderWordsAhead() {
    engine::Scheduler& scheduler = engine::Director::shared().scheduler();
    WordsAhead& ahead = wordsAhead();
    if (scheduler.isScheduled(kWordsAheadKey, &ahead)) return;
    ahead.lines = titles();
    ahead.fontOpened = false;
    // The text library's start and the font's opening take a step of their own.
    auto step = [&ahead, &scheduler](float) {
        if (!ahead.fontOpened) {
            ahead.fontOpened = true;
            PictureWords::kLogoTitle.openFontAhead();
        } else if (!ahead.lines.empty()) {
            PictureWords::kLogoTitle.renderAhead(ahead.lines.back());
            ahead.lines.pop_back();
        }
        if (ahead.lines.empty()) scheduler.unschedule(kWordsAheadKey, &ahead);
    };
    scheduler.schedule(step, &ahead, kWordsAheadKey, kWordAheadInterval, engine::Scheduler::kRepeatForever, 0.0f, false);
}

GameMenu::~GameMenu() = default;

bool GameMenu::init() {
    if (!TouchScene::init()) return false;
    // What is not ahead by now is rendered here; nothing is left ahead for later.
    engine::Director::shared().scheduler().unschedule(kWordsAheadKey, &wordsAhead());
    initialSetup();
    setupMenu();
    setupMoreGames();
    // Every world's entries exist before any map or level opens.
    GameProgressInfo::setupAllWorlds();
    return true;
}

void GameMenu::onEnter() {
    TouchScene::onEnter();
    // Free what the game just left: every animation (the book's page turn is
    // rebuilt on next use), then the pictures nothing holds any more, those
    // frames included.
    engine::AnimationCache::shared().removeAll();
    engine::Director::shared().purgeCachedData();
    // In a web page the menu needs no world's files: they go, and every world
    // is fetched ahead again (into the browser's cache) while the menu is up.
    for (const WorldInfo& world : WorldInfo::all()) {
        engine::ResourcePackages::release(world.name);
        engine::ResourcePackages::prefetch(world.name);
    }
}

void GameMenu::onExit() {
    TouchScene::onExit();
    removeAllChildren();
}

std::vector<std::string> GameMenu::loadingPicturesAhead() const {
    std::vector<std::string> files;
    for (const WorldInfo& world : WorldInfo::all()) files.emplace_back(world.loadingPicture);
    files.emplace_back(kBookLoadingPicture);
    return files;
}

void GameMenu::forgetContent() {
    strip = nullptr;
    TouchScene::forgetContent();
}

void GameMenu::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back && !loadingShown) engine::Director::shared().end();
}

void GameMenu::setupMenu() {
    if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
        background->setPosition(visibleCenter);
        addChild(background, -1);
    }

    strip = engine::ScrollView::create();
    strip->setPosition(visibleOrigin);
    strip->setDirection(engine::ScrollView::Direction::Horizontal);
    strip->setBounceEnabled(false);
    strip->setSwallowTouches(false);
    strip->setTouchEnabled(true);
    addChild(strip);

    using Handler = void (GameMenu::*)(engine::Button*, engine::TouchEventType);
    struct Logo {
        const char* picture;
        Handler handler;
    };
    const Logo logos[] = {
        {kAfricanLogo, &GameMenu::showGameAfrican},
        {kMemoryLogo, &GameMenu::showGameMemory},
        {kHalloweenLogo, &GameMenu::showGameHalloween},
        {kPolarLogo, &GameMenu::showGamePolar},
    };
    const std::vector<std::string> titles = GameMenu::titles();
    // 120 points from the left edge and 120 apart, whatever the logos' widths.
    float x = kLogoGap;
    for (std::size_t i = 0; i < std::size(logos); ++i) {
        const Logo& logo = logos[i];
        engine::Button* button = engine::Button::create(logo.picture, logo.picture, logo.picture);
        const Handler handler = logo.handler;
        button->setTouchHandler([this, handler](engine::Button* sender, engine::TouchEventType type) {
            (this->*handler)(sender, type);
        });
        button->setAnchorPoint({0, 0.5f});
        PictureWords::kLogoTitle.write(*button, titles[i]);
        button->setPosition(x, visibleCenter.y - kLogoDrop);
        strip->addChild(button);
        x = button->boundingBox().maxX() + kLogoGap;
    }

    strip->setInnerContainerSize({x, visibleSize.height});
    strip->setContentSize(visibleSize);
    // The engine's scroll view draws no scroll bar.
}

void GameMenu::setupMoreGames() {
    MoreGames* bubble = MoreGames::create();
    if (!bubble) return;
    bubble->setAnchorPoint({0, 1});
    bubble->setPosition(visibleOrigin.x + 200, visibleSize.height - 200);
    bubble->setScale(kBubbleScale);
    addChild(bubble);
}

void GameMenu::startLoading(int musicWorld, bool bookLoading, int loadingWorld, void (GameMenu::*open)()) {
    // The overlay goes up before anything else, so a second tap (or the back
    // key) in the same moment already finds the game loading.
    std::function<void()> preload;
    if (bookLoading) {
        showLoadingBook();
        memoryDeal = GameMemory::drawDeal();
        preload = [deal = *memoryDeal] { Resources::preloadResourcesForGameMemory(deal); };
    } else {
        showLoading(loadingWorld);
        preload = [loadingWorld] { Resources::preloadResourcesForWorldMap(loadingWorld); };
    }
    // In a web page the files may have to come first (the memory game's
    // backgrounds are the polar animals').
    const std::vector<std::string> parts =
        bookLoading ? std::vector<std::string>{WorldInfo::find(WorldInfo::kPolar)->name} : packagesOf(loadingWorld);
    engine::ResourcePackages::nowOrWhenReady(parts, preload);
    // Behind the opaque screen the menu lets its own pictures go while the
    // next game's decode.
    leaveBehindLoading(engine::Sequence::create({
        engine::Delay::create(kMusicDelay),
        engine::Call::create([this, musicWorld] { playBGMusic(musicWorld); }),
        engine::Delay::create(kOpenDelay),
        engine::Call::create([this, open, parts] {
            // In a web page the files may still be on their way: the loading
            // picture stays up until they are all there.
            engine::RefPtr<GameMenu> self(this);
            engine::ResourcePackages::whenReady(parts, [self, open] { (self.get()->*open)(); });
        }),
    }));
}

void GameMenu::showGameAfrican(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || loadingShown) return;
    startLoading(WorldInfo::kSavannah, false, WorldInfo::kSavannah, &GameMenu::openGameAfrican);
}

void GameMenu::showGameMemory(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || loadingShown) return;
    // The memory game plays the polar music behind the book's loading picture.
    startLoading(WorldInfo::kPolar, true, 0, &GameMenu::openGameMemory);
}

void GameMenu::showGameHalloween(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || loadingShown) return;
    startLoading(WorldInfo::kHalloween, false, WorldInfo::kHalloween, &GameMenu::openGameHalloween);
}

void GameMenu::showGamePolar(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || loadingShown) return;
    startLoading(WorldInfo::kPolar, false, WorldInfo::kPolar, &GameMenu::openGamePolar);
}

void GameMenu::showGameQuiz(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    if (AppShell* shell = AppShell::shared()) shell->showGameSceneQuiz();
}

void GameMenu::openGamePolar() {
    if (AppShell* shell = AppShell::shared()) shell->showGameScenePolar();
}

void GameMenu::openGameAfrican() {
    if (AppShell* shell = AppShell::shared()) shell->showGameSceneAfrican();
}

void GameMenu::openGameHalloween() {
    if (AppShell* shell = AppShell::shared()) shell->showGameSceneHalloween();
}

void GameMenu::openGameMemory() {
    AppShell* shell = AppShell::shared();
    if (!shell) return;
    if (memoryDeal) {
        shell->showGameSceneMemory(*memoryDeal);
    } else {
        shell->showGameSceneMemory();
    }
}

void GameMenu::openGameQuiz() {}

void GameMenu::playBGMusic(int worldId) { Sounds::getInstance()->playBGMusic(worldId); }
