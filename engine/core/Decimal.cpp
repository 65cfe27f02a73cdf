/*
 * Turns text into floating-point numbers and back, with the standard library's charconv functions
 * where it has them for floating point and with streams set to the classic locale where it does
 * not. The writer's fallback tests each try with the reader, so a change to what the reader
 * accepts can change what is written.
 */
#include "engine/core/Decimal.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

namespace engine {

bool parseDecimal(std::string_view text, double& out) {
    if (text.empty() || text.front() == '+') return false;
    // "nan", "inf" and "infinity" in any case, as a file may hold them (the
    // caller decides whether such a value is any use).
    const bool negative = text.front() == '-';
    std::string word(text.substr(negative ? 1 : 0));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "nan" || word == "inf" || word == "infinity") {
        const double v = word == "nan" ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
        out = negative ? -v : v;
        return true;
    }
    // Spaces and the x of hex stop here; the stream below would skip leading spaces.
    if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
#if defined(__cpp_lib_to_chars)
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5e" is read only up to the e and so refused, as is a value too large for a double.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
#else
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
#endif
    out = value;
    return true;
}

namespace {
template <class T>
std::string shortest(T value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // One digit more each time until the text reads back. The comparison is made in T, so 0.1f is
    // done at "0.1" and does not spell out its digits as a double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << static_cast<double>(value);
        double back = 0.0;
        if (parseDecimal(out.str(), back) && static_cast<T>(back) == value) return out.str();
    }
    // NaN equals nothing, itself included, so it fails every try and ends up here.
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    return buffer;
#endif
}
}  // namespace

std::string shortestDecimal(double value) { return shortest(value); }
std::string shortestDecimal(float value) { return shortest(value); }

}  // namespace engine
