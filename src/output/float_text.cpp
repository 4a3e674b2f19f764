#include "output/float_text.h"

#include <charconv>
#include <cmath>

namespace esslc {

namespace {

// The longest fixed text of a float: sign, 39 digits of FLT_MAX, ".0".
constexpr std::size_t kFloatTextCapacity = 64;

// Number conversion goes through to_chars, which never consults the locale;
// printf would write "0,5" under a comma-decimal locale.
std::string formatted(double value, std::chars_format format, int precision) {
  char buffer[kFloatTextCapacity];
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string floatText(float value) {
  // The desktop language has no literal for infinity or NaN (a formatter's
  // "inf" reads as an undeclared name); its compilers fold these divisions
  // by zero to the same values.
  if (std::isnan(value)) return "(0.0 / 0.0)";
  if (std::isinf(value)) return value > 0.0f ? "(1.0 / 0.0)" : "(-1.0 / 0.0)";
  float integral = 0.0f;
  if (std::modf(value, &integral) == 0.0f) return formatted(value, std::chars_format::fixed, 1);
  return formatted(value, std::chars_format::general, 8);
}

}  // namespace esslc
