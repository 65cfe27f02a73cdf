#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppShell.h"
#include "common/Language.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page downloads one picture set before the game starts: it asks the
// game's own rule which one its canvas needs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vovava_resource_set(int frameHeightPx) {
    return AppShell::resourceSetFor(static_cast<float>(frameHeightPx));
}

// ?lang=xx in the page's address: passed on as --language only when the game
// has that language; otherwise the browser's own language decides, as the
// rule says (a desktop command line with an unknown one is refused instead).
extern "C" EMSCRIPTEN_KEEPALIVE int vovava_has_language(const char* code) {
    return Language::isAvailable(Language::ofLocale(code ? code : "")) ? 1 : 0;
}

namespace {
// The page's resources are unpacked here; the page names it with --assets too.
constexpr const char* kPageAssets = "/assets";

std::string browserLanguage() {
    char* text = reinterpret_cast<char*>(EM_ASM_INT({
        const language = navigator.language || "";
        const n = lengthBytesUTF8(language) + 1;
        const p = _malloc(n);
        stringToUTF8(language, p, n);
        return p;
    }));
    std::string language = text ? text : "";
    std::free(text);
    return language;
}
}  // namespace

// The folder of the language the names will be spoken in ("" for English),
// by the rule the start-up applies to ?lang= and the browser's language: the
// page fetches that language's own package, and no other, before main.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vovava_language_folder(const char* requested) {
    static std::string folder;
    folder = Language::folder(Language::choose(requested ? requested : "", {browserLanguage()}));
    return folder.c_str();
}
#else
#include <filesystem>

namespace {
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
#endif

namespace {
// The one application object of the process.
std::unique_ptr<AppShell> g_app;
}  // namespace

int main(int argc, char** argv) {
    g_app.reset();  // a previous instance goes before the new one is made
    g_app = std::make_unique<AppShell>();
    // Logged once the run starts: not for --help or --version.
    g_app->setStartLine("main", "Vovava Animals starting");
    // The one look at the environment: the locale the names are spoken in
    // (in a web page, the browser's language).
#ifdef __EMSCRIPTEN__
    g_app->setSystemLocales({browserLanguage()});
    const int status = g_app->runMain(argc, argv, kPageAssets, kPageAssets);
#else
    g_app->setSystemLocales({environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")});
    const int status = g_app->runMain(argc, argv, besideProgram(VOVAVA_BUILD_ASSETS_FROM_EXE),
                                      besideProgram(VOVAVA_INSTALLED_ASSETS_FROM_EXE));
#endif
    g_app.reset();
    return status;
}
