#include <memory>

#include "app/AppShell.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page downloads one picture set before the game starts: it asks the
// game's own rule which one its canvas needs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vovava_resource_set(int frameHeightPx) {
    return AppShell::resourceSetFor(static_cast<float>(frameHeightPx));
}
#endif

namespace {
// The one application object of the process.
std::unique_ptr<AppShell> g_app;
}  // namespace

int main(int argc, char** argv) {
    engine::logLine("main", "Vovava Animals starting");
    g_app.reset();  // a previous instance goes before the new one is made
    g_app = std::make_unique<AppShell>();
    const int status = g_app->runMain(argc, argv, VOVAVA_BUILD_ASSETS_DIR, VOVAVA_INSTALLED_ASSETS_DIR);
    g_app.reset();
    return status;
}
