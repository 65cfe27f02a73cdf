#pragma once

#include <functional>
#include <string>

namespace engine {

// Called on the main thread once it is known whether the system showed the
// address (the helper's exit status on Linux).
using BrowserOutcome = std::function<void(bool shown)>;

// Shows an address the URL opener has accepted, outside the game: on Linux
// through `xdg-open`, in a web page in a new tab. False (logged) when it
// could not be handed on; when it was, `outcome` (if set) hears later how it
// ended. A web page never learns that, so it hears nothing.
bool openInSystemBrowser(const std::string& url, BrowserOutcome outcome = {});

}  // namespace engine
