#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GateTestSupport.h"
#include "engine/automation/SceneDump.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "popups/MoreGamesScene.h"
#include "popups/ParentalControl.h"

using namespace engine;

namespace {

class ParentalControlTest : public GateTest {
protected:
    // Laid over the running scene as the shell does it, then sprung open.
    ParentalControl* showGate() {
        ParentalControl* gate = ParentalControl::create();
        EXPECT_NE(gate, nullptr);
        if (!gate) return nullptr;
        scene->addChild(gate, 1000);
        advance(0.4);
        audio->clearRecords();
        return gate;
    }
    // Touches a key and returns the time its touch ended.
    double press(Node* key) {
        const Vec2 p = centreOf(key);
        Director::shared().touchBegan(0, p);
        frames(1);
        Director::shared().touchEnded(0, p);
        const double at = now();
        frames(1);
        return at;
    }
    std::size_t clicks() const { return records("effect", "sounds/click.mp3").size(); }
    // The labels that sit directly on the board, but for its title (the problem).
    static std::vector<Label*> boardLabels(ParentalControl* gate) {
        std::vector<Label*> out;
        for (Node* child : gate->boxNode()->children())
            if (auto* label = dynamic_cast<Label*>(child); label && label != gate->title()) out.push_back(label);
        return out;
    }
};

TEST_F(ParentalControlTest, BoardKeysAndProblemAreLaidOutOnTheBoard) {
    ASSERT_TRUE(haveFont) << "the game's font is needed for the labels";
    ParentalControl* gate = ParentalControl::create();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->contentSize(), Director::shared().visibleSize());
    Button* box = gate->boxNode();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shownPicture(), "lock/bg.png");
    EXPECT_EQ(box->position(), Vec2(1024, 768));
    EXPECT_FLOAT_EQ(box->scale(), 0.0f);

    // Board 1000 x 800, keys 120 x 100 with 5 % gaps, rows from the top.
    for (int digit = 1; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        MenuItem* key = gate->key(digit);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->tag(), digit);
        const int i = (digit - 1) % 3 + 1, j = (digit - 1) / 3 + 1;
        EXPECT_NEAR(key->position().x, 500 + (i - 2) * 126.0f, 1e-3);
        EXPECT_NEAR(key->position().y, 800.0f / 3 - (j - 2) * 105.0f, 1e-3);
        // Its digit sits a little left of and above the key's centre.
        Label* label = nullptr;
        for (Node* child : key->children())
            if (auto* l = dynamic_cast<Label*>(child)) label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), std::to_string(digit));
        EXPECT_FLOAT_EQ(label->fontSize(), 100);
        EXPECT_EQ(label->textColor(), Rgba(50, 49, 49, 255));
        EXPECT_NEAR(label->position().x, 60 - 2.4f, 1e-3);
        EXPECT_NEAR(label->position().y, 50 + 2.0f, 1e-3);
    }
    MenuItem* close = gate->closeKey();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->anchorPoint(), Vec2(0.8f, 0.8f));
    EXPECT_EQ(close->position(), Vec2(1000, 800));

    auto labels = boardLabels(gate);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], gate->problem());
    EXPECT_EQ(labels[0]->string(), gate->currentProblem());
    EXPECT_FLOAT_EQ(labels[0]->fontSize(), 150);
    EXPECT_EQ(labels[0]->textColor(), Rgba(50, 49, 49, 255));
    EXPECT_NEAR(labels[0]->position().x, 500, 1e-3);
    EXPECT_NEAR(labels[0]->position().y, 800.0f / 7 * 4.68f, 1e-3);
}

