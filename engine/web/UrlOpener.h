#pragma once

#include <string>

#include "engine/web/SystemBrowser.h"
#include <vector>

namespace engine {

// Hands a web address to the system: on Linux `xdg-open`, started directly
// with the address as its one argument (never through a shell), with no
// access to the game's standard input and output. Only https addresses are
// accepted, as parseUrl reads them (plain http only to this machine, for
// tests); anything else (http:, file:, javascript:, intent:, control
// characters, backslashes) is refused and logged. In recording mode (tests,
// headless runs) addresses that pass are recorded and nothing is started.
class UrlOpener {
public:
    static UrlOpener& shared();

    static bool isAllowed(const std::string& url);

    // True when the address was accepted and handed on (or recorded);
    // `outcome` then hears whether the system showed it (see SystemBrowser.h;
    // a recorded address hears nothing more).
    bool openUrl(const std::string& url, BrowserOutcome outcome = {});

    void setRecording(bool recording) { recording_ = recording; }
    bool isRecording() const { return recording_; }
    // Addresses accepted so far, in order (recorded or opened).
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void clearOpenedUrls() { opened_.clear(); }

private:
    bool recording_ = false;
    std::vector<std::string> opened_;
};

}  // namespace engine
