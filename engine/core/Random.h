#pragma once

#include <cstdint>

namespace engine {

// The one random generator of the run. Seeded once (a setting); the same seed
// gives the same game, on every platform: the distributions are our own, not
// the standard library's, whose output differs between implementations.
class Random {
public:
    static Random& shared();

    void seed(std::uint64_t seed);
    std::uint64_t seedValue() const { return seed_; }
    // A raw 32-bit number.
    std::uint32_t raw();
    // Uniform whole number in [low, high], both bounds included; low > high swaps them.
    int uniformInt(int low, int high);
    // Uniform real in [low, high).
    float uniformReal(float low, float high);

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_[4] = {};
    std::uint64_t next();
};

inline int randomInt(int low, int high) { return Random::shared().uniformInt(low, high); }
inline float randomReal(float low, float high) { return Random::shared().uniformReal(low, high); }
inline std::uint32_t randomRaw() { return Random::shared().raw(); }

}  // namespace engine
