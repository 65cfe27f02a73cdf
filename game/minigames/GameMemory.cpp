/*
 * Runs a find-the-pairs card game from the deal to the result popup. A Deal holds the background
 * number and the shuffled card ids, and the scene is built from it alone. A lifted finger picks a
 * card, which joins openCards; a pair moves on to matchedCards, and a mismatch closes again after
 * a pause during which buttonsLocked ignores taps. When all cards are matched the number of opened
 * cards becomes stars, and closing the popup sends the event that starts a new game.
 */
#include "minigames/GameMemory.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/AppShell.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "minigames/MemoryCard.h"
#include "popups/ResultPopup.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"

namespace {

constexpr int kBackgroundZOrder = -10;
// Between the background at -10 and the cards at 0, so the shade dims only the background.
constexpr int kShadeZOrder = -9;
const engine::Rgba kShade{0, 0, 0, 50};
constexpr int kPolarBackgrounds = 20;
constexpr int kPuzzleSounds = 6;
constexpr float kSceneFadeSeconds = 1.0f;

std::string backgroundPicture(int r) { return "polar/animals/cut/" + std::to_string(r) + "-bg.png"; }

}  // namespace

engine::Scene* GameMemory::createScene() { return createScene(drawDeal()); }

// A caller that draws the deal itself can ask it for pictures() before the scene is built.
engine::Scene* GameMemory::createScene(const Deal& deal) {
    GameMemory* layer = create(deal);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameMemory* GameMemory::create() { return create(drawDeal()); }

GameMemory* GameMemory::create(const Deal& deal) {
    return engine::makeAutoreleased<GameMemory>([&deal](GameMemory& game) {
        // initGame reads the deal for the background and the cards, so it is stored first.
        game.deal = deal;
        return game.initGame();
    });
}

GameMemory::Deal GameMemory::drawDeal() {
    Deal deal;
    deal.background = engine::randomInt(1, kPolarBackgrounds);
    std::vector<int> ids;
    // Repeats are thrown away until enough different ids are found. cardVarietyNumber() therefore
    // must not be below pairsNumber(), or the loop would not end.
    while (static_cast<int>(ids.size()) < pairsNumber()) {
        const int id = engine::randomInt(1, cardVarietyNumber());
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    // Ids 3 and 7 become 3, 3, 7, 7; the swaps below only reorder them, so every id keeps its two
    // cards.
    for (int id : ids) deal.cardIds.insert(deal.cardIds.end(), {id, id});
    // The swap partner is taken modulo one less than the count: the last slot
    // is only ever swapped from, never into.
    const std::size_t n = deal.cardIds.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = engine::randomRaw() % static_cast<std::uint32_t>(cardsNumber() - 1);
        if (j < n) std::swap(deal.cardIds[i], deal.cardIds[j]);
    }
    return deal;
}

std::vector<std::string> GameMemory::Deal::pictures() const {
    std::vector<std::string> files{backgroundPicture(background)};
    for (int id : cardIds) {
        const std::string face = MemoryCard::facePicture(id);
        // Each id occurs twice in the deal, but its face is listed once.
        if (std::find(files.begin(), files.end(), face) == files.end()) files.push_back(face);
    }
    for (int k = 1; k <= MemoryCard::kCoverFrames; ++k) files.push_back(MemoryCard::coverPicture(k));
    for (const std::string& corner : cornerPictures()) files.push_back(corner);
    return files;
}

// A game built but never shown still has its listener registered.
GameMemory::~GameMemory() { removeResultClosedListener(); }

bool GameMemory::initGame() {
    if (!TouchScene::init()) return false;
    initialSetup();
    if (engine::Sprite* background = setupBG()) addChild(background, kBackgroundZOrder);
    if (engine::ColorLayer* shade = engine::ColorLayer::create(kShade, visibleSize)) addChild(shade, kShadeZOrder);
    populateCards();
    setupMenu();
    buttonsLocked = false;
    turnCount = 0;

    // Drops the listener of an earlier call, so a repeated init does not leave two of them
    // answering the same event.
    removeResultClosedListener();
    resultClosedListener =
        engine::CustomEventListener::create(ResultPopup::kClosedEvent, [this](engine::CustomEvent*) {
            // Only the game on the stage restarts, and only once.
            if (!isRunning() || restartScheduled) return;
            restartScheduled = true;
            scheduleOnce([this](float dt) { restart(dt); }, kRestartDelay, kRestartKey);
        });
    // This listener is registered by priority, not tied to a node, so it does not go away with the
    // scene. It captures this and must be removed before the game is destroyed.
    engine::Director::shared().eventDispatcher().addWithPriority(resultClosedListener.get(), 1);
    return true;
}

void GameMemory::removeResultClosedListener() {
    if (!resultClosedListener) return;
    if (resultClosedListener->isRegistered()) {
        // existing() can give null when there is no director; there is then no dispatcher to
        // remove the listener from.
        if (engine::Director* director = engine::Director::existing())
            director->eventDispatcher().remove(resultClosedListener.get());
    }
    resultClosedListener.reset();
}

int GameMemory::starsForTurns(int turns) {
    // Turns count opened cards, not pairs: up to 25 give three stars, 26 to 36 give two, and 37 or
    // more give one.
    if (turns > 36) return 1;
    if (turns >= 26) return 2;
    return 3;
}

// --- building ------------------------------------------------------------------

engine::Sprite* GameMemory::setupBG() {
    return tiledBackground(engine::TextureCache::shared().addImage(backgroundPicture(deal.background)));
}

void GameMemory::setupMenu() {
    if (engine::Menu* menu = setupCloseAndVolumeMenu([this] { goToGameMenu(); })) addChild(menu, kMenuZOrder);
}

engine::Vec2 GameMemory::cardPosition(int i) {
    // The grid is computed on the first call and kept. Index 0 is the lower left card, and indexes
    // run along each row, then upwards.
    if (cardPositions.empty()) {
        const float cellW = visibleSize.width / columns();
        // The extra row leaves space above the cards. With three rows and a height of 800 a cell
        // is 200 high, and the rows sit at 100, 300 and 500.
        const float cellH = visibleSize.height / (rows() + 1);
        for (int r = 1; r <= rows(); ++r)
            for (int c = 1; c <= columns(); ++c) cardPositions.emplace_back(cellW * c - cellW / 2, cellH * r - 100);
    }
    if (i < 0 || static_cast<std::size_t>(i) >= cardPositions.size()) return {0, 0};
    return cardPositions[static_cast<std::size_t>(i)];
}

void GameMemory::populateCards() {
    cards.clear();
    for (int id : deal.cardIds)
        if (MemoryCard* card = MemoryCard::create(id)) cards.emplace_back(card);

    const std::size_t n = cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        MemoryCard* card = cards[i].get();
        card->setPosition(cardPosition(static_cast<int>(i)));
        // Cards start with no size and grow when dealt; until then onTouchEnded cannot hit them.
        card->setScale(0);
        addChild(card, 0);
    }
}

