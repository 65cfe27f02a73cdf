#include "engine/app/Settings.h"

#include <sys/stat.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/net/Url.h"

namespace engine {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr int kMaxFrameSide = 16384;

}  // namespace

std::optional<Size> parseFrameSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    if (!parseNumber(std::string_view(text).substr(0, x), w) || !parseNumber(std::string_view(text).substr(x + 1), h))
        return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::string Settings::usage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "  --headless             no window; the frame clock is virtual and runs as fast as it can\n"
           "  --script FILE|-        run the commands of FILE (\"-\": standard input, line by line)\n"
           "  --seed N               seed of the random generator (default: a fresh one, logged)\n"
           "  --data-dir DIR         writable folder for progress files and settings\n"
           "  --assets DIR           resource root holding ipadhd/ and ipad/\n"
           "  --frame WxH            frame size in pixels when headless (default 1024x768)\n"
           "  --window WxH           window size in pixels (default 1024x768)\n"
           "  --audio-log FILE       write every audio call as one JSON line\n"
           "  --more-games-host URL  scheme and host of the more-games server\n"
           "  --help                 show this text\n";
}

Settings::Parsed Settings::parse(int argc, const char* const* argv, const std::string& buildAssets,
                                 const std::string& installedAssets) {
    Parsed result;
    Settings s;
    const std::string program = argc > 0 && argv[0] ? argv[0] : "vovava-animals";
    auto fail = [&](const std::string& why) {
        result.exitStatus = 2;
        result.message = program + ": " + why + "\n" + "Try '" + program + " --help'.\n";
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1]) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            result.exitStatus = 0;
            result.message = usage(program);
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
        } else if (arg == "--more-games-host") {
            if (!value(v) || v.empty()) return fail("--more-games-host needs a URL");
            const std::optional<Url> host = parseUrl(v);
            if (!host || !isSecureOrLoopback(*host))
                return fail("--more-games-host: expected an https:// URL (http:// only on this machine), got '" + v + "'");
            s.moreGamesHost = v;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (s.assetsDir.empty()) {
        s.assetsDir = isDirectory(buildAssets) ? buildAssets : isDirectory(installedAssets) ? installedAssets : "";
    }
    result.settings = s;
    return result;
}

}  // namespace engine
