#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Everything the game says goes to standard error with a tag; standard output
// belongs to the automation runner.
void logLine(const char* tag, const std::string& message);
void logf(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A resource the game asked for and did not find. Logged once per name as
// "missing resource: NAME"; the runner reports the count at the end.
void reportMissingResource(const std::string& name);
std::size_t missingResourceCount();
void resetMissingResources();

}  // namespace engine
