// Recognising and converting numeric literals: which of the number rules
// matches longest at a position, the value of an integer literal (saturating
// at the int32 maximum), and the narrowing of a double to the nearest float
// without undefined behaviour for values beyond the float range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace esslc {

enum class NumberKind { Integer, Float, InvalidOctal };

struct NumberMatch {
  NumberKind kind;
  std::size_t length;
};

// text starts with a digit, or with "." and a digit; room is the number of
// characters available (the text need not be zero-terminated).
NumberMatch matchNumber(const char* text, std::size_t room);

// Hexadecimal after "0x"/"0X", octal after a leading "0", decimal otherwise.
// Values beyond the int32 range become 2147483647.
int32_t integerLiteralValue(std::string_view text);

// Round to the nearest float; beyond the float range the result is an
// infinity of the same sign, as IEEE rounding gives.
float narrowToFloat(double value);

}  // namespace esslc
