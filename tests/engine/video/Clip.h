#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A scratch folder with a generated clip: 64 × 48 at 24 frames a second,
// 6 white frames then 6 red ones (0.5 s), H.264 with reordered frames, so the
// decoder holds the last ones back until it is flushed.
class ClipDir {
public:
    static constexpr int kFrames = 12;
    static constexpr double kFps = 24.0;

    ClipDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vovava-video-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ClipDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    static bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

    // Empty when ffmpeg failed.
    std::string makeClip() const {
        std::string out = file("clip.mp4");
        std::string cmd =
            "ffmpeg -loglevel error -y -filter_complex "
            "\"color=white:s=64x48:r=24:d=0.25[a];color=red:s=64x48:r=24:d=0.25[b];"
            "[a][b]concat=n=2:v=1:a=0,format=yuv420p\" -frames:v 12 -c:v libx264 -bf 2 '" + out + "'";
        return std::system(cmd.c_str()) == 0 ? out : std::string();
    }

private:
    std::string path_;
};
