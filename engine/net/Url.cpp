#include "engine/net/Url.h"

#include <cctype>

namespace engine {

namespace {
constexpr std::size_t kMaxUrl = 8192;

void lower(std::string& s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty() || text.size() > kMaxUrl) return std::nullopt;
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    // "scheme://" and then a host: "https:/x" and "https:///x" are read as a
    // host by some and as a path by others.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(std::isalnum(c) || ((c == '+' || c == '-' || c == '.') && i > 0))) return std::nullopt;
    }
    if (text.size() <= colon + 3 || text.compare(colon, 3, "://") != 0 || text[colon + 3] == '/') return std::nullopt;
    std::optional<Url> url = detail::parseCheckedUrl(std::string(text));
    if (!url || url->host.empty()) return std::nullopt;
    lower(url->scheme);
    lower(url->host);
    if (url->path.empty()) url->path.push_back('/');
    return url;
}

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "localhost." || host == "[::1]") return true;
    // Dotted IPv4 as the parser gives it back (it turns 127.1 and 0x7f.1 into 127.0.0.1).
    if (host.substr(0, 4) != "127.") return false;
    int parts = 2;  // "127" and the group after it
    for (std::size_t i = 4; i < host.size(); ++i) {
        if (host[i] == '.') ++parts;
        else if (!std::isdigit(static_cast<unsigned char>(host[i]))) return false;
    }
    return parts == 4;
}

bool isSecureOrLoopback(const Url& url) {
    return url.scheme == "https" || (url.scheme == "http" && isLoopbackHost(url.host));
}

}  // namespace engine
