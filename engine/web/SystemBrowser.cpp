#include "engine/web/SystemBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"

extern char** environ;

namespace engine {

bool openInSystemBrowser(const std::string& url, BrowserOutcome outcome) {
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
        logf("url", "cannot start xdg-open for %s (error %d)", url.c_str(), err);
        return false;
    }
    // Reap it whenever it ends, so no zombie is left behind; a helper that
    // found no browser says so by its exit status.
    std::thread([pid, url, outcome = std::move(outcome)]() mutable {
        int status = 0;
        const bool shown = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!shown) logf("url", "xdg-open could not show %s", url.c_str());
        if (outcome) TaskQueue::main().post([shown, outcome = std::move(outcome)] { outcome(shown); });
    }).detach();
    return true;
}

}  // namespace engine
