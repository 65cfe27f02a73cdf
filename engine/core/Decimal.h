#pragma once

#include <string>
#include <string_view>

namespace engine {

// Decimal numbers as files and scripts write them, the same in every locale
// and on every standard library (the browser build's has no floating-point
// from_chars or to_chars).

// The whole of `text` as a plain decimal ("-1.5", "2e3", or "nan", "inf"):
// no sign '+', no hex, nothing before or after. False leaves `out` untouched.
bool parseDecimal(std::string_view text, double& out);

// The fewest digits that read back to the same value.
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

}  // namespace engine
