#include "engine/web/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/web/SystemBrowser.h"

namespace engine {

namespace {

constexpr const char* kTag = "url";
constexpr std::size_t kMaxUrl = 8192;

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The address as it may appear in the log: control characters would forge lines.
std::string printable(const std::string& url) {
    std::string out = url.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

UrlOpener& UrlOpener::shared() {
    static UrlOpener opener;
    return opener;
}

bool UrlOpener::isAllowed(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrl) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    std::size_t rest;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return false;
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool UrlOpener::openUrl(const std::string& url) {
    if (!isAllowed(url)) {
        logf(kTag, "refused to open \"%s\": only http and https addresses are opened", printable(url).c_str());
        return false;
    }
    if (recording_) {
        opened_.push_back(url);
        logf(kTag, "recorded %s", url.c_str());
        return true;
    }
    if (!openInSystemBrowser(url)) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace engine
