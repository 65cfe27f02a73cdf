// What a GL texture costs the process beside its pixels, by size, on the
// offscreen OpenGL renderer (with software GL the "GPU" memory is the
// process's own): about 38 MiB of pictures as textures of one size, uploaded
// and drawn once, and the resident memory they added. Small textures cost
// far more than their pixels, which is what sets the size of a picture's tiles.
// `bench_gl_texture_memory` measures each size in a process of its own (what
// one size frees, the next would reuse); `bench_gl_texture_memory SIDE` one size.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ResidentMemory.h"
#include "engine/platform/SdlRenderer.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (argc < 2) {
        std::printf("%8s %8s %12s %12s %8s\n", "side_px", "count", "pixels_MiB", "resident_MiB", "ratio");
        std::fflush(stdout);
        char self[4096] = {};
        if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
        for (int side : {64, 128, 130, 256, 258, 512, 1024}) {
            const std::string one = std::string("'") + self + "' " + std::to_string(side);
            if (std::system(one.c_str()) != 0) return 1;
        }
        return 0;
    }
    {
        const int side = std::atoi(argv[1]);
        if (side <= 0) return 1;
        std::unique_ptr<engine::SdlRenderer> gl = engine::SdlRenderer::createOffscreen(64, 64);
        if (!gl) return 1;
        SDL_Renderer* r = gl->sdlRenderer();
        const std::size_t bytes = static_cast<std::size_t>(side) * side * 4;
        const int count = static_cast<int>((38u << 20) / bytes);
        std::vector<unsigned char> pixels(bytes, 200);
        SDL_RenderClear(r);
        gl->finish();
        const double before = residentMiB();
        std::vector<SDL_Texture*> textures;
        for (int i = 0; i < count; ++i) {
            SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
            if (!t) break;
            SDL_UpdateTexture(t, nullptr, pixels.data(), side * 4);
            const SDL_Rect to{0, 0, 8, 8};
            SDL_RenderCopy(r, t, nullptr, &to);
            textures.push_back(t);
        }
        gl->finish();
        const double added = residentMiB() - before;
        const double raw = static_cast<double>(bytes) * static_cast<double>(textures.size()) / (1 << 20);
        std::printf("%8d %8zu %12.1f %12.1f %8.2f\n", side, textures.size(), raw, added, raw > 0 ? added / raw : 0);
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    }
    return 0;
}
