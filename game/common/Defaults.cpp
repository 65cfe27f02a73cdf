/*
 * Turns integers into decimal text and rounds sizes up to a power of two.
 */
#include "common/Defaults.h"

#include <cstdio>

unsigned Defaults::nextPowerOfTwo(float v) {
    // Doubles from 1, so 5 gives 8 and 8 stays 8.
    unsigned p = 1;
    while (static_cast<float>(p) < v && p < (1u << 30)) p <<= 1;
    return p;
}

std::string Defaults::convert_to_string(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return buffer;
}
