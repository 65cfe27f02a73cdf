#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// Everything a run is told from outside, read once from the command line at
// start-up. Nothing else reads the environment behind the game's back.
struct Settings {
    bool headless = false;
    std::string script;               // "" none, "-" standard input
    std::optional<std::uint64_t> seed;  // none: a fresh seed, logged so the run can be replayed
    std::string dataDir;              // "" the default writable folder
    std::string assetsDir;            // the resource root holding ipadhd/ and ipad/
    Size frame{1024, 768};            // headless frame in pixels
    Size window{1024, 768};           // window size in pixels
    std::string audioLog;             // "" none
    std::string moreGamesHost;        // "" the game's own default

    struct Parsed;
    // `buildAssets` and `installedAssets` are the default resource roots, the
    // first that exists wins; --assets overrides both.
    static Parsed parse(int argc, const char* const* argv, const std::string& buildAssets = {},
                        const std::string& installedAssets = {});
    static std::string usage(const std::string& program);
};

// What Settings::parse() made of the command line.
struct Settings::Parsed {
    std::optional<Settings> settings;  // set when the run should go ahead
    int exitStatus = 0;                // otherwise: 0 after --help, 2 after a bad option
    std::string message;               // the help text or the error, for the caller to print
};

// "1024x768" -> {1024, 768}; none for anything else (zero, negative, junk).
std::optional<Size> parseFrameSize(const std::string& text);

}  // namespace engine
