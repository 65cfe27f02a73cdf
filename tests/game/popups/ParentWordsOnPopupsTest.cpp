// What a parent reads on the popups is in the language of the names, and stays
// inside its box however long that language says it.
#include <gtest/gtest.h>

#include "GateTestSupport.h"
#include "common/Language.h"
#include "common/ParentWords.h"
#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/web/WebView.h"
#include "popups/MoreGamesScene.h"
#include "popups/ParentalControl.h"
#include "popups/RestartAlert.h"
#include "tests/support/ScopedLanguage.h"

using namespace engine;

namespace {

class ParentWordsOnPopupsTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        picture("ui/restart-bg.png", 650, 430);  // 1300 x 860 points, as the game's
        // Pixels are half the points here, so each of these buttons is 200 x 100 points.
        picture("ui/yes.png", 100, 50);
        picture("ui/no.png", 100, 50);
        // A fatal failure in SetUp keeps the test body from running, so no label is measured
        // without the font.
        ASSERT_TRUE(haveFont) << "the game's font is needed for the words";
    }
    template <class T>
    T* show(T* popup) {
        // The ASSERT form cannot be used in a function that returns a value, so callers check the
        // returned pointer again.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        scene->addChild(popup, 10001);
        // Gives the popup time to finish opening before anything on it is measured.
        advance(0.4);
        return popup;
    }
};

TEST_F(ParentWordsOnPopupsTest, RestartQuestionOnTwoLinesOverTheButtons) {
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        // Has to come before the popup is created, since the popup's words are expected in this
        // language. It lasts until the end of this pass.
        ScopedLanguage language(code);
        RestartAlert* alert = show(RestartAlert::create());
        ASSERT_NE(alert, nullptr);
        const Size board = alert->boxNode()->contentSize();
        const ParentWords& words = ParentWords::of(code);
        Label* first = alert->firstLine();
        Label* second = alert->secondLine();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->string(), words.restartFirstLine);
        EXPECT_EQ(second->string(), words.restartSecondLine);
        for (Label* line : {first, second}) {
            const Rect r = line->boundingBox();
            // Half a point of slack on either side absorbs rounding when a line is fitted exactly
            // to the margins. On the 1300-point board the right edge may reach 1300 - kTextMargin
            // + 0.5.
            EXPECT_GE(r.minX(), RestartAlert::kTextMargin - 0.5f) << line->string();
            EXPECT_LE(r.maxX(), board.width - RestartAlert::kTextMargin + 0.5f) << line->string();
            EXPECT_LE(r.maxY(), board.height) << line->string();
        }
        // The first line may dip into the upper half of the second line's box, but not below its
        // middle. Against the buttons no overlap is allowed at all.
        EXPECT_GT(first->boundingBox().minY(), second->boundingBox().midY());
        EXPECT_GT(second->boundingBox().minY(), alert->yesItem()->boundingBox().maxY());
        // The next language starts with a scene that has no popup left from this one.
        alert->removeFromParent();
    }
}

TEST_F(ParentWordsOnPopupsTest, GateTitleAboveTheSumAndClearOfTheCloseKey) {
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        ScopedLanguage language(code);
        ParentalControl* gate = show(ParentalControl::create());
        ASSERT_NE(gate, nullptr);
        Label* title = gate->title();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->string(), ParentWords::of(code).gateTitle);
        const Rect r = title->boundingBox();
        const Size board = gate->boxNode()->contentSize();
        EXPECT_GE(r.minX(), 0);
        // The title may come as far left as the board's edge, but on the right it must stop before
        // the close key, which takes up part of the board's width.
        EXPECT_LT(r.maxX(), gate->closeKey()->boundingBox().minX());
        EXPECT_LE(r.maxY(), board.height);
        // Compares the title's lower edge with the sum's upper edge, so a title that wraps or
        // grows downwards into the sum fails here.
        EXPECT_GT(r.minY(), gate->problem()->boundingBox().maxY());
        gate->removeFromParent();
    }
}

TEST_F(ParentWordsOnPopupsTest, TheGamesPageNoteFitsItsSheet) {
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        ScopedLanguage language(code);
        Scene* node = MoreGamesScene::createScene();
        ASSERT_NE(node, nullptr);
        // The node is not added to a scene in this test, so this reference is what keeps it alive
        // while its parts are measured, and releases it after each language.
        RefPtr<Scene> keep(node);
        MoreGamesScene* page = find<MoreGamesScene>(node);
        ASSERT_NE(page, nullptr);
        Label* note = page->unavailableNote();
        // The note is there because this fixture gives the shell no host, so the page has no
        // address to load.
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->string(), ParentWords::of(code).gamesUnavailable);
        const Rect area = page->webView()->boundingBox();
        const Rect r = note->boundingBox();
        // Both boxes are compared from side to side only; how high the note stands is not checked
        // here.
        EXPECT_GE(r.minX(), area.minX());
        EXPECT_LE(r.maxX(), area.maxX());
    }
}

}  // namespace
