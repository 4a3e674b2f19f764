/*
 * Measures and converts numeric literals. matchNumber runs the float rule and the whole-number
 * rules from the same position and keeps the longer match, which gives the kind and the number of
 * characters to consume. integerLiteralValue and narrowToFloat produce the stored values. No state
 * is shared, so the calls need no order.
 */
#include "frontend/literal_conversion.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace esslc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The bound is tested before the character is read, so text[room] is never touched and a start at
// or past room counts 0.
std::size_t countWhile(const char* text, std::size_t from, std::size_t room, bool (*accept)(char)) {
  std::size_t at = from;
  while (at < room && accept(text[at])) ++at;
  return at - from;
}

// "e" or "E", an optional sign, one or more digits: its length, or 0.
std::size_t exponentLength(const char* text, std::size_t from, std::size_t room) {
  if (from >= room || (text[from] != 'e' && text[from] != 'E')) return 0;
  std::size_t at = from + 1;
  if (at < room && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = countWhile(text, at, room, isDigit);
  // Without digits the "e" is not part of the number: "1e+" gives 0 here, and matchNumber settles
  // for the integer "1".
  return digits == 0 ? 0 : at + digits - from;
}

// The longest float literal at the start of text, or 0.
std::size_t floatLength(const char* text, std::size_t room) {
  std::size_t digits = countWhile(text, 0, room, isDigit);
  if (digits == 0) {
    // ".", digits, optional exponent.
    if (room < 2 || text[0] != '.') return 0;
    std::size_t fraction = countWhile(text, 1, room, isDigit);
    if (fraction == 0) return 0;
    return 1 + fraction + exponentLength(text, 1 + fraction, room);
  }
  // Digits after the point are optional here: "1." matches 2 characters and "1.e5" matches 4.
  if (digits < room && text[digits] == '.') {
    std::size_t fraction = countWhile(text, digits + 1, room, isDigit);
    std::size_t end = digits + 1 + fraction;
    return end + exponentLength(text, end, room);
  }
  std::size_t exponent = exponentLength(text, digits, room);
  return exponent == 0 ? 0 : digits + exponent;
}

}  // namespace

NumberMatch matchNumber(const char* text, std::size_t room) {
  std::size_t floating = floatLength(text, room);
  std::size_t integer = 0;
  NumberKind integerKind = NumberKind::Integer;
  if (text[0] == '0') {
    std::size_t hex = 0;
    // "0x" without a hex digit leaves hex at 0, so only the "0" is matched, with length 1.
    if (room > 2 && (text[1] == 'x' || text[1] == 'X')) hex = countWhile(text, 2, room, isHexDigit);
    std::size_t octal = countWhile(text, 1, room, isOctalDigit);
    std::size_t decimal = countWhile(text, 1, room, isDigit);
    if (hex > 0) {
      integer = 2 + hex;
    } else if (decimal > octal) {
      // "0" followed by digits that include an 8 or a 9.
      integer = 1 + decimal;
      integerKind = NumberKind::InvalidOctal;
    } else {
      integer = 1 + octal;
    }
  } else if (isDigit(text[0])) {
    integer = countWhile(text, 0, room, isDigit);
  }
  // A float wins only by being longer: "089" is an InvalidOctal of length 3, but "089.5" is a
  // Float of length 5.
  if (floating > integer) return {NumberKind::Float, floating};
  return {integerKind, integer};
}

int32_t integerLiteralValue(std::string_view text) {
  constexpr uint64_t kMaximum = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  std::size_t at = 0;
  uint64_t base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    at = 2;
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    at = 1;
  }
  uint64_t value = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    // Setting bit 0x20 folds upper case to lower, so 'F' and 'f' both give 15.
    uint64_t digit = isDigit(c) ? static_cast<uint64_t>(c - '0')
                                : static_cast<uint64_t>((c | 0x20) - 'a' + 10);
    value = value * base + digit;
    // Testing after each digit keeps value within 31 bits before the next multiplication, so the
    // 64-bit arithmetic cannot wrap however long the text is. "0xFFFFFFFF" passes the limit at its
    // eighth digit and gives 2147483647.
    if (value > kMaximum) return static_cast<int32_t>(kMaximum);
  }
  return static_cast<int32_t>(value);
}

float narrowToFloat(double value) {
  // NaN compares false with both limits and would fall through to the cast, so it is answered
  // first.
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  // Half an ulp above the largest float: from there on, rounding to nearest
  // gives an infinity (the tie goes to the even neighbour, which is infinity).
  const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
  if (value >= limit) return std::numeric_limits<float>::infinity();
  if (value <= -limit) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace esslc
