#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TestClips.h"

// A scratch folder with a generated clip: 64 × 48 at 24 frames a second,
// 6 white frames then 6 red ones (0.5 s), H.264 with reordered frames, so the
// decoder holds the last ones back until it is flushed.
class ClipDir : public TempDir {
public:
    static constexpr int kFrames = 12;
    static constexpr double kFps = 24.0;

    ClipDir() : TempDir("vovava-video-") {}

    // Empty when ffmpeg failed.
    std::string makeClip() const {
        std::string out = file("clip.mp4");
        std::string cmd =
            "ffmpeg -loglevel error -y -filter_complex "
            "\"color=white:s=64x48:r=24:d=0.25[a];color=red:s=64x48:r=24:d=0.25[b];"
            "[a][b]concat=n=2:v=1:a=0,format=yuv420p\" -frames:v 12 -c:v libx264 -bf 2 '" + out + "'";
        return std::system(cmd.c_str()) == 0 ? out : std::string();
    }
};
