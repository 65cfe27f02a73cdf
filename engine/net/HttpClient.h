#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct HttpResponse {
    // A response came back (any status, 404 included). False: no response at
    // all (refused, timed out, TLS failure, body over the cap); see `error`.
    bool succeeded = false;
    long statusCode = 0;
    std::string body;  // bytes as received
    std::string error;
    std::string url;
};

struct HttpRequest {
    std::string url;  // https:// only (http:// to this machine for tests)
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  // the whole exchange
    std::size_t maxBodyBytes = 1 << 20;
    bool followRedirects = false;  // each hop held to the same rule as `url`
    std::string caFile;  // extra trusted certificates (tests); empty: the system's
    std::function<void(const HttpResponse&)> onResponse;  // runs on the main thread
};

// Asynchronous GET. Only https addresses are fetched (plain http only on the
// loopback, for test servers); any other address gets no response. Requests go out one after another on the client's own
// worker thread, each with its own connection handle; certificates are always
// verified. The response is handed to the main task queue, so `onResponse`
// runs on the main thread during the frame. After shutdown() (or at exit) no
// callback runs any more: requests still waiting are dropped and a transfer in
// flight is cut short. In a web page the browser's fetch does the transfers,
// side by side, under the same rules (engine/browser/HttpClientBrowser.cpp).
class HttpClient {
public:
    static HttpClient& shared();

    HttpClient();  // call first on the main thread: it sets libcurl up
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request);
    // Joins the worker. Further sends are ignored.
    void shutdown();

private:
    void run();
    HttpResponse perform(const HttpRequest& request);
    // One exchange with `url`; `redirect` gets the Location of a redirect.
    HttpResponse performOnce(const HttpRequest& request, const std::string& url, std::string& redirect);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest> queue_;
    std::thread worker_;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
};

}  // namespace engine
