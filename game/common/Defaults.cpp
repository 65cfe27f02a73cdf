#include "common/Defaults.h"

#include <cstdio>

std::string Defaults::convert_to_string(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return buffer;
}
