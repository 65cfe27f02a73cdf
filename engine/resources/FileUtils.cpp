/*
 * Turns resource names into full paths, reads files and settles where saves go. A lookup passes
 * isSafeName, then the remembered hits, then the search paths and the root on disk. One mutex
 * guards the root, the paths, the cache and the writable folder, and it is not recursive: a method
 * that needs another locking method, as setWritablePath needs appFolder, calls it while not
 * holding the lock. File checks and folder creation also run outside it.
 */
#include "engine/resources/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts; a folder of that name does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One spelling per file ("a/./b" and "a/b" are the same texture).
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return std::filesystem::path(name).lexically_normal().string();
    // An absolute name would replace dir here, so names and search paths must have passed
    // isSafeName first.
    return (std::filesystem::path(dir) / name).lexically_normal().string();
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// With HOME=/home/u and no absolute XDG_DATA_HOME, the folder "game" gives
// /home/u/.local/share/game/. With neither variable usable, the folder sits under the working
// directory.
std::string defaultWritablePath(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withTrailingSlash(xdg) + folder + "/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withTrailingSlash(home) + ".local/share/" + folder + "/";
    return "./" + folder + "/";
}

// A folder name of one part: no separator, not "." or "..".
bool isPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetsRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = dir.empty() ? "." : dir;
    lookupCache_.clear();
}

std::string FileUtils::assetsRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths) {
        // A search path is a folder under the root, held to the same rule as names.
        if (p.empty() || isSafeName(p)) {
            // An empty entry means the root itself, which lets it be searched ahead of other
            // folders.
            searchPaths_.push_back(p);
        } else {
            logLine("resources", "search path refused: " + p);
        }
    }
    lookupCache_.clear();
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

bool FileUtils::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // Paths reach the system through c_str(), which would end at a NUL, so the name checked and
    // the file opened would differ.
    if (name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // Compares whole parts: "a/../b" is refused at its second part, while "a..b" is a single part
    // and passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathFor(const std::string& name) {
    if (!isSafeName(name)) return {};
    std::string root;
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto hit = lookupCache_.find(name);
        if (hit != lookupCache_.end()) return hit->second;
        root = root_;
        paths = searchPaths_;
    }
    std::string found;
    for (const auto& p : paths) {
        std::string candidate = joinPath(joinPath(root, p), name);
        if (isRegularFile(candidate)) {
            found = std::move(candidate);
            break;
        }
    }
    if (found.empty()) {
        std::string candidate = joinPath(root, name);
        if (isRegularFile(candidate)) found = std::move(candidate);
    }
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only hits are remembered: a miss is re-checked, cheaply, next time.
        if (root == root_ && paths == searchPaths_) lookupCache_[name] = found;
    }
    return found;
}

bool FileUtils::isFile(const std::string& name) { return !fullPathFor(name).empty(); }

std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(const std::string& name) {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readFile(const std::string& fullPath) {
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // A read error discards what came so far, so the caller does not get a cut-off file; an empty
    // file gives an empty vector, not nullopt.
    if (failed) return std::nullopt;
    return bytes;
}

void FileUtils::purgeLookupCache() {
    std::lock_guard<std::mutex> lock(mutex_);
    lookupCache_.clear();
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    std::size_t pos = 0;
    // Searching from pos + 1 skips a leading slash: "/a/b" makes "/a", then "/a/b" once find
    // returns npos and substr takes the whole string.
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty()) continue;
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back for a plain file of that name, so the result is checked to be a
    // folder.
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FileUtils::setAppFolderName(const std::string& name) {
    if (!isPlainFolderName(name)) {
        logLine("resources", "not a folder name, kept '" + appFolder() + "': " + name);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (name == appFolder_) return;
    appFolder_ = name;
    // A default worked out under the old name would put the saves in the wrong folder.
    if (writableIsDefault_) writablePath_.clear();
}

std::string FileUtils::appFolder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return appFolder_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    const bool isDefault = dir.empty();
    std::string path = withTrailingSlash(isDefault ? defaultWritablePath(appFolder()) : dir);
    if (!createDirectories(path)) logLine("resources", "cannot create writable folder " + path);
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept even when the folder could not be created, so writablePath() does not try again on
    // every call.
    writablePath_ = path;
    writableIsDefault_ = isDefault;
}

std::string FileUtils::writablePath() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!writablePath_.empty()) return writablePath_;
    }
    setWritablePath("");
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

}  // namespace engine
