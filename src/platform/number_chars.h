// Numbers to text and back without the process locale: "0.5" must never come
// out as "0,5". std::to_chars and std::from_chars do this where the standard
// library has them for floating point; libraries without them (the libc++ of
// the WebAssembly build) get the C functions, whose output is corrected for a
// comma decimal point.
#pragma once

#include <string>

namespace esslc {

enum class FloatForm { Fixed, General };

// As printf's "%.*f" (Fixed) or "%.*g" (General) writes it in the "C" locale.
std::string doubleChars(double value, FloatForm form, int precision);

// The text [begin, end) as a double, rounded to nearest; false when it is out
// of range, too large or too small.
bool charsToDouble(const char* begin, const char* end, double* value);

}  // namespace esslc
