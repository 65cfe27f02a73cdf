/*
 * Plays the memory game on a stepped clock with simulated taps and checks the deal, the turning of
 * cards, the result and both ways out of the scene. Most tests put the game on the stage first,
 * with or without waiting for the deal, and the card helpers then read it through the shared
 * `game` pointer, so they must not run earlier. Moments are taken as `now() - kFrame`, because the
 * step that delivered the touch has already moved the clock, and waits are worked out from that
 * moment so that extra taps in between do not shift them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "MinigameTestSupport.h"
#include "app/AppShell.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Sprite.h"
#include "minigames/GameMemory.h"
#include "minigames/MemoryCard.h"
#include "popups/ResultPopup.h"
#include "scenes/GameMenu.h"

using engine::Director;
using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60;

class GameMemoryTest : public MinigameTest {
protected:
    // Null means the scene could not be built, which callers turn into a fatal assertion. One
    // frame has already run on return, so the game entered at `now() - kFrame`.
    GameMemory* start() {
        engine::Scene* scene = GameMemory::createScene();
        if (!scene) return nullptr;
        runScene(scene);
        game = find<GameMemory>(scene);
        return game;
    }
    // The last of the twelve cards starts growing at 0.5 + 11 x 0.03 = 0.83 s and is full by 1.43
    // s, so after 1.5 s all of them can be hit.
    GameMemory* startDealt() {
        if (!start()) return nullptr;
        advance(1.5);
        return game;
    }

    // Slots run from 0 to 11, left to right and lowest row first. The pointer is borrowed from the
    // game's own list and must not outlive the game.
    MemoryCard* card(int i) const { return game->getCards()[static_cast<std::size_t>(i)].get(); }
    int partnerOf(int i) const {
        // Slot `i` itself has to be skipped, or it would be its own partner. An animal lies on
        // exactly two cards, so the first hit is the right one; -1 means the deal is broken.
        for (int j = 0; j < 12; ++j)
            if (j != i && card(j)->getCardId() == card(i)->getCardId()) return j;
        return -1;
    }
    // The first card showing another animal than card `i`.
    int strangerOf(int i) const {
        for (int j = 0; j < 12; ++j)
            if (card(j)->getCardId() != card(i)->getCardId()) return j;
        return -1;
    }
    // Passes the card's position straight on as a stage point, which relies on the game node
    // sharing the stage's origin.
    void tapCard(int i) { tap(card(i)->position()); }
    std::size_t bells() const { return effectsStartingWith("sounds/bell-"); }
    // The cover's picture tells the state of a card: 1.png is folded shut, 6.png fully unfolded.
    static std::string coverPicture(const MemoryCard* c) { return c->getCover()->fileName(); }

    // `mismatches` wrong pairs first (each folded back), then every pair.
    void playAllPairs(int mismatches = 0) {
        // A wrong pair costs two turns and locks taps for 1 s, so the wait of 1.1 s must outlast
        // the lock or the next taps would be lost. Card 0 may still be folding when it is tapped
        // again.
        for (int k = 0; k < mismatches; ++k) {
            tapCard(0);
            tapCard(strangerOf(0));
            advance(1.1);
        }
        // Holds both slots of a finished pair, so the loop taps six times two cards, 12 turns. No
        // wait is needed between pairs, since a match does not lock taps.
        std::set<int> done;
        for (int i = 0; i < 12; ++i) {
            if (done.count(i)) continue;
            const int j = partnerOf(i);
            tapCard(i);
            tapCard(j);
            done.insert(i);
            done.insert(j);
        }
    }

    // Set by start() and not owned here; it goes stale once the director drops the scene.
    GameMemory* game = nullptr;
};

TEST_F(GameMemoryTest, DealsSixDifferentAnimalsInPairsOnTheGrid) {
    // Plain start() rather than startDealt(), because the cards must still be at scale 0 for the
    // checks below.
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(game->getCards().size(), 12u);
    std::map<int, int> perAnimal;
    for (int i = 0; i < 12; ++i) {
        const MemoryCard* c = card(i);
        ++perAnimal[c->getCardId()];
        EXPECT_GE(c->getCardId(), 1);
        EXPECT_LE(c->getCardId(), 44);
        EXPECT_EQ(c->getFace()->fileName(), "memory/" + std::to_string(c->getCardId()) + ".png");
        EXPECT_EQ(coverPicture(c), "memory/origami/1.png");
        EXPECT_GT(c->getCover()->localZOrder(), c->getFace()->localZOrder());
        EXPECT_EQ(c->parent(), game);
        // Columns at W/8, 3W/8, 5W/8, 7W/8; rows at H/4 - 100, H/2 - 100, 3H/4 - 100, lowest first.
        const Vec2 expected{2048.0f / 8 * (2 * (i % 4) + 1), 1536.0f / 4 * (i / 4 + 1) - 100};
        // Slot 5, for example, is column 1 of row 1: x = 256 x 3 = 768 and y = 384 x 2 - 100 =
        // 668.
        EXPECT_EQ(c->position(), expected) << i;
        EXPECT_EQ(game->cardPosition(i), expected) << i;
        EXPECT_EQ(c->scale(), 0.0f) << "dealt before its time";
    }
    // Six animals with two cards apiece account for all twelve slots, so no animal can turn up
    // four times.
    EXPECT_EQ(perAnimal.size(), 6u);
    for (const auto& [id, n] : perAnimal) EXPECT_EQ(n, 2) << "animal " << id;
    // Slot 12 is the first one past the grid and yields the origin.
    EXPECT_EQ(game->cardPosition(12), Vec2(0, 0));

    // Not yet dealt: a card at scale 0 cannot be hit.
    tapCard(0);
    EXPECT_EQ(game->getTurnCount(), 0);

    // The transition sound at 0.3 s, quietly; every card in full by 1.43 s.
    advance(0.3 - now() + kFrame);
    const auto whoosh = records("effect", GameMemory::kTransitionSound);
    ASSERT_EQ(whoosh.size(), 1u);
    EXPECT_NEAR(whoosh[0].time, 0.3, 1.5 * kFrame);
    EXPECT_NEAR(whoosh[0].volume, 0.15f, 1e-5);
    advance(1.44 - now());
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(card(i)->scale(), 1.0f) << i;
}

TEST_F(GameMemoryTest, DealingGrowsTheCardsOneAfterAnotherInARandomOrder) {
    ASSERT_NE(start(), nullptr);
    // Each card starts growing at 0.5 s + 0.03 s x its place in the order: one more every 0.03 s.
    const double entered = now() - kFrame;
    // -1 marks a card not yet seen growing; it also sorts to the front, which is how the assertion
    // below notices a card that was never dealt.
    std::vector<double> startedAt(12, -1);
    // Sixty frames make one second, enough for the last start at 0.83 s.
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        for (int i = 0; i < 12; ++i)
            if (startedAt[i] < 0 && card(i)->scale() > 0) startedAt[i] = now() - entered;
    }
    std::vector<double> sorted = startedAt;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_GE(sorted.front(), 0) << "a card was not dealt within a second";
    EXPECT_NEAR(sorted.front(), 0.5, 2 * kFrame);
    // Twelve starts have eleven gaps between them: 11 x 0.03 = 0.33 s from first to last.
    EXPECT_NEAR(sorted.back() - sorted.front(), 11 * 0.03, 2 * kFrame);
    EXPECT_FALSE(std::is_sorted(startedAt.begin(), startedAt.end())) << "dealt slot by slot, not at random";
}

TEST_F(GameMemoryTest, ShuffleFollowsTheSharedGenerator) {
    // The same draws, replayed: background, six distinct animals, then twelve
    // swaps with a partner taken modulo 11.
    auto expectedOrder = [](std::uint64_t seed) {
        engine::Random::shared().seed(seed);
        // The background's number is not used, but it must be drawn, or the draws after it would
        // all be one off.
        engine::randomInt(1, 20);
        std::vector<int> ids;
        while (ids.size() < 6) {
            // A repeated animal is thrown away and drawn again, so the number of draws depends on
            // the seed. The game has to redraw in the same way to stay in step with this replay.
            const int id = engine::randomInt(1, 44);
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
        std::vector<int> order;
        for (int id : ids) order.insert(order.end(), {id, id});
        // Modulo 11 gives partners 0 to 10; a raw draw of 25 picks slot 3. Slot 11 is therefore
        // touched just by the last swap, which always exchanges it with another slot.
        for (std::size_t i = 0; i < order.size(); ++i) std::swap(order[i], order[engine::randomRaw() % 11]);
        return order;
    };
    auto builtOrder = [](std::uint64_t seed) {
        // Seeded right before the game is built, with nothing drawing in between. If building
        // fails the order stays empty and cannot equal the twelve expected ids.
        engine::Random::shared().seed(seed);
        GameMemory* built = GameMemory::create();
        std::vector<int> order;
        if (built)
            for (const auto& c : built->getCards()) order.push_back(c->getCardId());
        return order;
    };
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed : {1u, 2u, 77u, 20240601u}) {
        const std::vector<int> built = builtOrder(seed);
        EXPECT_EQ(built, expectedOrder(seed)) << "seed " << seed;
        // Builds a second game from the same seed, which shows that nothing but the generator
        // decides the order.
        EXPECT_EQ(built, builtOrder(seed)) << "seed " << seed << " is not repeatable";
        seen.insert(built);
    }
    EXPECT_EQ(seen.size(), 4u) << "different seeds dealt the same game";
}

TEST_F(GameMemoryTest, AMatchStaysOpenAndOpenOrMatchedCardsDoNotCount) {
    ASSERT_NE(startDealt(), nullptr);
    const int a = 0;
    const int b = partnerOf(a);
    ASSERT_GE(b, 0);

    tapCard(a);
    // A turn is one card turned over, not a pair.
    EXPECT_EQ(game->getTurnCount(), 1);
    EXPECT_EQ(game->getOpenCards().size(), 1u);
    EXPECT_EQ(bells(), 1u);
    const auto bell = records("effect").back();
    EXPECT_NEAR(bell.volume, 0.2f, 1e-5);

    // The open card again: nothing.
    tapCard(a);
    EXPECT_EQ(game->getTurnCount(), 1);
    EXPECT_EQ(bells(), 1u);

    tapCard(b);
    // The pair moves from the open to the matched cards with the second tap itself, well before
    // its unfolding has ended.
    EXPECT_EQ(game->getTurnCount(), 2);
    EXPECT_TRUE(game->getOpenCards().empty());
    ASSERT_EQ(game->getMatchedCards().size(), 2u);
    EXPECT_FALSE(game->areButtonsLocked());
    EXPECT_EQ(bells(), 2u);

    // Unfolded after 6 x 0.07 s, and they stay that way.
    advance(0.45);
    EXPECT_EQ(coverPicture(card(a)), "memory/origami/6.png");
    EXPECT_EQ(coverPicture(card(b)), "memory/origami/6.png");
    // Long past the one second after which a mismatch would fold back.
    advance(2.0);
    EXPECT_EQ(coverPicture(card(a)), "memory/origami/6.png");

    // A matched card again: nothing.
    tapCard(b);
    EXPECT_EQ(game->getTurnCount(), 2);
    EXPECT_EQ(bells(), 2u);
    EXPECT_TRUE(game->getOpenCards().empty());
}

TEST_F(GameMemoryTest, AMismatchLocksTapsForASecondThenFoldsBothBack) {
    ASSERT_NE(startDealt(), nullptr);
    const int a = 0;
    const int b = strangerOf(a);
    // The lowest slot that is neither `a` nor `b`; with twelve cards there is always one.
    int c = -1;
    for (int j = 0; j < 12 && c < 0; ++j)
        if (j != a && j != b) c = j;

    tapCard(a);
    tapCard(b);
    const double mismatchAt = now() - kFrame;  // the touch ended a frame ago
    EXPECT_TRUE(game->areButtonsLocked());
    EXPECT_EQ(game->getOpenCards().size(), 2u);

    // A third card while both are face up: ignored.
    tapCard(c);
    EXPECT_EQ(game->getTurnCount(), 2);
    EXPECT_EQ(bells(), 2u);
    EXPECT_EQ(game->getOpenCards().size(), 2u);
    EXPECT_EQ(coverPicture(card(c)), "memory/origami/1.png");

    // Stops one frame short of the full second, whatever time the ignored tap took; the two frames
    // that follow step across it.
    advance(mismatchAt + 1.0 - now() - kFrame);
    EXPECT_EQ(game->getOpenCards().size(), 2u) << "folded back early";
    EXPECT_EQ(coverPicture(card(a)), "memory/origami/6.png");
    advance(2 * kFrame);
    EXPECT_TRUE(game->getOpenCards().empty());
    EXPECT_TRUE(game->getMatchedCards().empty());
    EXPECT_FALSE(game->areButtonsLocked());
    // Folding back takes the same 0.42 s as unfolding. The lists and the lock were already reset
    // when it began.
    advance(0.45);
    EXPECT_EQ(coverPicture(card(a)), "memory/origami/1.png");
    EXPECT_EQ(coverPicture(card(b)), "memory/origami/1.png");

    // Taps count again.
    tapCard(c);
    EXPECT_EQ(game->getTurnCount(), 3);
    EXPECT_EQ(game->getOpenCards().size(), 1u);
}

TEST_F(GameMemoryTest, StarsByTurnsTurned) {
    // Checks both sides of each limit: 25 turns is the last with three stars, 36 the last with
    // two. 12 is the fewest a game can take.
    const std::pair<int, int> table[] = {{12, 3}, {25, 3}, {26, 2}, {36, 2}, {37, 1}, {200, 1}};
    for (const auto& [turns, stars] : table) EXPECT_EQ(GameMemory::starsForTurns(turns), stars) << turns << " turns";
}

TEST_F(GameMemoryTest, TheLastPairShowsTheResultAfterOneAndAHalfSecondsWithTapsLocked) {
    struct Case {
        int mismatches;
        int turns;
        int stars;
    };
    // Turns are 12 for the pairs plus 2 for each mismatch: 7 mismatches give 12 + 14 = 26, the
    // first count that loses a star.
    for (const Case& c : {Case{0, 12, 3}, Case{7, 26, 2}}) {
        SCOPED_TRACE(c.turns);
        engine::Random::shared().seed(kSeed + c.mismatches);
        ASSERT_NE(startDealt(), nullptr);
        playAllPairs(c.mismatches);
        const double lastPair = now() - kFrame;
        EXPECT_EQ(game->getTurnCount(), c.turns);
        EXPECT_EQ(game->getMatchedCards().size(), 12u);
        // A match normally leaves taps free; the last one locks them, and they stay locked under
        // the popup.
        EXPECT_TRUE(game->areButtonsLocked());

        advance(lastPair + 1.5 - now() - kFrame);
        EXPECT_EQ(find<ResultPopup>(game), nullptr) << "result shown early";
        advance(3 * kFrame);
        ResultPopup* popup = find<ResultPopup>(game);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->parent(), game);
        EXPECT_EQ(popup->stars(), c.stars);
        EXPECT_EQ(popup->position(), Vec2(0, 0));
        EXPECT_EQ(count<ResultPopup>(game), 1);
        EXPECT_TRUE(game->areButtonsLocked());
        advance(3.0);
        EXPECT_EQ(count<ResultPopup>(game), 1);
        // Ends this round's scene so that the next case starts on an empty stage. `game` must not
        // be used again until startDealt() has set it anew.
        Director::shared().reset();
    }
}

TEST_F(GameMemoryTest, ClosingTheResultStartsOneNewGameAfterFourTenthsOfASecond) {
    AppShell shell;  // the game asks the running shell for a new one
    ASSERT_NE(startDealt(), nullptr);
    // Kept for comparing addresses later and never dereferenced after the change of scene.
    engine::Scene* scene = Director::shared().runningScene();
    playAllPairs();
    advance(2.5);
    ResultPopup* popup = find<ResultPopup>(game);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(game->isRestartScheduled());

    // A tap on the picture closes the popup; a second event (a second tap while it
    // shrinks) neither restarts twice nor puts the restart off.
    tap({1024, 768});
    const double closedAt = now() - kFrame;
    EXPECT_TRUE(game->isRestartScheduled());
    advance(0.1);
    // Comes about 0.1 s after the first event. Were the restart put off by it, the transition
    // would begin near 0.5 s and miss the 0.4 s checked below.
    Director::shared().eventDispatcher().dispatchCustom(ResultPopup::kClosedEvent);
    while (!Director::shared().isInTransition() && now() < closedAt + 2) frames(1);
    // The loop above gives up 2 s after closing, so a restart that never comes fails here instead
    // of hanging the test.
    ASSERT_TRUE(Director::shared().isInTransition()) << "no new game";
    EXPECT_NEAR(now() - closedAt, 0.4, 1.5 * kFrame);

    advance(1.1);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_NE(Director::shared().runningScene(), scene);
    if (GameMemory* fresh = find<GameMemory>(Director::shared().runningScene())) {
        EXPECT_EQ(fresh->getTurnCount(), 0);
        EXPECT_TRUE(fresh->getMatchedCards().empty());
    }
    // Leaves time for a second restart, had the repeated event scheduled one.
    advance(2.0);
    EXPECT_FALSE(Director::shared().isInTransition()) << "a second new game";
}

TEST_F(GameMemoryTest, OnlyTheGameOnTheStageListensForTheClosedResult) {
    // The reference keeps the game alive although no scene holds it.
    engine::RefPtr<GameMemory> offStage = GameMemory::create();
    ASSERT_TRUE(offStage);
    ASSERT_TRUE(offStage->getResultClosedListener()->isRegistered());
    Director::shared().eventDispatcher().dispatchCustom(ResultPopup::kClosedEvent);
    EXPECT_FALSE(offStage->isRestartScheduled());

    // Destroyed without ever reaching the stage: its listener goes with it.
    engine::RefPtr<engine::CustomEventListener> listener = offStage->getResultClosedListener();
    offStage.reset();
    // create() leaves a reference in the autorelease pool, so dropping ours does not destroy the
    // game until the pool is drained.
    engine::AutoreleasePool::shared().drain();
    EXPECT_FALSE(listener->isRegistered()) << "a dead game still listens";
}

TEST_F(GameMemoryTest, BackKeyShowsTheBookLoadingThenFadesToTheMenuOnce) {
    ASSERT_NE(startDealt(), nullptr);
    engine::Scene* scene = Director::shared().runningScene();
    engine::CustomEventListener* listener = game->getResultClosedListener();
    // Needed because the listener is questioned after the fade has taken the game down.
    engine::RefPtr<engine::CustomEventListener> keep = listener;

    Director::shared().keyReleased(engine::KeyCode::Back);
    frames(1);
    ASSERT_TRUE(game->isLoadingShown());
    const double pressed = now() - kFrame;
    auto* picture = find<engine::Button>(game->loadingOverlay());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->shownPicture(), "ui/loading-book.png");
    Director::shared().keyReleased(engine::KeyCode::Back);  // ignored under the overlay
    frames(1);

    while (!Director::shared().isInTransition() && now() < pressed + 3) frames(1);
    EXPECT_NEAR(now() - pressed, 1.0, 1.5 * kFrame);
    advance(1.1);
    EXPECT_NE(find<GameMenu>(Director::shared().runningScene()), nullptr);
    EXPECT_NE(Director::shared().runningScene(), scene);
    EXPECT_FALSE(keep->isRegistered()) << "the closed-result listener outlived the game";
    // The second key press must not have queued another change of scene.
    advance(2.0);
    EXPECT_FALSE(Director::shared().isInTransition());
}

}  // namespace
