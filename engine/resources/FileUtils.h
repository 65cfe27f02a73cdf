#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds the game's resources and its writable folder. Resources are named
// relative to the root ("ui/button.png"); a name is looked up in each
// search path under the assets root in turn, then in the root itself. Names
// that could escape the root (absolute, or with a ".." part) are refused.
// Lookups may come from any thread.
class FileUtils {
public:
    static FileUtils& shared();

    void setAssetsRoot(const std::string& dir);
    std::string assetsRoot() const;
    // Replaces the list, searched in its order (one folder per screen size, say).
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> searchPaths() const;

    // Full path of the first hit, or "" when the name is absent or refused.
    // Hits are remembered until purgeLookupCache() or a change of root/paths.
    std::string fullPathFor(const std::string& name);
    bool isFile(const std::string& name);
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& name);
    void purgeLookupCache();

    // The game's folder under the user's data folder; one plain name ("game"
    // until the application sets its own).
    void setAppFolderName(const std::string& name);
    std::string appFolder() const;

    // Where saved files and user defaults live; always ends with '/'.
    // Default ("" or never set): $XDG_DATA_HOME/<app folder>/ or
    // ~/.local/share/<app folder>/. The folder is created when missing.
    void setWritablePath(const std::string& dir);
    std::string writablePath();

    // A resource name that stays inside the assets root.
    static bool isSafeName(const std::string& name);
    // Whole-file read of a full path.
    static std::optional<std::vector<std::uint8_t>> readFile(const std::string& fullPath);
    // mkdir -p; true when the folder exists afterwards.
    static bool createDirectories(const std::string& dir);

private:
    FileUtils() = default;

    mutable std::mutex mutex_;
    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::unordered_map<std::string, std::string> lookupCache_;
    std::string appFolder_ = "game";
    std::string writablePath_;  // empty until first asked for or set
    bool writableIsDefault_ = false;
};

}  // namespace engine
