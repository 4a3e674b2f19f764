#include "output/float_text.h"

#include <cmath>
#include <cstring>

#include "platform/number_chars.h"

namespace esslc {

namespace {

std::size_t copyText(const std::string& text, char (&buffer)[kFloatTextCapacity]) {
  const std::size_t size = text.size() < kFloatTextCapacity ? text.size() : kFloatTextCapacity;
  std::memcpy(buffer, text.data(), size);
  return size;
}

std::size_t copyText(const char* text, char (&buffer)[kFloatTextCapacity]) {
  const std::size_t size = std::strlen(text);
  std::memcpy(buffer, text, size);
  return size;
}

}  // namespace

// doubleChars never consults the locale: printf would write "0,5" under a
// comma-decimal locale.
std::size_t floatChars(float value, char (&buffer)[kFloatTextCapacity]) {
  // The desktop language has no literal for infinity or NaN (a formatter's
  // "inf" reads as an undeclared name); its compilers fold these divisions
  // by zero to the same values.
  if (std::isnan(value)) return copyText("(0.0 / 0.0)", buffer);
  if (std::isinf(value)) return copyText(value > 0.0f ? "(1.0 / 0.0)" : "(-1.0 / 0.0)", buffer);
  float integral = 0.0f;
  if (std::modf(value, &integral) == 0.0f) return copyText(doubleChars(value, FloatForm::Fixed, 1), buffer);
  // Eight significant digits name most floats exactly; about one in a hundred
  // needs nine, without which the desktop compiler reads the neighbouring
  // float, and a hash such as fract(sin(x) * 43758.5453) turns that last bit
  // into a different picture.
  std::string text = doubleChars(value, FloatForm::General, 8);
  double readBack = 0.0;
  if (charsToDouble(text.data(), text.data() + text.size(), &readBack) && static_cast<float>(readBack) == value) {
    return copyText(text, buffer);
  }
  return copyText(doubleChars(value, FloatForm::General, 9), buffer);
}

std::string floatText(float value) {
  char buffer[kFloatTextCapacity];
  return std::string(buffer, floatChars(value, buffer));
}

std::string_view FloatTexts::text(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t index = (bits * 2654435761u) >> 26;
  Entry& entry = entries_[index];
  if ((kept_ >> index & 1) && entry.bits == bits) return std::string_view(entry.text, entry.size);
  const std::size_t size = floatChars(value, scratch_);
  float integral = 0.0f;
  if (size <= kKeptLength && std::isfinite(value) && std::modf(value, &integral) != 0.0f) {
    entry.bits = bits;
    entry.size = static_cast<uint8_t>(size);
    std::memcpy(entry.text, scratch_, size);
    kept_ |= uint64_t{1} << index;
  }
  return std::string_view(scratch_, size);
}

}  // namespace esslc
