#pragma once

#include <string>

namespace engine {

// Shows an address the URL opener has accepted, outside the game: on Linux
// through `xdg-open`, in a web page in a new tab. False (logged) when it
// could not be handed on.
bool openInSystemBrowser(const std::string& url);

}  // namespace engine
