// The HTTP client in a web page: the browser's fetch, under the same rules as
// the desktop client (https except to this machine, status, size cap,
// time-out, no redirects unless asked for). The page cannot see the hops of a
// redirect, only where it ended: that address is held to the same rule. The
// page's script (web/glue.js) does the transfer and hands the outcome back
// through vovava_fetched().
#include <emscripten.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

namespace engine {

namespace {

constexpr const char* kTag = "http";

struct Pending {
    HttpRequest request;
};

std::map<int, Pending>& pending() {
    static std::map<int, Pending> requests;
    return requests;
}

int g_nextId = 1;

// Why the game may not go there, or "" when it may: the desktop client's rule.
std::string refusal(const std::string& url) {
    const std::optional<Url> parsed = parseUrl(url);
    if (!parsed) return "not a web address";
    if (!isSecureOrLoopback(*parsed)) return "not an https address";
    return {};
}

void deliver(HttpRequest& request, HttpResponse response) {
    if (!request.onResponse) return;
    TaskQueue::main().post([callback = std::move(request.onResponse), response = std::move(response)] {
        callback(response);
    });
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() { TaskQueue::main(); }

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
    if (stopping_) return;
    if (const std::string why = refusal(request.url); !why.empty()) {
        HttpResponse response;
        response.url = request.url;
        response.error = why;
        logf(kTag, "refused %s: %s", request.url.c_str(), why.c_str());
        deliver(request, std::move(response));
        return;
    }
    const int id = g_nextId++;
    const std::string url = request.url;
    const double timeoutMs = static_cast<double>(request.timeoutMs);
    const double cap = static_cast<double>(request.maxBodyBytes);
    const int follow = request.followRedirects ? 1 : 0;
    pending()[id] = Pending{std::move(request)};
    EM_ASM({ Module.vovavaFetch($0, UTF8ToString($1), $2, $3, $4 !== 0); }, id, url.c_str(), timeoutMs, cap,
           follow);
}

void HttpClient::shutdown() {
    stopping_ = true;
    for (auto& [id, p] : pending()) EM_ASM({ Module.vovavaFetchAbort($0); }, id);
    pending().clear();
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void vovava_fetched(int id, int succeeded, int status, const char* body,
                                                    int length, const char* error, const char* finalUrl) {
    auto& requests = engine::pending();
    auto it = requests.find(id);
    if (it == requests.end()) return;  // shut down meanwhile
    engine::HttpRequest request = std::move(it->second.request);
    requests.erase(it);
    engine::HttpResponse response;
    response.url = request.url;
    response.succeeded = succeeded != 0;
    response.statusCode = status;
    if (body && length > 0) response.body.assign(body, static_cast<std::size_t>(length));
    if (error) response.error = error;
    const std::string landed = finalUrl ? finalUrl : "";
    if (response.succeeded && !landed.empty() && landed != request.url) {
        if (const std::string why = engine::refusal(landed); !why.empty()) {
            response = engine::HttpResponse{};
            response.url = request.url;
            response.error = "redirected to a refused address: " + why;
        }
    }
    if (!response.succeeded) engine::logf("http", "no response from %s: %s", request.url.c_str(), error ? error : "");
    engine::deliver(request, std::move(response));
}
