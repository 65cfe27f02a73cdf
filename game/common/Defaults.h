#pragma once

#include <string>

// Small helpers shared by the whole game.
class Defaults {
public:
    // Decimal text of n ("44", "0", "-3"): every progress key and numbered file name is built with it.
    static std::string convert_to_string(int n);
    // The smallest power of two not below v (1 for v <= 1), at most 2^30.
    static unsigned nextPowerOfTwo(float v);
};
