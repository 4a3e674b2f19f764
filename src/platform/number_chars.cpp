#include "platform/number_chars.h"

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace esslc {

std::string doubleChars(double value, FloatForm form, int precision) {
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