// --- stage ---------------------------------------------------------------------

void GameMemory::onEnter() {
    TouchScene::onEnter();
    dealCards();
}

void GameMemory::dealCards() {
    std::vector<int> order;
    // Draws slot numbers until each has come up once, which gives a random dealing order over
    // fixed positions.
    while (static_cast<int>(order.size()) < cardsNumber()) {
        const int slot = engine::randomInt(1, cardsNumber());
        if (std::find(order.begin(), order.end(), slot) == order.end()) order.push_back(slot);
    }
    float delay = kFirstDealDelay;
    for (int slot : order) {
        const std::size_t index = static_cast<std::size_t>(slot - 1);
        // A slot without a card is passed over before the delay grows, so it leaves no gap in the
        // rhythm.
        if (index >= cards.size()) continue;
        cards[index]->runAction(engine::Sequence::create({
            engine::Delay::create(delay),
            engine::ScaleTo::create(kDealSeconds, 1.0f),
        }));
        delay += kDealStep;
    }
    scheduleOnce([this](float dt) { playTransition(dt); }, kTransitionDelay, kTransitionKey);
}

void GameMemory::playTransition(float) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // With sound off the effect still plays, at zero volume.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kTransitionVolume : 0.0f);
    audio.playEffect(kTransitionSound, false, 1.0f, 0.0f, 1.0f);
}

void GameMemory::onExit() {
    TouchScene::onExit();
    // Once off the stage the game no longer hears the popup's closing event and cannot ask for a
    // restart.
    removeResultClosedListener();
}

std::vector<std::string> GameMemory::loadingPicturesAhead() const { return {kBookLoadingPicture}; }

// The cards go with the rest behind the loading screen, and their pictures with them.
void GameMemory::forgetContent() {
    // These lists hold references of their own, so the cards would outlive the removed children if
    // they were not emptied.
    openCards.clear();
    cards.clear();
    matchedCards.clear();
    TouchScene::forgetContent();
}

// --- play ----------------------------------------------------------------------

bool GameMemory::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void GameMemory::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameMemory::onTouchCancelled(engine::Touch*, engine::Event*) {}

