/*
 * Gives tests a scratch folder of their own and a way to ask the shell whether a tool is
 * installed.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A scratch folder removed with the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vovava-audio-XXXXXX").string();
        // mkdtemp writes the final name into pattern itself; on failure path_ stays empty and the
        // destructor removes nothing.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline bool haveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}
