/*
 * Opens the games page, with and without a server address, and checks its layout, where its links
 * go and how it closes. Creating the page already asks the web view to load the address; adding
 * its scene node to the running scene makes the view visible a frame later. Addresses pass through
 * the web view, which notes them as loaded or refused, and through the shared opener, which notes
 * what reached the system. The link test therefore compares three lists built up in the same order
 * as the calls. The closing test follows one tap through dip, click and removal, with times
 * counted from the end of the touch.
 */
#include <gtest/gtest.h>

#include "GateTestSupport.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/web/WebView.h"
#include "popups/MoreGamesScene.h"

using namespace engine;

namespace {

constexpr const char* kHost = "https://games.example.org";
constexpr const char* kPage = "https://games.example.org/games/?id=com.dovuzorgames.vovava.animals&platform=ios";

class MoreGamesPageTest : public GateTest {
protected:
    const char* shellHost() const override { return kHost; }

    // Laid over the running scene as the shell does it.
    MoreGamesScene* openPage() {
        Scene* node = MoreGamesScene::createScene();
        // Not ASSERT_NE, which needs a function that returns void; the line below does the
        // leaving, and the caller asserts on the null result.
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        pageNode = node;
        scene->addChild(node);
        frames(1);
        // Sounds from before this point are dropped, so a test can count its own clicks from zero.
        audio->clearRecords();
        return find<MoreGamesScene>(node);
    }
    // Holds a reference, so a test can still ask for the node's parent after the page has been
    // removed from the scene.
    RefPtr<Scene> pageNode;
};

// Leaves shellHost() as the base fixture has it, which gives an empty page address.
class MoreGamesPageWithoutHostTest : public GateTest {};

TEST_F(MoreGamesPageTest, SheetCloseButtonLogoAndWebViewFillTheScreen) {
    Scene* node = MoreGamesScene::createScene();
    ASSERT_NE(node, nullptr);
    MoreGamesScene* page = find<MoreGamesScene>(node);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parent(), node);

    ColorLayer* sheet = find<ColorLayer>(page);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->localZOrder(), -1);
    EXPECT_EQ(sheet->color(), Rgb(255, 255, 255));
    EXPECT_EQ(sheet->opacity(), 255);
    EXPECT_EQ(sheet->contentSize(), Size(2048, 1536));

    // Close 120 x 120 in the top-left corner, the logo resting on its lower edge.
    Button* close = page->closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->shownPicture(), "ui/close.png");
    // The centre is 80 points from both edges, so a 120-point button keeps a 20-point margin and
    // its lower edge is at 1536 - 80 - 60 = 1396, where the logo stands.
    EXPECT_EQ(close->position(), Vec2(80, 1536 - 80));
    Sprite* logo = page->logoSprite();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->anchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(logo->position(), Vec2(1024, 1536 - 80 - 60));

    WebView* web = page->webView();
    ASSERT_NE(web, nullptr);
    // The view is 2027.52 wide and 1376.4 high. Held by its lower right corner at (2048, 0), it
    // leaves 20.48 points free on the left and ends 19.6 points below the close button's lower
    // edge at 1396.
    EXPECT_NEAR(web->contentSize().width, 2048 * 0.99f, 1e-2);
    EXPECT_NEAR(web->contentSize().height, 1536 - 1.33f * 120, 1e-2);
    EXPECT_EQ(web->anchorPoint(), Vec2(1.0f, 0.0f));
    EXPECT_EQ(web->position(), Vec2(2048, 0));
    EXPECT_FALSE(web->bounces());
    // Invisible until the node is in the running scene; the last lines of this test see it turn
    // opaque after one frame.
    EXPECT_EQ(web->opacity(), 0);
    EXPECT_EQ(web->loadedUrls(), std::vector<std::string>{kPage});
    EXPECT_EQ(UrlOpener::shared().openedUrls(), std::vector<std::string>{kPage});

    scene->addChild(node);
    frames(1);
    EXPECT_EQ(web->opacity(), 255);
}

