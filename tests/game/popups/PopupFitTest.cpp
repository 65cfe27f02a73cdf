// The popups are drawn for a landscape screen. On every screen shape (a tablet
// held upright, a tall window, a wide one) each opens whole, its close key and
// bubble in view, so a parent can always answer or close it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GateTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "popups/CongratsPopup.h"
#include "popups/MoreGames.h"
#include "popups/ParentalControl.h"
#include "popups/RestartAlert.h"
#include "popups/ResultPopup.h"
#include "tests/support/DirectorFixture.h"

using namespace engine;

namespace {

class PopupFitTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        picture("ui/restart-bg.png", 650, 430);  // the game's sizes, in points twice these
        picture("ui/yes.png", 100, 50);
        picture("ui/no.png", 100, 50);
        picture("polar/ui/congrats.png", 700, 500);
        picture("ui/congrats.png", 492, 500);
        picture("lock/bg.png", 600, 600);
        picture("lock/close.png", 75, 75);
    }
    // The running scene again, on a frame of this size.
    void onFrame(Size frame) {
        resetDirectorTo(frame, {2048, 1536}, 0.5f);
        scene = run(Layer::create());
        frames(1);
    }
    static Rect worldRect(const Node* node) {
        const Size s = node->contentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static void collect(Node* node, std::vector<Node*>& out) {
        for (Node* child : node->children()) {
            out.push_back(child);
            collect(child, out);
        }
    }
    static bool inView(const Rect& r) {
        const Size v = Director::shared().visibleSize();
        return r.minX() >= -0.5f && r.minY() >= -0.5f && r.maxX() <= v.width + 0.5f && r.maxY() <= v.height + 0.5f;
    }
};

TEST_F(PopupFitTest, EveryPopupOpensWholeInTheVisibleArea) {
    struct Kind {
        const char* name;
        std::function<Popup*()> make;
    };
    const Kind kinds[] = {
        {"restart", [] { return RestartAlert::create(); }},
        {"congrats", [] { return CongratsPopup::create(1); }},
        {"result", [] { return ResultPopup::create(3); }},
        {"gate", [] { return ParentalControl::create(); }},
    };
    struct Case {
        Size frame;
    };
    const Case cases[] = {{{1024, 768}}, {{2560, 1080}}, {{768, 1024}}, {{600, 1200}}, {{1536, 2048}}};
    for (const Case& c : cases) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)) + " " + kind.name);
            onFrame(c.frame);
            Popup* popup = kind.make();
            ASSERT_NE(popup, nullptr);
            scene->addChild(popup, 10001);
            advance(0.4);
            Button* box = popup->boxNode();
            ASSERT_NE(box, nullptr);
            EXPECT_FLOAT_EQ(box->scale(), 1.0f);  // every box at its own size
            EXPECT_TRUE(inView(worldRect(box)));
            // Its buttons, the corner close key included, and the bubble beside the box.
            std::vector<Node*> all;
            collect(popup, all);
            for (Node* n : all) {
                if (dynamic_cast<MenuItem*>(n) || (dynamic_cast<Button*>(n) && n != box)) {
                    const Rect r = worldRect(n);
                    EXPECT_TRUE(inView(r)) << "a button at " << r.minX() << "," << r.minY() << " to " << r.maxX()
                                           << "," << r.maxY();
                }
            }
            popup->removeFromParent();
        }
    }
}

}  // namespace