TEST_F(ParentalControlTest, ProblemsAreDrawnFromTheSharedGeneratorWithinTheKeypad) {
    Random::shared().seed(2024);
    Random predictor = Random::shared();
    ParentalControl* gate = ParentalControl::create();
    ASSERT_NE(gate, nullptr);
    std::set<int> answers;
    std::set<std::string> texts;
    for (int n = 0; n < 2000; ++n) {
        if (n > 0) gate->refreshProblem();
        const int a = predictor.uniformInt(1, 5);
        const int b = predictor.uniformInt(1, 4);
        ASSERT_EQ(gate->currentProblem(), std::to_string(a) + "+" + std::to_string(b) + "=") << n;
        ASSERT_EQ(gate->currentAnswer(), a + b) << n;
        if (gate->problem()) {
            ASSERT_EQ(gate->problem()->string(), gate->currentProblem());
        }
        answers.insert(gate->currentAnswer());
        texts.insert(gate->currentProblem());
    }
    EXPECT_EQ(answers, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(texts.size(), 20u);  // every a of 1..5 with every b of 1..4
    EXPECT_TRUE(texts.count("5+4="));
    EXPECT_FALSE(texts.count("5+5="));
    EXPECT_FALSE(texts.count("0+1="));
    // One label on the board however often the problem changed.
    EXPECT_EQ(boardLabels(gate).size(), haveFont ? 1u : 0u);
}

TEST_F(ParentalControlTest, RightKeyBouncesClosesAndOnlyThenRaisesTheEventOnce) {
    Random::shared().seed(7);
    ParentalControl* gate = showGate();
    ASSERT_NE(gate, nullptr);
    RefPtr<ParentalControl> keep(gate);
    Button* box = gate->boxNode();

    struct Seen {
        int count = 0;
        double at = 0;
        bool gateRunning = true;
        float boxScale = -1;
    } seen;
    Director::shared().eventDispatcher().addCustomListener("ParentalControlSuccess", [&](CustomEvent*) {
        ++seen.count;
        seen.at = now();
        seen.gateRunning = gate->isRunning();
        seen.boxScale = box->scale();
        // What the shell does on success: the page goes over the same scene.
        scene->addChild(MoreGamesScene::createScene());
    });

    const double t0 = press(gate->key(gate->currentAnswer()));
    EXPECT_EQ(clicks(), 1u);
    float peak = 0;
    while (now() < t0 + 0.45) {
        frames(1);
        peak = std::max(peak, box->scale());
    }
    EXPECT_NEAR(peak, 1.2f, 0.02f);
    // Keys and the close key do nothing from the right answer on.
    gate->key(gate->currentAnswer())->activate();
    gate->closeKey()->activate();
    gate->key(1)->activate();
    advance(t0 + 0.65 - now());
    EXPECT_NEAR(box->scale(), 1.0f, 1e-3);
    EXPECT_EQ(gate->parent(), scene);
    EXPECT_EQ(clicks(), 1u);

    advance(t0 + 0.85 - now());  // shrinking since 0.7
    EXPECT_EQ(seen.count, 0);
    EXPECT_EQ(gate->parent(), scene);
    EXPECT_LT(box->scale(), 1.0f);

    advance(t0 + 1.0 - now());
    ASSERT_EQ(seen.count, 1);
    EXPECT_NEAR(seen.at - t0, 0.9, 0.04);
    EXPECT_FALSE(seen.gateRunning);  // the gate had already left the stage
    EXPECT_FLOAT_EQ(seen.boxScale, 0.0f);
    EXPECT_EQ(gate->parent(), nullptr);
    ASSERT_EQ(scene->childCount(), 2u);
    EXPECT_NE(find<MoreGamesScene>(scene->children().back()), nullptr);
    advance(2.0);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(ParentalControlTest, WrongKeyShakesThenPosesTheNextDrawnProblem) {
    Random::shared().seed(99);
    Random predictor = Random::shared();
    predictor.uniformInt(1, 5);
    predictor.uniformInt(1, 4);
    ParentalControl* gate = showGate();
    ASSERT_NE(gate, nullptr);
    RefPtr<ParentalControl> keep(gate);
    EventCounter succeeded("ParentalControlSuccess");
    Button* box = gate->boxNode();
    const std::string first = gate->currentProblem();

    // 1 is never an answer.
    const double t0 = press(gate->key(1));
    advance(t0 + 0.2 - now());
    float minX = box->position().x, maxX = minX;
    bool pressedDuringShake = false;
    while (now() < t0 + 0.78) {
        frames(1);
        minX = std::min(minX, box->position().x);
        maxX = std::max(maxX, box->position().x);
        if (!pressedDuringShake && now() > t0 + 0.4) {
            // Keys are ignored while the wrong answer is shaken off, the right one too.
            EXPECT_TRUE(gate->isShaking());
            gate->key(gate->currentAnswer())->activate();
            gate->key(2)->activate();
            pressedDuringShake = true;
        }
    }
    EXPECT_NEAR(minX, 1024 - 30, 1.0);
    EXPECT_NEAR(maxX, 1024 + 30, 1.0);
    EXPECT_EQ(gate->currentProblem(), first);  // still shaking

    advance(t0 + 0.85 - now());
    EXPECT_FALSE(gate->isShaking());
    EXPECT_NEAR(box->position().x, 1024, 1e-3);
    const int a = predictor.uniformInt(1, 5), b = predictor.uniformInt(1, 4);
    EXPECT_EQ(gate->currentProblem(), std::to_string(a) + "+" + std::to_string(b) + "=");
    EXPECT_EQ(gate->currentAnswer(), a + b);
    if (haveFont) {
        auto labels = boardLabels(gate);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->string(), gate->currentProblem());
    }
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(succeeded.count, 0);
    EXPECT_EQ(gate->parent(), scene);

    // No lock-out: the new problem's answer opens the gate.
    press(gate->key(gate->currentAnswer()));
    advance(1.0);
    EXPECT_EQ(succeeded.count, 1);
    EXPECT_EQ(gate->parent(), nullptr);
}

TEST_F(ParentalControlTest, CloseKeyLeavesTheSceneAsItWasWithoutTheEvent) {
    Sprite* thing = Sprite::create("moregames/whale.png");
    thing->setPosition(300, 400);
    below->addChild(thing);
    frames(1);
    const std::string before = dumpNode(*scene).dump();

    EventCounter succeeded("ParentalControlSuccess");
    ParentalControl* gate = showGate();
    ASSERT_NE(gate, nullptr);
    RefPtr<ParentalControl> keep(gate);
    EXPECT_EQ(gate->localZOrder(), 1000);
    EXPECT_EQ(scene->children().back(), gate);

    tap({40, 40});  // the dark area
    tap(thing->convertToWorldSpace({5, 5}));
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(gate->parent(), scene);

    press(gate->closeKey());
    EXPECT_EQ(clicks(), 1u);
    advance(0.6);
    EXPECT_EQ(gate->parent(), nullptr);
    EXPECT_EQ(succeeded.count, 0);
    EXPECT_EQ(dumpNode(*scene).dump(), before);
    EXPECT_EQ(touchesBelow, 0);
    // And the scene hears touches again.
    tap({40, 40});
    EXPECT_EQ(touchesBelow, 1);
}

// The close key and an answer key pressed close together, in either order:
// the first one pressed is the one answered, the gate never stays for good
// (it did when the right answer stopped the close key's shrink), and the
// success event comes only when the right answer came first.
TEST_F(ParentalControlTest, CloseAndAKeyCloseTogetherNeverWedgeTheGate) {
    struct Case {
        const char* what;
        bool closeFirst;
        bool rightKey;
        double gap;  // seconds between the two presses
        bool gone;   // the gate has left by itself
        int events;
    };
    const Case cases[] = {
        {"close, then the right key 0.1 s later", true, true, 0.1, true, 0},
        {"close, then the right key 0.19 s later", true, true, 0.19, true, 0},
        {"close, then a wrong key", true, false, 0.1, true, 0},
        {"the right key, then close", false, true, 0.1, true, 1},
        {"a wrong key, then close during its press", false, false, 0.1, false, 0},
        {"a wrong key, then close during the shake", false, false, 0.4, true, 0},
    };
    EventCounter succeeded("ParentalControlSuccess");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Random::shared().seed(5);
        const int eventsBefore = succeeded.count;
        ParentalControl* gate = showGate();
        ASSERT_NE(gate, nullptr);
        RefPtr<ParentalControl> keep(gate);
        const int digit = c.rightKey ? gate->currentAnswer() : 1;
        MenuItem* first = c.closeFirst ? gate->closeKey() : gate->key(digit);
        MenuItem* second = c.closeFirst ? gate->key(digit) : gate->closeKey();
        const double t0 = press(first);
        advance(t0 + c.gap - now());
        press(second);
        advance(1.5);
        EXPECT_EQ(gate->parent() == nullptr, c.gone);
        if (gate->parent()) {
            // Still there: it answers, and the close key takes it away.
            EXPECT_FALSE(gate->isShaking());
            press(gate->closeKey());
            advance(0.6);
            EXPECT_EQ(gate->parent(), nullptr);
        }
        EXPECT_EQ(succeeded.count - eventsBefore, c.events);
        const int before = touchesBelow;
        tap({40, 40});
        EXPECT_EQ(touchesBelow, before + 1) << "the scene below does not answer";
        for (Node* child : std::vector<Node*>(scene->children().begin(), scene->children().end()))
            if (child != below) child->removeFromParent();  // the page a success laid over it
        frames(1);
    }
}

}  // namespace