// No server to ask: not a blank sheet but a kind word, and the way out.
TEST_F(MoreGamesPageWithoutHostTest, NoServerShowsAFriendlyNoteAndTheCloseButtonStillWorks) {
    ASSERT_TRUE(haveFont) << "the game's font is needed for the note";
    EXPECT_EQ(MoreGamesScene::gamesPageUrl(), "");
    Scene* node = MoreGamesScene::createScene();
    ASSERT_NE(node, nullptr);
    // The parent is read after the close button has taken the node out of the scene, so the test
    // needs its own reference.
    RefPtr<Scene> keep(node);
    MoreGamesScene* page = find<MoreGamesScene>(node);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->webView()->loadedUrls().empty());
    EXPECT_TRUE(UrlOpener::shared().openedUrls().empty());
    Label* note = page->unavailableNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->string(), "The games cannot be shown right now.");
    EXPECT_EQ(note->parent(), page);
    const Rect area = page->webView()->boundingBox();
    EXPECT_TRUE(area.contains(note->position()));
    EXPECT_GT(note->contentSize().width, 0);
    scene->addChild(node);
    frames(1);
    tap(centreOf(page->closeButton()));
    advance(0.3);
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(MoreGamesPageTest, StoreLinksGoToTheSystemAndEverythingElseLoadsInThePage) {
    MoreGamesScene* page = openPage();
    ASSERT_NE(page, nullptr);
    WebView* web = page->webView();
    // Opening the page has already sent its own address to the opener. It is cleared here, while
    // the web view's list still has that address, which is why loaded below starts from a copy.
    UrlOpener::shared().clearOpenedUrls();
    struct Case {
        const char* url;
        bool store;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.dovuzorgames.other", true},
        {"https://PLAY.google.com/store/apps/dev?id=1", true},
        {"https://market.play.google.com:443/x", true},
        {"https://someone@play.google.com/store", true},
        {"https://games.example.org/games/more?id=1", false},
        // Only the host counts: the store's name elsewhere in an address does not.
        {"https://games.example.org/?from=play.google.com", false},
        {"https://play.google.com.example.net/store", false},
        {"https://play.google.com@example.net/store", false},
        {"https://notplay.google.com/store", false},
    };
    // A store link is in both refused and toSystem: the page does not load it, but the system gets
    // it. An ordinary link is in loaded and toSystem.
    std::vector<std::string> toSystem, loaded = web->loadedUrls(), refused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(MoreGamesScene::isStoreLink(c.url), c.store);
        web->loadUrl(c.url);
        // A page that loads is shown through the system browser on the desktop too.
        toSystem.push_back(c.url);
        (c.store ? refused : loaded).push_back(c.url);
    }
    // Not https: no store link, and no page either; nothing reaches the system.
    for (const char* url : {"http://play.google.com/store/apps/details?id=a", "ftp://play.google.com/store",
                            "https://evil.example\\@play.google.com/store", "http://games.example.org/games/"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(MoreGamesScene::isStoreLink(url));
        // The address with a backslash is https, yet it is expected to be refused like the rest:
        // readers of addresses differ on whether the host ends at the backslash or follows the @.
        web->loadUrl(url);
        refused.push_back(url);
    }
    EXPECT_EQ(web->refusedUrls(), refused);
    EXPECT_EQ(web->loadedUrls(), loaded);
    EXPECT_EQ(UrlOpener::shared().openedUrls(), toSystem);
}

TEST_F(MoreGamesPageTest, CloseButtonDipsClicksAndRemovesThePageOnce) {
    MoreGamesScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // The page and its button are still looked at after the removal, which could otherwise free
    // them.
    RefPtr<MoreGamesScene> keepPage(page);
    Button* close = page->closeButton();
    RefPtr<Button> keepClose(close);

    // The page takes every touch over it: nothing underneath hears one.
    tap({1000, 700});
    tap({1900, 1450});
    EXPECT_EQ(touchesBelow, 0);

    Director::shared().touchBegan(0, centreOf(close));
    frames(1);
    Director::shared().touchEnded(0, centreOf(close));
    // Later waits are given as t0 plus an offset minus now(), so the frames used up by the second
    // tap do not shift the moments that are checked.
    const double t0 = now();
    frames(1);
    // Switched off within a frame of the first tap, which is what keeps the second tap from adding
    // a click or another removal.
    EXPECT_FALSE(close->isEnabled());
    tap(centreOf(close));  // a second tap while it dips
    ASSERT_EQ(records("effect", "sounds/click.mp3").size(), 1u);
    EXPECT_FLOAT_EQ(records("effect", "sounds/click.mp3")[0].volume, 0.7f);
    // At 0.1 s the button is at its smallest and the page is still in place; 0.15 s later the page
    // must be gone.
    advance(t0 + 0.1 - now());
    EXPECT_NEAR(close->scale(), 0.9f, 0.01f);
    EXPECT_EQ(pageNode->parent(), scene);
    advance(0.15);
    EXPECT_EQ(pageNode->parent(), nullptr);
    EXPECT_EQ(page->childCount(), 0u);
    EXPECT_EQ(records("effect", "sounds/click.mp3").size(), 1u);
    EXPECT_EQ(scene->children().size(), 1u);  // the layer below, as before
    // The same spot was tapped in vain while the page was open, so a touch heard now shows that
    // the page no longer takes them.
    tap({1000, 700});
    EXPECT_EQ(touchesBelow, 1);
}

}  // namespace
