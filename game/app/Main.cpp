#include <cstdlib>
#include <memory>

#include "app/AppShell.h"
#include "engine/core/Log.h"

namespace {
// The one application object of the process.
std::unique_ptr<AppShell> g_app;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

int main(int argc, char** argv) {
    engine::logLine("main", "Vovava Animals starting");
    g_app.reset();  // a previous instance goes before the new one is made
    g_app = std::make_unique<AppShell>();
    // The one look at the environment: the locale the names are spoken in.
    g_app->setSystemLocales({environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")});
    const int status = g_app->runMain(argc, argv, VOVAVA_BUILD_ASSETS_DIR, VOVAVA_INSTALLED_ASSETS_DIR);
    g_app.reset();
    return status;
}
