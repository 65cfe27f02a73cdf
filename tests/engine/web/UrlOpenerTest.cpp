/*
 * Checks which addresses UrlOpener lets through and how it hands one to the system. The first test
 * runs a table of addresses with recording on; the other two leave it off and change PATH, so that
 * openUrl finds either a script of the test's own or nothing. In all three the list of opened
 * addresses must hold just those for which openUrl returned true.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/web/UrlOpener.h"

using engine::UrlOpener;

namespace {

TEST(UrlOpener, OnlyHttpsWithAHostPasses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://games.example.com/games/?id=com.example&platform=ios", true},
        {"HTTPS://Example.com/x", true},
        {"https://play.example.com/store/apps/details?id=a.b", true},
        {"http://127.0.0.1:8080/games/", true},  // a test server on this machine
        {"http://example.com", false},
        {"ftp://example.com/x", false},
        {"https://evil.example\\@play.example.com/store", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=a.b", false},
        {"-https://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf", false},
        {"", false},
    };
    UrlOpener opener;
    opener.setRecording(true);
    std::vector<std::string> expected;
    for (auto [url, allowed] : cases) {
        EXPECT_EQ(UrlOpener::isAllowed(url), allowed) << url;
        EXPECT_EQ(opener.openUrl(url), allowed) << url;
        if (allowed) expected.push_back(url);
    }
    EXPECT_EQ(opener.openedUrls(), expected);
}

// With a stand-in xdg-open first on PATH: the address arrives as one
// argument, untouched, and no shell ever sees it.
TEST(UrlOpener, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    std::string dir = (std::filesystem::temp_directory_path() / "vovava-open-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string script = dir + "/xdg-open";
    // The script writes to args.tmp and then renames it, so the loop below can't read a
    // half-written args.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << dir << "/args.tmp'\nmv '" << dir
                          << "/args.tmp' '" << dir << "/args'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

    // Unquoted in a shell, the &, ;, | and backquotes would split or change this address.
    std::string url = "https://example.com/?a=1&b=$(touch%20" + dir + "/pwned);c=`id`|x";
    UrlOpener opener;
    bool opened = opener.openUrl(url);
    // PATH goes back before the assertion, which may leave the test early.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    std::string args;
    // The script runs in its own process, so its output is awaited for up to 250 * 20 ms = 5 s.
    for (int i = 0; i < 250 && args.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(dir + "/args");
        std::stringstream ss;
        ss << in.rdbuf();
        args = ss.str();
    }
    EXPECT_EQ(args, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    EXPECT_EQ(opener.openedUrls(), std::vector<std::string>{url});
    std::filesystem::remove_all(dir);
}

TEST(UrlOpener, ReportsFailureWhenThereIsNoOpener) {
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // No xdg-open can be found in a folder that does not exist, so even an allowed address has to
    // fail and stay off the list.
    setenv("PATH", "/nonexistent-dir", 1);
    UrlOpener opener;
    bool opened = opener.openUrl("https://example.com/");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(opener.openedUrls().empty());
}

}  // namespace
