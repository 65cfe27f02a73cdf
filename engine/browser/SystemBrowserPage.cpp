#include <emscripten.h>

#include "engine/web/SystemBrowser.h"

namespace engine {

bool openInSystemBrowser(const std::string& url) {
    // A new tab that cannot reach back into the game's page. With "noopener"
    // the browser never says whether a tab opened, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
}

}  // namespace engine
