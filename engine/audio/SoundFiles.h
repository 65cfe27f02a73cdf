#pragma once

#include <string>

namespace engine {

// The full path of a sound asked for by resource name, or empty when there is
// no such file (then it is reported once as a missing resource).
std::string resolveSoundFile(const std::string& name);
inline bool soundFileExists(const std::string& name) { return !resolveSoundFile(name).empty(); }

}  // namespace engine
