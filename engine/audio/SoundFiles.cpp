/*
 * Maps a sound's resource name to its full path and reports names that are not found.
 */
#include "engine/audio/SoundFiles.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

std::string resolveSoundFile(const std::string& name) {
    std::string path = FileUtils::shared().fullPathFor(name);
    if (path.empty()) reportMissingResource(name);
    return path;
}

}  // namespace engine
