/*
 * Performs HTTP GET requests one at a time on a worker thread and posts their responses to the
 * main task queue. send() queues a request, run() takes it off, perform() follows redirects, and
 * performOnce() makes a single curl transfer. mutex_ guards the queue and stopping_, while abort_
 * is a separate flag that a running transfer polls without the lock. shutdown() is final: waiting
 * requests are dropped without a callback, and later ones are ignored.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/Url.h"

namespace engine {

namespace {

constexpr const char* kTag = "http";

struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    const std::atomic<bool>* stopping = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Checked before appending, so the body never grows past the cap: with a cap of 100 and 90
    // bytes held, a block of 20 is refused whole. overCap lets performOnce() tell this apart from
    // other write errors.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero result makes curl abort, so shutdown() need not wait for the full timeout.
    return t->stopping->load() ? 1 : 0;
}

constexpr int kMaxRedirects = 5;

// Why a request may not go there, or "" when it may.
std::string refusal(const std::string& url) {
    const std::optional<Url> parsed = parseUrl(url);
    if (!parsed) return "not a web address";
    if (!isSecureOrLoopback(*parsed)) return "not an https address";
    return {};
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The queue must outlive the client: made first, it is destroyed last.
    TaskQueue::main();
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(request));
        // The thread starts with the first request; the lock keeps two callers from both starting
        // it.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void HttpClient::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // Set before the join, which would otherwise wait for the current transfer to run its course.
    // A second call, such as the destructor's, finds nothing to join.
    abort_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpClient::run() {
    for (;;) {
        HttpRequest request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response = perform(request);
        // The lock is held across the check and the post, so once shutdown() has set stopping_ no
        // further response is posted.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        if (request.onResponse)
            TaskQueue::main().post([callback = std::move(request.onResponse), response = std::move(response)] {
                callback(response);
            });
    }
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    response.url = request.url;
    std::string url = request.url;
    // Redirects are followed here, not by libcurl, so that every hop is held
    // to the same rule as the first address.
    for (int hop = 0;; ++hop) {
        // Runs again for each redirect target, before any connection to it is made.
        if (const std::string why = refusal(url); !why.empty()) {
            response = HttpResponse{};
            response.url = request.url;
            response.error = (hop == 0 ? "" : "redirected to a refused address: ") + why;
            logf(kTag, "refused %s: %s", url.c_str(), why.c_str());
            return response;
        }
        std::string next;
        response = performOnce(request, url, next);
        // Callers see the address they asked for, even when the response came from a redirect
        // target.
        response.url = request.url;
        if (!request.followRedirects || next.empty() || !response.succeeded || response.statusCode < 300 ||
            response.statusCode >= 400)
            return response;
        // Hops count from 0, so five redirects are followed, making six requests; a redirect in
        // the sixth response ends in this error. The timeouts apply to each hop separately.
        if (hop + 1 > kMaxRedirects) {
            response = HttpResponse{};
            response.url = request.url;
            response.error = "too many redirects";
            return response;
        }
        url = next;
    }
}

HttpResponse HttpClient::performOnce(const HttpRequest& request, const std::string& url, std::string& redirect) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no connection handle";
        return response;
    }
    Transfer transfer;
    transfer.cap = request.maxBodyBytes;
    transfer.stopping = &abort_;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");  // which of the two: refusal() above
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    // Rejects a body whose announced length is too large; onBody() covers those that arrive
    // without a length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Despite its name this has to be 0, or curl would not call onProgress().
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        // Success means that a response arrived, whatever its status: a 404 also counts.
        response.succeeded = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
        response.body = std::move(transfer.body);
        char* location = nullptr;
        // The string belongs to the curl handle, so it is copied into `redirect` before the
        // cleanup below.
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) redirect = location;
    } else {
        if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
            response.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        else
            response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        logf(kTag, "no response from %s: %s", url.c_str(), response.error.c_str());
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine
