#include <emscripten.h>

#include "engine/web/SystemBrowser.h"
#include "engine/web/UrlOpener.h"

namespace engine {

bool openInSystemBrowser(const std::string& url, BrowserOutcome) {
    // A new tab that cannot reach back into the game's page. With "noopener"
    // the browser never says whether a tab opened, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
}

}  // namespace engine

// The page asks before it hands an address from its own query to the game:
// the rule every link and request of the game is held to.
extern "C" EMSCRIPTEN_KEEPALIVE int vovava_address_allowed(const char* url) {
    return engine::UrlOpener::isAllowed(url ? url : "") ? 1 : 0;
}
