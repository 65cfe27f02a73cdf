#pragma once

#include <cstdlib>
#include <string>

// Whether a command-line tool is on the PATH (the clip and sound makers are
// optional; tests that need them skip without them).
inline bool haveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}
inline bool haveFfmpeg() { return haveTool("ffmpeg"); }

// A 64 x 48 clip of one colour lasting `seconds` at 24 frames a second,
// H.264 in yuv420p, written to `path`. False when ffmpeg failed.
inline bool makeColourClip(const std::string& path, double seconds, const std::string& colour = "white") {
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=" + colour +
                            ":s=64x48:r=24:d=" + std::to_string(seconds) + " -c:v libx264 -pix_fmt yuv420p '" +
                            path + "'";
    return std::system(cmd.c_str()) == 0;
}
