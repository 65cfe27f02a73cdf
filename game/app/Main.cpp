#include <cstdlib>
#include <filesystem>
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

// A folder given from the program's own folder, so that the build tree, an
// install under any prefix and a package unpacked anywhere all find their
// resources; never a path fixed at build time.
std::string besideProgram(const char* relative) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (program.parent_path() / relative).lexically_normal().string();
}
}  // namespace

int main(int argc, char** argv) {
    engine::logLine("main", "Vovava Animals starting");
    g_app.reset();  // a previous instance goes before the new one is made
    g_app = std::make_unique<AppShell>();
    // The one look at the environment: the locale the names are spoken in.
    g_app->setSystemLocales({environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")});
    const int status = g_app->runMain(argc, argv, besideProgram(VOVAVA_BUILD_ASSETS_FROM_EXE),
                                      besideProgram(VOVAVA_INSTALLED_ASSETS_FROM_EXE));
    g_app.reset();
    return status;
}
