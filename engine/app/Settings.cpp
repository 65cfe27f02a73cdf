/*
 * Turns the command line into a Settings value, or into a message and an exit status when the run
 * should not go on. parse() walks the arguments once, checks each value as it meets it and stops
 * at the first mistake; only when all have passed does it look for a default resource folder and
 * fill in the result's settings. Callers tell the two outcomes apart by whether those settings are
 * present. The help text is built from the same CommandLine description that parse() matches the
 * game's own options against.
 */
#include "engine/app/Settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

// False for an empty path, a missing one or a plain file. stat() follows symbolic links, so a link
// to a folder counts as a folder.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12px" fails although from_chars reads the 12. Numbers
    // out of range for T fail through ec, and a minus sign is refused when T is unsigned.
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr int kMaxFrameSide = 16384;

}  // namespace

std::optional<Size> parseFrameSize(const std::string& text) {
    // Split at the first x: "1024x768x2" leaves "768x2" for the height, which parseNumber()
    // refuses. A missing side, as in "x768", fails as empty text.
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    if (!parseNumber(std::string_view(text).substr(0, x), w) || !parseNumber(std::string_view(text).substr(x + 1), h))
        return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::string Settings::option(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
}

std::string Settings::usage(const std::string& program, const CommandLine& line) {
    auto row = [](const std::string& option, const std::string& help) {
        constexpr std::size_t kColumn = 23;
        std::string text = "  " + option;
        // Pads the option to the help column: "--headless" has 10 characters and gets 13 spaces.
        // One that fills the column or runs past it still gets a single space.
        text += option.size() < kColumn ? std::string(kColumn - option.size(), ' ') : std::string(" ");
        return text + help + "\n";
    };
    std::string text = "Usage: " + program + " [options]\n";
    text += row("--headless", "no window; the frame clock is virtual and runs as fast as it can");
    text += row("--script FILE|-", "run the commands of FILE (\"-\": standard input, line by line)");
    text += row("--seed N", "seed of the random generator (default: a fresh one, logged)");
    text += row("--data-dir DIR", "writable folder for progress files and settings");
    text += row("--assets DIR", line.assetsHelp);
    text += row("--frame WxH", "frame size in pixels when headless (default 1024x768)");
    text += row("--window WxH", "window size in pixels (default 1024x768)");
    text += row("--audio-log FILE", "write every audio call as one JSON line");
    text += row("--renderer auto|gl|cpu", "what draws the frames (default auto: GL on a GPU, else the CPU renderer)");
    for (const Option& option : line.options) text += row(option.name + " " + option.valueName, option.help);
    if (!line.version.empty()) text += row("--version", "show the version");
    text += row("--help", "show this text");
    return text;
}

Settings::Parsed Settings::parse(int argc, const char* const* argv, const CommandLine& line) {
    Parsed result;
    Settings s;
    const std::string program = argc > 0 && argv[0] ? argv[0] : line.program;
    // Leaves result.settings unset, which is what marks the failure for the caller. Options read
    // before the mistake are dropped with s.
    auto fail = [&](const std::string& why) {
        result.exitStatus = 2;
        result.message = program + ": " + why + "\n" + "Try '" + program + " --help'.\n";
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        // Moves i on to the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, which lets "-" through as a script name. False
        // when the command line ends first.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1]) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Returns at once, so arguments after it are not checked, but a mistake before it is still
        // reported instead.
        if (arg == "--help" || arg == "-h") {
            result.exitStatus = 0;
            result.message = usage(program, line);
            return result;
        } else if (arg == "--version" && !line.version.empty()) {
            result.exitStatus = 0;
            result.message = line.version + "\n";
            return result;
        } else if (arg == "--headless") {
            s.headless = true;
        } else if (arg == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file name or -");
            s.script = v;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v) || !parseNumber(std::string_view(v), seed)) return fail("--seed needs a whole number >= 0");
            s.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            s.dataDir = v;
        } else if (arg == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a folder");
            if (!isDirectory(v)) return fail("--assets: no such folder: " + v);
            s.assetsDir = v;
        } else if (arg == "--frame" || arg == "--window") {
            if (!value(v)) return fail(arg + " needs a size WxH");
            auto size = parseFrameSize(v);
            if (!size) return fail(arg + ": bad size '" + v + "' (expected WxH, e.g. 1024x768)");
            (arg == "--frame" ? s.frame : s.window) = *size;
        } else if (arg == "--audio-log") {
            if (!value(v) || v.empty()) return fail("--audio-log needs a file name");
            s.audioLog = v;
        } else if (arg == "--renderer") {
            // A missing value and an unknown name both end up as nullopt and share one message.
            auto choice = value(v) ? parseRendererChoice(v) : std::nullopt;
            if (!choice) return fail("--renderer needs auto, gl or cpu");
            s.renderer = *choice;
        } else if (auto game = std::find_if(line.options.begin(), line.options.end(),
                                            [&](const Option& o) { return o.name == arg; });
                   game != line.options.end()) {
            if (!value(v) || v.empty()) return fail(arg + " needs a value: " + game->valueName);
            if (game->check) {
                if (std::string complaint = game->check(v); !complaint.empty()) return fail(arg + ": " + complaint);
            }
            // Reached only by names the engine does not handle above, so the engine's options win
            // over a game option of the same name. Given twice, an option keeps its last value.
            s.options[arg] = v;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Without --assets the build folder is tried first, then the installed one. Finding neither is
    // no error here: assetsDir stays empty and parsing still succeeds.
    if (s.assetsDir.empty()) {
        s.assetsDir = isDirectory(line.buildAssets)       ? line.buildAssets
                      : isDirectory(line.installedAssets) ? line.installedAssets
                                                          : "";
    }
    result.settings = s;
    return result;
}

}  // namespace engine
