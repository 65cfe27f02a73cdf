/*
 * Runs HttpClient against real sockets: a LoopbackServer answering from a table of paths, and a
 * spawned openssl process for HTTPS. The plain request tests go through one helper, which sends
 * the request and then runs the main task queue on the test thread until the answer callback
 * fires. Answers therefore arrive only while that queue is being run. The cases cover statuses,
 * size and time limits, refused addresses, redirects, shutdown during a transfer and certificate
 * checks.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "LoopbackServer.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/HttpClient.h"

// POSIX leaves it to the program to declare this variable; posix_spawnp needs it to hand the
// environment to the child.
extern char** environ;

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// Runs on the server's thread, not the test's. A path that is not listed gets a 500, so a mistyped
// path shows up as a wrong status instead of a hang.
std::string routes(const std::string& path, const std::atomic<bool>& stop) {
    if (path == "/new/?id=com.example&platform=ios") return LoopbackServer::reply(200, "OK", "true");
    if (path == "/missing") return LoopbackServer::reply(404, "Not Found", "true");
    if (path == "/moved") return LoopbackServer::reply(302, "Found", "", "Location: /new/?id=com.example&platform=ios\r\n");
    if (path == "/moved-away") return LoopbackServer::reply(302, "Found", "", "Location: http://198.51.100.7/new/\r\n");
    if (path == "/loop") return LoopbackServer::reply(302, "Found", "", "Location: /loop\r\n");
    if (path == "/big") return LoopbackServer::reply(200, "OK", std::string(64 * 1024, 'x'));
    // Without a Content-Length the client cannot refuse the body from its headers; the size limit
    // has to be noticed while bytes arrive.
    if (path == "/big-unsized") return LoopbackServer::reply(200, "OK", std::string(64 * 1024, 'x'), "", false);
    // Takes at least 150 x 10 ms = 1.5 s, well past the 300 ms timeout used against it. The stop
    // flag is read before each nap, so destroying the server does not wait out the full delay.
    if (path == "/slow") {
        for (int i = 0; i < 150 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return LoopbackServer::reply(200, "OK", "late");
    }
    return LoopbackServer::reply(500, "Error", "unknown path");
}

// Sends one request and runs the main task queue until its answer arrives
// (real sockets: bounded by wall time, not by the game clock).
struct Exchange {
    std::optional<HttpResponse> response;
    std::thread::id deliveredOn;
};

// Takes the request by value, so setting the callback here leaves the caller's copy unchanged and
// it can be sent again. Any onResponse the caller had set is replaced.
Exchange fetch(HttpClient& client, HttpRequest request) {
    Exchange ex;
    request.onResponse = [&ex](const HttpResponse& r) {
        ex.response = r;
        ex.deliveredOn = std::this_thread::get_id();
    };
    client.send(std::move(request));
    // The 15 s bound lies far above the 3 s request timeout, so it matters only when no answer
    // comes at all. The response is then left empty, which callers must check before reading it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ex.response && std::chrono::steady_clock::now() < deadline) {
        // The callback runs inside this call, on the calling thread; that is what deliveredOn
        // later confirms.
        engine::TaskQueue::main().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ex;
}

// Short limits keep failing cases quick. The 1024-byte body limit is what makes the 64 KiB replies
// fail, while "true" fits easily.
HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    r.connectTimeoutMs = 2000;
    r.timeoutMs = 3000;
    r.maxBodyBytes = 1024;
    return r;
}

TEST(HttpClient, AnswersStatusesBodiesAndFailures) {
    LoopbackServer server(routes);
    // The port stays 0 when the server could not bind or listen, so this separates a setup failure
    // from a client failure.
    ASSERT_NE(server.port(), 0);
    HttpClient client;

    struct Case {
        std::string url;
        long timeoutMs;
        bool succeeded;
        long status;
        std::string body;
        std::string errorHas;
    };
    std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
    // The two big replies carry 64 x 1024 = 65536 bytes against a limit of 1024, one with its
    // length announced and one without; both must end with the same error. A failed request
    // reports status 0 and no body, even where the server had sent a 200.
    const Case cases[] = {
        {server.url("/new/?id=com.example&platform=ios"), 3000, true, 200, "true", ""},
        {server.url("/missing"), 3000, true, 404, "true", ""},      // a status, not an error
        {server.url("/moved"), 3000, true, 302, "", ""},            // redirects are not followed
        {server.url("/big"), 3000, false, 0, "", "larger than 1024"},
        {server.url("/big-unsized"), 3000, false, 0, "", "larger than 1024"},
        {server.url("/slow"), 300, false, 0, "", ""},
        {refused, 3000, false, 0, "", ""},
        {"file:///etc/passwd", 3000, false, 0, "", "not a web address"},
        // Only https leaves this machine; these are refused before any connection.
        {"http://198.51.100.7/new/", 3000, false, 0, "", "not an https address"},
        {"ftp://127.0.0.1/", 3000, false, 0, "", "not an https address"},
        {"https://evil.example\\@127.0.0.1/", 3000, false, 0, "", "not a web address"},
    };
    for (const Case& c : cases) {
        HttpRequest request = get(c.url);
        // Only /slow differs here: 300 ms runs out long before its 1.5 s answer.
        request.timeoutMs = c.timeoutMs;
        Exchange ex = fetch(client, request);
        // Stops the test before the dereference below when no answer came.
        ASSERT_TRUE(ex.response) << c.url;
        const HttpResponse& r = *ex.response;
        // The callback must run on the thread that runs the queue, not on one the client may use
        // for the transfer.
        EXPECT_EQ(ex.deliveredOn, std::this_thread::get_id()) << c.url;
        EXPECT_EQ(r.url, c.url);
        EXPECT_EQ(r.succeeded, c.succeeded) << c.url << ": " << r.error;
        EXPECT_EQ(r.statusCode, c.status) << c.url;
        EXPECT_EQ(r.body, c.body) << c.url;
        if (!c.succeeded) {
            EXPECT_FALSE(r.error.empty()) << c.url;
        }
        if (!c.errorHas.empty()) {
            EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        }
    }
}

// Each hop is held to the same rule as the first address.
TEST(HttpClient, FollowsRedirectsOnlyWhenAskedAndOnlyToAllowedAddresses) {
    LoopbackServer server(routes);
    HttpClient client;
    struct Case {
        const char* path;
        bool succeeded;
        long status;
        std::string errorHas;
    };
    // /moved leads to a path that answers 200 with "true". /moved-away points to plain http on
    // another machine, which is refused as a hop just as it is as a first address. /loop names
    // itself, so only a limit on the number of hops ends it.
    const Case cases[] = {
        {"/moved", true, 200, ""},
        {"/moved-away", false, 0, "redirected to a refused address"},
        {"/loop", false, 0, "too many redirects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = get(server.url(c.path));
        request.followRedirects = true;
        Exchange ex = fetch(client, request);
        ASSERT_TRUE(ex.response);
        EXPECT_EQ(ex.response->succeeded, c.succeeded) << ex.response->error;
        EXPECT_EQ(ex.response->statusCode, c.status);
        // The response keeps the address that was asked for, not the one the redirects ended at.
        EXPECT_EQ(ex.response->url, server.url(c.path));
        if (c.succeeded) {
            EXPECT_EQ(ex.response->body, "true");
        }
        EXPECT_NE(ex.response->error.find(c.errorHas), std::string::npos) << ex.response->error;
    }
}

TEST(HttpClient, ShutdownCutsATransferShortAndDeliversNothing) {
    LoopbackServer server(routes);
    // Declared outside the client's scope because the callback refers to it and the queue is run
    // after the client is gone.
    bool called = false;
    {
        HttpClient client;
        HttpRequest request = get(server.url("/slow"));
        request.onResponse = [&called](const HttpResponse&) { called = true; };
        client.send(request);
        client.send(request);  // still waiting: dropped
        // Gives the transfer time to start. The reply is not due for 1.5 s, so the shutdown at
        // about 100 ms falls in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.shutdown();
        client.send(request);  // after shutdown: ignored
    }
    // Runs whatever was left in the queue. Without this, a delivery posted but not yet run would
    // go unnoticed and the check below would pass wrongly.
    engine::TaskQueue::main().runPending();
    EXPECT_FALSE(called);
}

// HTTPS against a local TLS server with a self-signed certificate: refused
// unless that certificate is trusted explicitly.
TEST(HttpClient, VerifiesCertificates) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
    std::string dir = (std::filesystem::temp_directory_path() / "vovava-tls-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so dir holds the real path from here
    // on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string cert = dir + "/cert.pem", key = dir + "/key.pem";
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
                       "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " + key + " -out " + cert +
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);

    int port = LoopbackServer::closedPort();
    std::string portText = std::to_string(port);
    const char* argv[] = {"openssl", "s_server", "-quiet", "-www", "-accept", portText.c_str(),
                          "-cert", cert.c_str(), "-key", key.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Returns an error number directly instead of -1. With -www the server answers a GET with a
    // status page, which gives the 200 expected below.
    int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);

    // Wait until it listens.
    for (int i = 0; i < 200; ++i) {
        // Each attempt needs a fresh socket. With 200 attempts 20 ms apart, the wait lasts about 4
        // s at most when connections are refused at once.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (up) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    HttpClient client;
    HttpRequest request = get("https://127.0.0.1:" + portText + "/");
    // Raises the limit to 1 MiB so that the status page cannot fail for its size, leaving the
    // certificate as the only thing under test.
    request.maxBodyBytes = 1 << 20;
    Exchange untrusted = fetch(client, request);
    // The sole difference between the two requests, so a change of outcome comes from this
    // setting.
    request.caFile = cert;
    Exchange trusted = fetch(client, request);

    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(dir);

    // The checks wait until the child has been stopped and the folder removed, so a failed one
    // leaves neither behind.
    ASSERT_TRUE(untrusted.response);
    EXPECT_FALSE(untrusted.response->succeeded);
    ASSERT_TRUE(trusted.response);
    EXPECT_TRUE(trusted.response->succeeded) << trusted.response->error;
    EXPECT_EQ(trusted.response->statusCode, 200);
}

}  // namespace
