#include "engine/audio/SoundFiles.h"

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {

std::string resolveSoundFile(const std::string& name) {
    struct stat st {};
    if (!name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return name;
    reportMissingResource(name);
    return {};
}

}  // namespace engine
