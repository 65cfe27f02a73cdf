/*
 * Starts a program found through PATH with the given arguments and blocks until it ends; a failed
 * start, a non-zero exit code or death by a signal becomes an exception carrying the joined
 * command line.
 */
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace assetgen {

void runTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp needs a null at the end; the pointers borrow argv's strings, which outlive the
    // call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tools chatter on stdout; the generator's own output stays readable.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // A tool that reads stdin gets end of file instead of waiting for input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    std::string line;
    for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
    if (rc != 0) throw std::runtime_error("cannot start: " + line);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("tool failed: " + line);
}

}  // namespace assetgen
