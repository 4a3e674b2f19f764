#include "output/float_text.h"

#include <cmath>

#include "platform/number_chars.h"

namespace esslc {

// doubleChars never consults the locale: printf would write "0,5" under a
// comma-decimal locale.
std::string floatText(float value) {
  // The desktop language has no literal for infinity or NaN (a formatter's
  // "inf" reads as an undeclared name); its compilers fold these divisions
  // by zero to the same values.
  if (std::isnan(value)) return "(0.0 / 0.0)";
  if (std::isinf(value)) return value > 0.0f ? "(1.0 / 0.0)" : "(-1.0 / 0.0)";
  float integral = 0.0f;
  if (std::modf(value, &integral) == 0.0f) return doubleChars(value, FloatForm::Fixed, 1);
  // Eight significant digits name most floats exactly; about one in a hundred
  // needs nine, without which the desktop compiler reads the neighbouring
  // float, and a hash such as fract(sin(x) * 43758.5453) turns that last bit
  // into a different picture.
  std::string text = doubleChars(value, FloatForm::General, 8);
  double readBack = 0.0;
  if (charsToDouble(text.data(), text.data() + text.size(), &readBack) && static_cast<float>(readBack) == value) {
    return text;
  }
  return doubleChars(value, FloatForm::General, 9);
}

}  // namespace esslc
