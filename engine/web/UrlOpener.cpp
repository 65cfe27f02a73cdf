#include "engine/web/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/net/Url.h"

extern char** environ;

namespace engine {

namespace {

constexpr const char* kTag = "url";

// The address as it may appear in the log: control characters would forge lines.
std::string printable(const std::string& url) {
    std::string out = url.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

UrlOpener& UrlOpener::shared() {
    static UrlOpener opener;
    return opener;
}

bool UrlOpener::isAllowed(const std::string& url) {
    const std::optional<Url> parsed = parseUrl(url);
    return parsed && isSecureOrLoopback(*parsed);
}

bool UrlOpener::openUrl(const std::string& url) {
    if (!isAllowed(url)) {
        logf(kTag, "refused to open \"%s\": only https addresses are opened", printable(url).c_str());
        return false;
    }
    if (recording_) {
        opened_.push_back(url);
        logf(kTag, "recorded %s", url.c_str());
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input may carry the automation script and standard output
    // belongs to the runner: the helper gets neither.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string arg = url;
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        logf(kTag, "cannot start xdg-open for %s (error %d)", url.c_str(), err);
        return false;
    }
    opened_.push_back(url);
    // Reap it whenever it ends, so no zombie is left behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine
