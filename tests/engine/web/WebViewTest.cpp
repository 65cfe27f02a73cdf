/*
 * Checks how WebView passes a load through its filter, on to the shared UrlOpener, and into the
 * note it shows. The fixture's tests keep the opener recording, while the test outside the fixture
 * lets it start a script and waits on the main task queue for the outcome. The opener is shared by
 * them all, so its list and recording mode are set or cleared around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/TaskQueue.h"
#include "engine/scene/Label.h"
#include "engine/web/UrlOpener.h"
#include "engine/web/WebView.h"

using engine::UrlOpener;
using engine::WebView;

namespace {

class WebViewHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::shared().setRecording(true);
        UrlOpener::shared().clearOpenedUrls();
        view = WebView::create("fonts/note.ttf");
        view->setContentSize({1000, 700});
    }
    // The reset drops the fixture's reference and the drain lets go of what the pool still holds,
    // so the view does not live on into the next test.
    void TearDown() override {
        UrlOpener::shared().clearOpenedUrls();
        view.reset();
        engine::AutoreleasePool::shared().drain();
    }
    engine::RefPtr<WebView> view;
};

TEST_F(WebViewHeadless, TheFilterSeesEveryLoadAndRefusedOnesGoNowhere) {
    const std::string page = "https://games.example.com/games/?id=com.example&platform=ios";
    const std::string store = "https://play.example.com/store/apps/details?id=com.example.other";
    std::vector<std::string> asked;
    // The more-games page's rule: store links go to the platform, not the view.
    view->setShouldStartLoading([&](const std::string& url) {
        // The filter holds asked by reference, and asked is gone before TearDown drops the view,
        // so loads belong inside the test body.
        asked.push_back(url);
        if (url.find("play.example.com") != std::string::npos) {
            UrlOpener::shared().openUrl(url);
            return false;
        }
        return true;
    });
    EXPECT_EQ(view->noteText(), "");
    view->loadUrl(page);
    view->loadUrl(store);

    EXPECT_EQ(asked, (std::vector<std::string>{page, store}));
    EXPECT_EQ(view->loadedUrls(), std::vector<std::string>{page});
    EXPECT_EQ(view->refusedUrls(), std::vector<std::string>{store});
    // Both addresses reach the opener by different ways: the page through the view's own load, the
    // store link through the filter, which then returns false. That is why the store link is
    // opened here yet counts as refused by the view.
    EXPECT_EQ(UrlOpener::shared().openedUrls(), (std::vector<std::string>{page, store}));
    EXPECT_NE(view->noteText().find("browser"), std::string::npos);
    // The note is a label child in the font the view was made with, centred on it.
    ASSERT_EQ(view->childCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(view->children().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), view->noteText());
    EXPECT_EQ(label->fontFile(), "fonts/note.ttf");
    // Half of the 1000 x 700 content size set in SetUp.
    EXPECT_EQ(label->position(), (engine::Vec2{500, 350}));
}

TEST_F(WebViewHeadless, ALoadTheOpenerRefusesSaysSo) {
    view->loadUrl("javascript:alert(1)");
    // No filter is set, so the view counts the load even though the opener turns the address down;
    // only the note tells the two outcomes apart.
    EXPECT_EQ(view->loadedUrls().size(), 1u);
    EXPECT_TRUE(UrlOpener::shared().openedUrls().empty());
    EXPECT_EQ(view->noteText().find("browser"), std::string::npos);
    EXPECT_FALSE(view->noteText().empty());
}

// The system's own opener (a stand-in first on PATH) starts but finds no
// browser: the note that first said the page opened says it could not.
TEST(WebViewOpening, TheNoteFollowsWhatTheSystemsOpenerAnswers) {
    std::string dir = (std::filesystem::temp_directory_path() / "vovava-view-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The script is started only with recording off.
    UrlOpener::shared().setRecording(false);
    struct Case {
        int exitStatus;
        bool viewKept;
    };
    // Exit 0 must leave the note alone and exit 3 must change it. In the third case the view is
    // gone before the answer comes, so the queued task has to cope without it.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{3, false}}) {
        std::ofstream(dir + "/xdg-open") << "#!/bin/sh\nexit " << c.exitStatus << "\n";
        std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
        engine::RefPtr<WebView> view = WebView::create("fonts/note.ttf");
        view->loadUrl("https://example.com/games/");
        setenv("PATH", oldPath.c_str(), 1);
        // Taken before the main queue runs, so this is still the first note, whatever the script's
        // exit status.
        const std::string opened = view->noteText();
        EXPECT_NE(opened.find("browser"), std::string::npos);
        if (!c.viewKept) {
            view.reset();
            // Resetting the pointer is not enough to end the view while the pool may still hold a
            // reference.
            engine::AutoreleasePool::shared().drain();
        }
        // The answer comes through the main queue, as the director runs it each frame.
        for (int i = 0; i < 250 && engine::TaskQueue::main().runPending() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (view) {
            // The two sides must agree: the same note for exit 0, another one for exit 3.
            EXPECT_EQ(view->noteText() == opened, c.exitStatus == 0) << "exit " << c.exitStatus;
        }
    }
    // The opener outlives this test, so it goes back to recording with an empty list.
    UrlOpener::shared().setRecording(true);
    UrlOpener::shared().clearOpenedUrls();
    engine::AutoreleasePool::shared().drain();
    std::filesystem::remove_all(dir);
}

TEST_F(WebViewHeadless, KeepsItsFlagsAndCascadesOpacity) {
    view->setBounces(false);
    EXPECT_FALSE(view->bounces());
    view->setAnchorPoint({1, 0});
    view->setOpacity(0);
    EXPECT_EQ(view->displayedOpacity(), 0);
    // Nothing here turns cascading on, so it has to be the view's default.
    EXPECT_TRUE(view->isCascadeOpacityEnabled());
}

}  // namespace
