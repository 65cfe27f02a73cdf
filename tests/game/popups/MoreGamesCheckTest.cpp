/*
 * Runs the shell's check for new games against a real HTTP server on the loopback and looks at
 * what it leaves behind. Each case sets the server's reply and the stored flag, sends the check
 * with a second request behind it, and pumps the main task queue until that second answer arrives.
 * By then the flag has settled, so the test can compare it and create a bubble to see whether the
 * badge follows it. The reply and the noted paths are shared with the server's handler, so both
 * sides take the same mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "../../engine/net/LoopbackServer.h"
#include "GateTestSupport.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/UserDefaults.h"
#include "popups/MoreGames.h"

using namespace engine;

namespace {

constexpr const char* kCheckPath = "/new/?id=com.dovuzorgames.vovava.animals&platform=ios";

// The maker's server on the loopback: answers the check as the test says and
// notes every path it was asked for.
struct UpdateServer {
    std::mutex mutex;
    std::string reply;  // "" closes the connection without an answer
    std::vector<std::string> paths;
    // Declared last because its handler uses the three members above: they are built before it and
    // destroyed after it.
    LoopbackServer server{[this](const std::string& path, const std::atomic<bool>&) {
        std::lock_guard<std::mutex> lock(mutex);
        paths.push_back(path);
        return path == kCheckPath ? reply : LoopbackServer::reply(200, "OK", "sentinel");
    }};
};

class MoreGamesCheckTest : public GateTest {
protected:
    const char* shellHost() const override { return host.c_str(); }

    // The shell's check, then a second request behind it on the same client:
    // answers come back in order, so once the second is in, the check's
    // answer has been handled on the main thread.
    bool runCheck() {
        shell->loadMoreGamesUpdate();
        bool done = false;
        HttpRequest sentinel;
        sentinel.url = updates.server.url("/sentinel");
        sentinel.onResponse = [&done](const HttpResponse&) { done = true; };
        HttpClient::shared().send(std::move(sentinel));
        // Bounds the wait, so an answer that does not come makes this return false after 20
        // seconds and does not hang the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            TaskQueue::main().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done;
    }

    UpdateServer updates;
    // Must stay below updates, whose server port is needed to build it. shellHost() hands out a
    // pointer into this string.
    std::string host = updates.server.url("");
};

TEST_F(MoreGamesCheckTest, OnlyAnOkTrueMarksNewGamesAndTheNextBubbleShowsIt) {
    ASSERT_NE(updates.server.port(), 0);
    ASSERT_NE(shell, nullptr);
    struct Case {
        const char* name;
        std::string reply;
        bool before;
        bool after;
    };
    // The flag starts opposite to the expected result where a reply must change it, and equal
    // where the reply must leave it alone. A 404 saying "false" starts from true and stays true,
    // while a 200 with "true\n" turns true into false because the line end spoils the match.
    const Case cases[] = {
        {"true", LoopbackServer::reply(200, "OK", "true"), false, true},
        {"false", LoopbackServer::reply(200, "OK", "false"), true, false},
        {"true and a line end", LoopbackServer::reply(200, "OK", "true\n"), true, false},
        {"404 saying true", LoopbackServer::reply(404, "Not Found", "true"), false, false},
        {"404 saying false", LoopbackServer::reply(404, "Not Found", "false"), true, true},
        {"no answer", "", true, true},
        {"no answer", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.before ? ", was true" : ", was false"));
        {
            std::lock_guard<std::mutex> lock(updates.mutex);
            updates.reply = c.reply;
            // Forgets the paths of the case before, so that front() below is this case's own check
            // and not an older one.
            updates.paths.clear();
        }
        UserDefaults::shared().setBoolForKey("MoreGamesNew", c.before);
        ASSERT_TRUE(runCheck());
        {
            std::lock_guard<std::mutex> lock(updates.mutex);
            ASSERT_FALSE(updates.paths.empty());
            EXPECT_EQ(updates.paths.front(), kCheckPath);
        }
        EXPECT_EQ(UserDefaults::shared().boolForKey("MoreGamesNew"), c.after);
        MoreGames* bubble = MoreGames::create();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->badgeSprite() != nullptr, c.after);
    }
}

}  // namespace
