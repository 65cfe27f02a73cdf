#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

// Sanitizer builds: the system's GL driver keeps allocations for the life of
// the process and is unloaded before the leak check, which then cannot name
// it. Keeping the driver loaded lets the suppressions below match it; our own
// code is still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\n"
           "leak:kms_swrast_dri\n"
           "leak:libEGL\n"
           "leak:libGL\n"
           "leak:libglapi\n"
           "leak:libcrypto\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n";
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
void pinGlDriver() {
    const char* libraries[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0",
                               "libGLX_mesa.so.0", "libEGL.so.1", "libGL.so.1"};
    for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
}
}  // namespace
#endif

// Every suite runs headless: no window, no sound device, no X server.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if defined(__SANITIZE_ADDRESS__)
    pinGlDriver();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
