// parseUrl on the desktop: libcurl's URL API.
#include <curl/curl.h>

#include <cstdlib>

#include "engine/net/Url.h"

namespace engine::detail {

namespace {

// One part, or "" when the address has none.
std::string part(CURLU* u, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u, which, &text, flags) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
}

}  // namespace

std::optional<Url> parseCheckedUrl(const std::string& text) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<Url> result;
    // No guessing of a missing scheme; schemes curl does not speak are refused too.
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        Url url;
        url.scheme = part(u, CURLUPART_SCHEME);
        url.host = part(u, CURLUPART_HOST);
        url.port = std::atoi(part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
        url.path = part(u, CURLUPART_PATH);
        url.query = part(u, CURLUPART_QUERY);
        result = std::move(url);
    }
    curl_url_cleanup(u);
    return result;
}

}  // namespace engine::detail
