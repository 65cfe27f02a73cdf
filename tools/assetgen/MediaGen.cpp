// The intro video (the maker's name fading in on white) and the game's font.
#include "Generator.h"
#include "Process.h"
#include "ResourceNames.h"

#include <stdexcept>

namespace assetgen {
namespace {

namespace rn = resource_names;

// Characters that mean something inside an ffmpeg filter argument.
std::string filterEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == ':' || ch == '\\' || ch == '\'' || ch == ',' || ch == '[' || ch == ']' || ch == ';') out += '\\';
        out += ch;
    }
    return out;
}

void introVideo(const Context& ctx) {
    auto out = ctx.out.temp(rn::introVideo());
    const std::string font = filterEscape(ctx.fontFile.string());
    // A short sting: the name fades in over 0.4 s and then holds a full second.
    const std::string fade = "if(lt(t\\,0.1)\\,0\\,if(lt(t\\,0.5)\\,(t-0.1)/0.4\\,1))";
    const std::string name = "drawtext=fontfile=" + font +
                             ":text=Dovuzor:fontcolor=0x2E7DD1:fontsize=190:x=(w-text_w)/2:y=(h-text_h)/2-70:alpha=" + fade;
    const std::string games = "drawtext=fontfile=" + font +
                              ":text=GAMES:fontcolor=0xF7A440:fontsize=90:x=(w-text_w)/2:y=(h-text_h)/2+110:alpha=" + fade;
    runTool({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
             "color=c=white:s=1280x720:r=30:d=1.5", "-vf", name + "," + games, "-c:v", "libx264", "-preset", "medium",
             "-threads", "1", "-pix_fmt", "yuv420p", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata",
             "-1", "-movflags", "+faststart", out.string()});
    ctx.out.copyToBoth(out, rn::introVideo());
}

}  // namespace

void addMediaJobs(JobList& jobs, const Context& ctx) {
    jobs.add("intro video", 4, [&ctx] { introVideo(ctx); });
    jobs.add("font", 0.1, [&ctx] {
        if (!std::filesystem::exists(ctx.fontFile)) throw std::runtime_error("font not found: " + ctx.fontFile.string());
        ctx.out.copyToBoth(ctx.fontFile, rn::handFont());
    });
}

}  // namespace assetgen
