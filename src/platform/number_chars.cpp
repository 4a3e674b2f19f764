#include "platform/number_chars.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace esslc {

namespace {

// Whole values below this are exact in a uint64_t.
constexpr double kIntegerDigitsLimit = 9.0e18;

// "%.1f" of a whole value of magnitude below kIntegerDigitsLimit, from
// integer division: the translation and the dump write most constants so
// (0.0, 1.0, 2.0), and a general formatter costs ten times as much. Negative
// zero keeps its sign, as printf writes it.
std::string wholeNumberChars(double value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = end;
  *--first = '0';
  *--first = '.';
  uint64_t magnitude = static_cast<uint64_t>(std::fabs(value));
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (std::signbit(value)) *--first = '-';
  return std::string(first, end);
}

}  // namespace

std::string doubleChars(double value, FloatForm form, int precision) {
  if (form == FloatForm::Fixed && precision == 1 && std::fabs(value) < kIntegerDigitsLimit &&
      std::trunc(value) == value)
    return wholeNumberChars(value);
  // Big enough for the fixed form of the largest float (39 digits) and more.
  char buffer[400];
#if defined(__cpp_lib_to_chars)
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value,
                    form == FloatForm::Fixed ? std::chars_format::fixed : std::chars_format::general, precision);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
#else
  const int length = std::snprintf(buffer, sizeof buffer, form == FloatForm::Fixed ? "%.*f" : "%.*g", precision, value);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::string();
  std::string text(buffer, static_cast<std::size_t>(length));
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
#endif
}

bool charsToDouble(const char* begin, const char* end, double* value) {
#if defined(__cpp_lib_to_chars)
  const std::from_chars_result result = std::from_chars(begin, end, *value);
  return result.ec != std::errc::result_out_of_range;
#else
  const std::string text(begin, end);
  errno = 0;
  *value = std::strtod(text.c_str(), nullptr);
  return errno != ERANGE;
#endif
}

}  // namespace esslc
