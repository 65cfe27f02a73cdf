/*
 * Decides which web addresses may leave the game. openUrl() checks the address, then records it or
 * hands it to the system browser, and opened_ grows only when that step succeeded.
 */
#include "engine/web/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/web/SystemBrowser.h"

namespace engine {

namespace {

constexpr const char* kTag = "url";

// The address as it may appear in the log: control characters would forge lines.
std::string printable(const std::string& url) {
    std::string out = url.substr(0, 200);
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
    // compare as negative and turn into question marks.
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
    const std::optional<Url> parsed = parseUrl(url);
    return parsed && isSecureOrLoopback(*parsed);
}

bool UrlOpener::openUrl(const std::string& url, BrowserOutcome outcome) {
    if (!isAllowed(url)) {
        logf(kTag, "refused to open \"%s\": only https addresses are opened", printable(url).c_str());
        return false;
    }
    if (recording_) {
        opened_.push_back(url);
        logf(kTag, "recorded %s", url.c_str());
        return true;
    }
    if (!openInSystemBrowser(url, std::move(outcome))) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace engine