void GameMemory::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Taps are dropped, not saved up, while a mismatched pair is showing or the game is ending.
    if (buttonsLocked || !touch) return;
    const engine::Vec2 at = touch->location();
    for (const auto& card : cards) {
        const engine::Rect frame = card->getOverallFrame();
        // A card not dealt yet is a point: nothing to hit.
        if (frame.size.width <= 0 || frame.size.height <= 0 || !frame.contains(at)) continue;
        engine::RefPtr<MemoryCard> hit = card;  // the lists may change under us
        checkCurrentButtons(hit.get());
        return;
    }
}

bool GameMemory::isOpenOrMatched(const MemoryCard* card) const {
    auto holds = [card](const std::vector<engine::RefPtr<MemoryCard>>& list) {
        return std::any_of(list.begin(), list.end(), [card](const auto& c) { return c.get() == card; });
    };
    return holds(openCards) || holds(matchedCards);
}

void GameMemory::checkCurrentButtons(MemoryCard* card) {
    // Tapping a card that is already face up neither costs a turn nor pairs it with itself.
    if (!card || isOpenOrMatched(card)) return;
    ++turnCount;
    card->open();
    playSparcles();

    if (openCards.empty()) {
        openCards.emplace_back(card);
        return;
    }
    if (card->getCardId() != openCards.front()->getCardId()) {
        // Locked until closeAllCurrentButtons runs, so no third card can join the two that are
        // waiting to close.
        lockButtons(0);
        openCards.emplace_back(card);
        scheduleOnce([this](float dt) { closeAllCurrentButtons(dt); }, kMismatchSeconds, kCloseKey);
        return;
    }
    openCards.emplace_back(card);
    if (openCards.size() < 2) return;
    lockButtons(0);
    for (auto& open : openCards) matchedCards.push_back(open);
    openCards.clear();
    // With 20 cards, for example, this holds after the tenth pair. Before that the lock is lifted
    // at once, so a found pair causes no pause.
    if (static_cast<int>(matchedCards.size()) >= cardsNumber()) {
        // The buttons stay locked until the scene is replaced.
        if (!finishScheduled) {
            finishScheduled = true;
            scheduleOnce([this](float dt) { finishGame(dt); }, kFinishDelay, kFinishKey);
        }
    } else {
        unlockButtons(0);
    }
}

void GameMemory::closeAllCurrentButtons(float) {
    for (auto& card : openCards) card->close();
    openCards.clear();
    // The lock is lifted only after openCards is emptied, so the next tap counts as the first card
    // of a new pair.
    unlockButtons(0);
}

void GameMemory::lockButtons(float) { buttonsLocked = true; }

void GameMemory::unlockButtons(float) { buttonsLocked = false; }

void GameMemory::playSparcles() { Sounds::getInstance()->playPuzzleSound(engine::randomInt(1, kPuzzleSounds)); }

// --- end -----------------------------------------------------------------------

void GameMemory::finishGame(float) {
    // A game without a single mismatch opens each card once, so its turn count equals the number
    // of cards.
    const int stars = starsForTurns(turnCount);
    runAction(engine::Call::create([this, stars] { showResultScreen(stars); }));
}

void GameMemory::showResultScreen(int stars) {
    ResultPopup* popup = ResultPopup::create(stars);
    // Without a popup there is no closing event, so no restart follows.
    if (!popup) return;
    popup->setPosition(visibleOrigin);
    addChild(popup);
}

void GameMemory::restart(float) {
    // The shell is asked for a new game scene; the counters and lists of this one are not reset.
    if (AppShell* shell = AppShell::shared()) shell->showGameSceneMemory();
}

// --- leaving -------------------------------------------------------------------

void GameMemory::goToGameMenu() {
    // The overlay does not stop the buttons under it: one way out is enough.
    if (loadingShown) return;
    showLoadingBook();
    // Behind it the game lets its cards go while the menu's pictures decode.
    leaveBehindLoading(engine::Sequence::create({
        engine::Call::create([] { Resources::preloadResourcesForGameMenu(); }),
        engine::Delay::create(kLoadingSeconds),
        engine::Call::create([this] { openGameMenu(); }),
    }));
}

// The menu is built once its pictures are in; the loading screen stays up meanwhile.
void GameMemory::openGameMenu() {
    Resources::preloadResourcesForGameMenu();
    // The reference keeps the game alive until the pictures are ready, however long that takes. If
    // it has left the stage by then, the menu is not opened over whatever replaced it.
    engine::Director::shared().whenPicturesReady([game = engine::RefPtr<GameMemory>(this)] {
        if (!game->isRunning()) return;
        if (engine::Scene* menu = GameMenu::createScene())
            engine::Director::shared().replaceSceneWithFade(menu, kSceneFadeSeconds, engine::Rgb::black());
    });
}

void GameMemory::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode != engine::KeyCode::Back || loadingShown) return;
    goToGameMenu();
}
