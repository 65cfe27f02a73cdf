// assetgen: writes the game's whole resource tree (pictures, sounds, video, font) into
// <out>/ipadhd and <out>/ipad, the desktop icons into <out>/icons, plus manifest.txt and
// contact-sheet.png.
//
//   assetgen --out DIR --emoji DIR --font FILE [--animals DIR] [--jobs N] [--force] [--verbose]
//
// --animals names the folder of our own animal drawings (<id>-<slug>.svg), used instead of the emoji.
//
// A stamp of the generator and its inputs makes a second run with nothing changed a no-op.
#include "Generator.h"
#include "ResourceNames.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Goes to stderr and only prints; the caller picks the exit code, which is 2 for bad arguments as
// against 1 for a failed run.
void usage() {
    std::fprintf(stderr, "usage: assetgen --out DIR --emoji DIR --font FILE [--animals DIR] [--jobs N] [--force] [--verbose]\n");
}

// FNV-1a step: xor a byte in, then multiply, wrapping modulo 2^64. Passing the previous result as
// h chains several inputs into one hash, so the order of calls matters. The bytes are read as
// unsigned char because a negative char would be sign-extended and flip the upper bits of h too.
unsigned long long fnv(unsigned long long h, const std::string& bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Binary mode keeps the bytes exact for hashing. A file that can't be opened throws, which main
// turns into exit code 1.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The generator binary, the emoji package's version file, the font and our drawings decide the output.
std::string inputStamp(const fs::path& emojiDir, const fs::path& font, const AnimalDrawings& drawings) {
    unsigned long long h = 1469598103934665603ull;
    // On Linux this path is the running executable, so a rebuilt generator with different bytes
    // invalidates the old output.
    h = fnv(h, readFile("/proc/self/exe"));
    fs::path pkg = emojiDir / "package.json";
    // Without a package.json the folder's path is hashed in its place.
    h = fnv(h, fs::exists(pkg) ? readFile(pkg) : emojiDir.string());
    h = fnv(h, readFile(font));
    // The name is hashed as well as the content, so renaming a drawing changes the stamp even when
    // its bytes stay the same. The folder is left out of it.
    for (const fs::path& f : drawings.files()) h = fnv(fnv(h, f.filename().string()), readFile(f));
    char buf[32];
    // Zero-padded to 16 hex digits, so the stamp has a fixed width and fits the buffer with its
    // terminator.
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

// Guards against a matching stamp over a tree from which files were deleted. It tests existence,
// not content, and stops at the first gap.
bool treeComplete(const fs::path& out) {
    for (const auto& name : resource_names::requiredNames())
        if (!fs::exists(out / "ipadhd" / name) || !fs::exists(out / "ipad" / name)) return false;
    for (int size : resource_names::iconSizes())
        if (!fs::exists(out / resource_names::iconPicture(size))) return false;
    return fs::exists(out / "manifest.txt");
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, emoji, font, animals;
    unsigned threads = std::thread::hardware_concurrency();
    bool force = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the option's argument and moves i onto it, so the loop's own ++i lands on the next
        // option. With "--out build --force", i goes from 1 to 2 here and then to 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--emoji") emoji = value();
        else if (a == "--font") font = value();
        else if (a == "--animals") animals = value();
        else if (a == "--jobs") threads = unsigned(std::stoul(value()));
        else if (a == "--force") force = true;
        else if (a == "--verbose") verbose = true;
        else {
            usage();
            return 2;
        }
    }
    // --animals is not checked because it is optional.
    if (out.empty() || emoji.empty() || font.empty()) {
        usage();
        return 2;
    }
    try {
        if (!fs::is_directory(emoji)) throw std::runtime_error("emoji folder not found: " + emoji.string());
        const auto started = std::chrono::steady_clock::now();
        AnimalDrawings drawings(animals, resource_names::animalCount);
        const std::string stamp = inputStamp(emoji, font, drawings);
        const fs::path stampFile = out / ".stamp";
        // The existence test must come before readFile, which throws on a missing file, as on a
        // first run.
        if (!force && fs::exists(stampFile) && readFile(stampFile) == stamp && treeComplete(out)) {
            std::printf("assetgen: resources up to date in %s\n", out.c_str());
            return 0;
        }
        // Start clean so no file of an older generator stays behind.
        fs::remove(stampFile);
        // The stamp is already gone by now, so a run that breaks off from here on can't pass for
        // up to date next time.
        fs::remove_all(out / "ipadhd");
        fs::remove_all(out / "ipad");
        fs::remove_all(out / "icons");
        fs::remove_all(out / ".work");
        fs::create_directories(out);

        // The drawings are moved into the context, so the stamp has to be computed before this.
        Context ctx{Output(out), EmojiSet(emoji), font, std::move(drawings)};
        JobList jobs;
        addAnimalJobs(jobs, ctx);
        addMapJobs(jobs, ctx);
        addSceneJobs(jobs, ctx);
        addUiJobs(jobs, ctx);
        addEffectJobs(jobs, ctx);
        addSoundJobs(jobs, ctx);
        addMediaJobs(jobs, ctx);
        addIconJobs(jobs, ctx);
        std::printf("assetgen: %zu jobs on %u threads\n", jobs.jobs().size(), threads);
        std::fflush(stdout);
        // Returning here leaves no stamp, so the next run starts over.
        if (int failed = runJobs(jobs.jobs(), threads, verbose)) {
            std::fprintf(stderr, "assetgen: %d jobs failed\n", failed);
            return 1;
        }

        std::ofstream manifest(out / "manifest.txt");
        // Counts missing files, not names: a name absent from both folders adds 2. All gaps are
        // reported before the run fails.
        int missing = 0;
        for (const auto& name : resource_names::requiredNames()) {
            manifest << name << '\n';
            for (const char* folder : {"ipadhd", "ipad"})
                if (!fs::exists(out / folder / name)) {
                    std::fprintf(stderr, "assetgen: not generated: %s/%s\n", folder, name.c_str());
                    ++missing;
                }
        }
        manifest.close();
        for (int size : resource_names::iconSizes())
            if (!fs::exists(out / resource_names::iconPicture(size))) {
                std::fprintf(stderr, "assetgen: not generated: %s\n", resource_names::iconPicture(size).c_str());
                ++missing;
            }
        if (missing) return 1;
        writeContactSheet(ctx);
        fs::remove_all(out / ".work");
        // Written last, once every required file is known to exist, because its presence marks a
        // finished run.
        std::ofstream(stampFile) << stamp;
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("assetgen: %zu resources in %s (%.1f s)\n", resource_names::requiredNames().size(), out.c_str(), secs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
