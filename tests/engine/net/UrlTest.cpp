/*
 * Checks how addresses are split into parts and which of them may be contacted. The first test
 * compares each parsed part or expects a refusal; the second feeds parsed addresses to
 * isSecureOrLoopback, so it builds on the behaviour the first one pins down.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

using engine::Url;

namespace {

// What each address is read as, or that it is refused; the refused ones are
// those that are no absolute address with a host, or that readers take two
// ways (a browser reads "evil.example\@store" as the host evil.example).
TEST(Url, PartsAsABrowserReadsThemOrRefused) {
    struct Case {
        const char* text;
        bool parsed;
        // The defaults let refused rows give just the text and false, and let accepted rows leave
        // out an empty query.
        const char* scheme = "";
        const char* host = "";
        int port = 0;
        const char* path = "";
        const char* query = "";
    };
    const Case cases[] = {
        {"https://games.example.org/games/?id=com.example&platform=ios", true, "https", "games.example.org", 443,
         "/games/", "id=com.example&platform=ios"},
        {"HTTPS://Play.Google.COM", true, "https", "play.google.com", 443, "/"},
        {"http://127.0.0.1:8080/new/?x", true, "http", "127.0.0.1", 8080, "/new/", "x"},
        {"https://someone@play.google.com/store", true, "https", "play.google.com", 443, "/store"},
        {"https://play.google.com@example.net/store", true, "https", "example.net", 443, "/store"},
        {"https://play%2egoogle%2ecom/x", true, "https", "play.google.com", 443, "/x"},
        {"https://[::1]:9/x", true, "https", "[::1]", 9, "/x"},
        {"http://127.1/", true, "http", "127.0.0.1", 80, "/"},
        {"ftp://files.example.org/a", true, "ftp", "files.example.org", 21, "/a"},
        {"https://evil.example\\@play.google.com/store", false},
        {"https://play.google.com\\store", false},
        {"https:/play.google.com/x", false},
        {"https:///play.google.com/x", false},
        {"https:play.google.com", false},
        {"//play.google.com/x", false},
        {"play.google.com/x", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nx", false},
        {"https://exa\tmple.com/", false},
        {"https://a@b@example.com/", false},
        {"https://example.com:99999/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Url> url = engine::parseUrl(c.text);
        // Refused rows end at the check below; there are no parts to compare.
        ASSERT_EQ(url.has_value(), c.parsed);
        if (!url) continue;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
        EXPECT_EQ(url->query, c.query);
    }
    // The text is 20 + 9000 = 9020 characters long and otherwise well formed, so its length alone
    // must get it refused.
    EXPECT_FALSE(engine::parseUrl("https://example.com/" + std::string(9000, 'a')));
}

TEST(Url, HttpsEverywhereAndPlainHttpOnlyOnThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"https://games.example.org/", true},  {"https://127.0.0.1/", true},
        {"http://127.0.0.1:5000/", true},      {"http://127.200.3.4/", true},
        {"http://localhost:8000/", true},      {"http://[::1]:8000/", true},
        {"http://0x7f.1/", true},              {"http://games.example.org/", false},
        {"http://127.0.0.1.example.org/", false}, {"http://localhost.example.org/", false},
        {"http://128.0.0.1/", false},          {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},           {"ftp://games.example.org/", false},
    };
    for (auto [text, allowed] : cases) {
        SCOPED_TRACE(text);
        const std::optional<Url> url = engine::parseUrl(text);
        // Every row must parse, so a false below comes from the rule and not from a malformed
        // address.
        ASSERT_TRUE(url);
        EXPECT_EQ(engine::isSecureOrLoopback(*url), allowed);
    }
}

}  // namespace
