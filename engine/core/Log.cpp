/*
 * Writes tagged lines to standard error and remembers which resource names were missing. One mutex
 * guards both the output and the set of names, so lines from several threads do not mix.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace engine {

namespace {
std::mutex& logMutex() { static std::mutex m; return m; }
std::set<std::string>& missingNames() { static std::set<std::string> names; return names; }
}  // namespace

void logLine(const char* tag, const std::string& message) {
    std::lock_guard<std::mutex> lock(logMutex());
    std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
}

void logf(const char* tag, const char* format, ...) {
    // A message longer than 1023 bytes is cut to fit.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    logLine(tag, buffer);
}

void reportMissingResource(const std::string& name) {
    bool first;
    {
        // The lock ends with this block: logLine takes the same mutex, which cannot be locked
        // twice by one thread.
        std::lock_guard<std::mutex> lock(logMutex());
        first = missingNames().insert(name).second;
    }
    if (first) logLine("resources", "missing resource: " + name);
}

std::size_t missingResourceCount() {
    std::lock_guard<std::mutex> lock(logMutex());
    return missingNames().size();
}

void resetMissingResources() {
    std::lock_guard<std::mutex> lock(logMutex());
    missingNames().clear();
}

}  // namespace engine
