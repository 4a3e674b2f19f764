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
  float integral = 0.0f;
  if (std::modf(value, &integral) == 0.0f) return formatted(value, std::chars_format::fixed, 1);
  return formatted(value, std::chars_format::general, 8);
}

}  // namespace esslc
