/*
 * Converts a loosely typed value to the kind its reader asks for. Each scalar reader switches on
 * type(), which is the variant's index, so the enum and the variant's alternatives must keep the
 * same order. Whole numbers pass through one of two saturating helpers, while asFloat builds on
 * asDouble and narrows its result. Containers are handed out by reference, not converted from
 * scalars.
 */
#include "engine/core/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// The const readers return references to these two, so they have to outlive the call; a local
// empty container would dangle.
const Value::Vector kEmptyVector;
const Value::Map kEmptyMap;

// Outside int's range a plain cast is undefined: a stored 5e9 or NaN must
// still read as some int, so it saturates (NaN reads as 0).
int saturatedInt(double v) {
    // Tested first: NaN fails both comparisons below and would reach the cast.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The leading whole number of a text, saturated like saturatedInt.
int intOfText(const std::string& s) {
    // Stops at the first character that is no digit: "12abc" gives 12, "3.9" gives 3 and "abc"
    // gives 0.
    const long long n = std::strtoll(s.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

std::string formatReal(double v) {
    char buffer[64];
    // Seventeen significant digits bring a finite double back unchanged when read again, at the
    // price of long texts: 0.1 becomes 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
}  // namespace

bool Value::asBool() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_);
    case Type::Int: return std::get<int>(data_) != 0;
    case Type::Float: return std::get<float>(data_) != 0.0f;
    case Type::Double: return std::get<double>(data_) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(data_);
        // Case matters, and other texts count by their leading whole number: "2" is true, "TRUE"
        // and "0.5" are false.
        return s == "true" || s == "yes" || (!s.empty() && intOfText(s) != 0);
    }
    default: return false;
    }
}

int Value::asInt() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
    case Type::Int: return std::get<int>(data_);
    case Type::Float: return saturatedInt(std::get<float>(data_));
    case Type::Double: return saturatedInt(std::get<double>(data_));
    case Type::String: return intOfText(std::get<std::string>(data_));
    default: return 0;
    }
}

float Value::asFloat() const {
    const double d = asDouble();
    // A finite double past float's range has no float: it reads as infinity.
    constexpr double kMax = std::numeric_limits<float>::max();
    // NaN fails this test and the next, so it stays NaN.
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

double Value::asDouble() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Int: return std::get<int>(data_);
    case Type::Float: return std::get<float>(data_);
    case Type::Double: return std::get<double>(data_);
    case Type::String: return std::atof(std::get<std::string>(data_).c_str());
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int>(data_));
    case Type::Float: return formatReal(std::get<float>(data_));
    case Type::Double: return formatReal(std::get<double>(data_));
    case Type::String: return std::get<std::string>(data_);
    default: return {};
    }
}

const Value::Vector& Value::asVector() const {
    return type() == Type::Vector ? std::get<Vector>(data_) : kEmptyVector;
}

const Value::Map& Value::asMap() const {
    return type() == Type::Map ? std::get<Map>(data_) : kEmptyMap;
}

Value::Vector& Value::asVector() {
    // Whatever else was held is dropped, so even a lookup through a non-const value changes it; a
    // vector already there keeps its elements.
    if (type() != Type::Vector) data_ = Vector{};
    return std::get<Vector>(data_);
}

Value::Map& Value::asMap() {
    if (type() != Type::Map) data_ = Map{};
    return std::get<Map>(data_);
}

}  // namespace engine
