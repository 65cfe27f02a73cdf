#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "scenes/TouchScene.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class MemoryCard;

// The pairs game: twelve cards, six animals, face down in a 4 x 3 grid. Two
// equal animals stay open, two different ones fold back after a second. When
// every pair is open the number of turns earns one to three stars in a result
// popup; closing it starts a new game.
class GameMemory : public TouchScene {
public:
    // One game's draw, made before the game is built so that its pictures can
    // be asked for ahead: the background and the animal on each slot.
    struct Deal {
        int background = 1;
        std::vector<int> cardIds;  // by slot, in shuffled order
        // Everything the game shows, the covers' folds included.
        std::vector<std::string> pictures() const;
    };
    // From the shared generator, in the order the game has always drawn:
    // the background, six distinct animals, then the shuffle.
    static Deal drawDeal();

    // Without a deal the game draws its own.
    static engine::Scene* createScene();
    static engine::Scene* createScene(const Deal& deal);
    static GameMemory* create();
    static GameMemory* create(const Deal& deal);

    virtual bool initGame();

    static constexpr int cardsNumber() { return 12; }
    static constexpr int pairsNumber() { return cardsNumber() / 2; }
    static constexpr int cardVarietyNumber() { return 44; }
    static constexpr int columns() { return 4; }
    static constexpr int rows() { return 3; }

    // Stars for a finished game of `turns` cards turned face up.
    static int starsForTurns(int turns);

    // Building.
    engine::Sprite* setupBG();
    void setupMenu();
    void populateCards();
    // Grid point of slot i (0-11), row by row from the lowest; (0, 0) for others.
    engine::Vec2 cardPosition(int i);

    // Play.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void checkCurrentButtons(MemoryCard* card);
    void closeAllCurrentButtons(float dt);
    void lockButtons(float dt);
    void unlockButtons(float dt);
    void playSparcles();
    void playTransition(float dt);

    // End.
    void finishGame(float dt);
    void showResultScreen(int stars);
    void restart(float dt);

    // Leaving.
    void goToGameMenu();
    void openGameMenu();
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

    // For tests and the scene dump's readers.
    const std::vector<engine::RefPtr<MemoryCard>>& getCards() const { return cards; }
    const std::vector<engine::RefPtr<MemoryCard>>& getOpenCards() const { return openCards; }
    const std::vector<engine::RefPtr<MemoryCard>>& getMatchedCards() const { return matchedCards; }
    int getTurnCount() const { return turnCount; }
    bool areButtonsLocked() const { return buttonsLocked; }
    bool isRestartScheduled() const { return restartScheduled; }
    engine::CustomEventListener* getResultClosedListener() const { return resultClosedListener.get(); }

    static constexpr const char* kTransitionSound = "sounds/transition.mp3";
    static constexpr float kTransitionVolume = 0.15f;
    static constexpr float kTransitionDelay = 0.3f;
    static constexpr float kFirstDealDelay = 0.5f;
    static constexpr float kDealStep = 0.03f;
    static constexpr float kDealSeconds = 0.6f;
    static constexpr float kMismatchSeconds = 1.0f;
    static constexpr float kFinishDelay = 1.5f;
    static constexpr float kRestartDelay = 0.4f;
    static constexpr float kLoadingSeconds = 1.0f;
    static constexpr int kMenuZOrder = 100000;
    static constexpr const char* kCloseKey = "closeAllCurrentButtons";
    static constexpr const char* kFinishKey = "finishGame";
    static constexpr const char* kRestartKey = "restart";
    static constexpr const char* kTransitionKey = "playTransition";

protected:
    GameMemory() = default;
    ~GameMemory() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    std::vector<std::string> loadingPicturesAhead() const override;
    void forgetContent() override;
    void dealCards();
    void removeResultClosedListener();
    bool isOpenOrMatched(const MemoryCard* card) const;

    std::vector<engine::RefPtr<MemoryCard>> cards;         // in shuffled order, card i on slot i
    std::vector<engine::RefPtr<MemoryCard>> openCards;     // face up, not yet matched
    std::vector<engine::RefPtr<MemoryCard>> matchedCards;  // found pairs
    std::vector<engine::Vec2> cardPositions;               // made on first use
    Deal deal;
    int turnCount = 0;
    engine::RefPtr<engine::CustomEventListener> resultClosedListener;
    bool buttonsLocked = false;
    // One closed popup starts one new game, however often it says so.
    bool restartScheduled = false;
    bool finishScheduled = false;
};
