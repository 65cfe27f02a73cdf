/*
 * A seeded generator and the draws made from it. Seeding spreads one number over the four state
 * words; each draw then advances that state once, or more often when uniformInt rejects a value,
 * so the order of calls decides what every later call gets.
 */
#include "engine/core/Random.h"

#include <utility>

namespace engine {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random& Random::shared() {
    // Seeded at once, because an all-zero state would yield nothing but zeros.
    static Random instance = [] { Random r; r.seed(0x5EED); return r; }();
    return instance;
}

void Random::seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : state_) s = splitMix(x);
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

std::uint32_t Random::raw() { return static_cast<std::uint32_t>(next() >> 32); }

int Random::uniformInt(int low, int high) {
    if (low > high) std::swap(low, high);
    // Widened to 64 bits, as the full int range holds 2^32 values.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // For a span of 6 the limit is 2^64 - 4, a multiple of 6, so only the four highest values are
    // drawn again.
    do { r = next(); } while (r >= limit);
    return static_cast<int>(low + static_cast<std::int64_t>(r % span));
}

float Random::uniformReal(float low, float high) {
    // 24 random bits give every float in [0, 1) the same spacing.
    const float unit = static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
    float v = low + (high - low) * unit;
    // Rounding can lift v to high itself, which must stay excluded.
    return v < high || high <= low ? v : low;
}

}  // namespace engine
