#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An absolute web address as a browser reads it. One parser for every place
// that decides where a program may go (the HTTP client, the URL opener, a
// program's own tests of a link), so they cannot disagree about a host.
struct Url {
    std::string scheme;  // lower case: "https"
    std::string host;    // lower case, decoded; IPv6 in brackets: "[::1]"
    int port = 0;        // the given one, else the scheme's own (443 for https)
    std::string path;    // "/" at least
    std::string query;   // without the '?'; "" when none
};

// The parts of `text`, or nothing when it is not a whole absolute address
// with a host, or when readers could take it two ways: no blanks or control
// characters, no backslash (a browser reads one as a slash, a URL library as
// part of a user name), and exactly "scheme://" before the host.
std::optional<Url> parseUrl(std::string_view text);

// 127.0.0.0/8, [::1] and localhost.
bool isLoopbackHost(std::string_view host);
// Where a request may go or a page may be opened: https, or plain http to this
// machine only (test servers).
bool isSecureOrLoopback(const Url& url);

namespace detail {
// The platform's URL parser behind parseUrl (libcurl's URL API on the
// desktop), given text that passed the checks above.
std::optional<Url> parseCheckedUrl(const std::string& text);
}  // namespace detail

}  // namespace engine
