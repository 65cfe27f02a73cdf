#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/platform/RendererChoice.h"

namespace engine {

// An option a game adds to the engine's command line: "NAME VALUE".
struct Option {
    std::string name;       // with its dashes: "--server"
    std::string valueName;  // what the help shows after the name: "URL"
    std::string help;       // one line
    // The complaint about a value, or "" when it is good; null takes any value.
    std::function<std::string(const std::string& value)> check;
};

// What a game tells the engine about its command line.
struct CommandLine {
    std::string program = "game";  // in messages when the system gives no name
    std::string assetsHelp = "resource root";
    // The default resource roots: the first that exists wins; --assets overrides both.
    std::string buildAssets;
    std::string installedAssets;
    std::vector<Option> options;
    // What --version prints ("my-game 1.2.0"); without it there is no --version.
    std::string version;
};

// Everything a run is told from outside, read once from the command line at
// start-up. Nothing else reads the environment behind the game's back.
struct Settings {
    bool headless = false;
    std::string script;               // "" none, "-" standard input
    std::optional<std::uint64_t> seed;  // none: a fresh seed, logged so the run can be replayed
    std::string dataDir;              // "" the default writable folder
    std::string assetsDir;            // the resource root
    Size frame{1024, 768};            // headless frame in pixels
    Size window{1024, 768};           // window size in pixels
    std::string audioLog;             // "" none
    RendererChoice renderer = RendererChoice::Auto;  // what draws the frames
    std::map<std::string, std::string> options;  // the game's own options as given, by name

    // The value given for one of the game's options; "" when it was not given.
    std::string option(const std::string& name) const;

    struct Parsed;
    static Parsed parse(int argc, const char* const* argv, const CommandLine& line = {});
    static std::string usage(const std::string& program, const CommandLine& line = {});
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
