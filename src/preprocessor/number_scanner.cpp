#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>

#include "platform/number_chars.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"
#include "preprocessor/string_input.h"

namespace esslc {

namespace {

// Accumulation stops before a step that could leave 32 bits.
constexpr uint32_t kHexAccumulationLimit = 0xFFFFFFFu;
constexpr uint32_t kOctalAccumulationLimit = 0x1FFFFFFFu;
constexpr int64_t kLargestInteger = 2147483647;

bool IsOctalDigit(int c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexDigitValue(int c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
bool StopsIntoFloat(int c) { return c == '.' || c == 'e' || c == 'E' || c == 'f' || c == 'h' || c == 'x'; }

// The text of a number being scanned; it keeps at most kMaxTokenText
// characters and reports the first one it has to drop.
class NumberText {
 public:
  NumberText(PreTokenValue* value, int length) : text_(value->text), length_(length) {}

  void append(int c) {
    if (length_ < kMaxTokenText) {
      text_[length_++] = static_cast<char>(c);
      return;
    }
    if (!overflowReported_) ReportError("BUFFER OVERFLOW");
    overflowReported_ = true;
  }
  int length() const { return length_; }
  void finish() { text_[length_] = '\0'; }

 private:
  char* text_;
  int length_;
  bool overflowReported_ = false;
};

locale_t ClassicLocale() {
  static locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

int ScanHexadecimal(StringInput* in, PreTokenValue* value, NumberText& text) {
  int ch = in->getch();
  if (!IsHexDigit(ch)) {
    // Reported before the character after "0x" goes back, like a broken
    // exponent: a newline there already counts.
    ReportError("HEX CONSTANT INVALID");
    in->ungetch(ch);
    text.finish();
    value->intValue = 0;
    return TOKEN_INT_CONST;
  }
  uint32_t accumulated = 0;
  bool overflowReported = false;
  for (; IsHexDigit(ch); ch = in->getch()) {
    if (accumulated <= kHexAccumulationLimit && text.length() < kMaxTokenText) {
      accumulated = accumulated * 16 + HexDigitValue(ch);
      text.append(ch);
    } else if (!overflowReported) {
      ReportError("HEX CONSTANT OVERFLOW");
      overflowReported = true;
    }
  }
  in->ungetch(ch);
  text.finish();
  value->intValue = static_cast<int32_t>(accumulated);
  return TOKEN_INT_CONST;
}

int ScanOctal(StringInput* in, PreTokenValue* value, NumberText& text, int ch) {
  uint32_t accumulated = 0;
  bool overflowReported = false;
  for (; IsOctalDigit(ch); ch = in->getch()) {
    if (accumulated <= kOctalAccumulationLimit && text.length() < kMaxTokenText) {
      accumulated = accumulated * 8 + (ch - '0');
      text.append(ch);
    } else if (!overflowReported) {
      ReportError("OCT CONSTANT OVERFLOW");
      overflowReported = true;
    }
  }
  if (StopsIntoFloat(ch)) return ScanFloat(in, value, ch, text.length());
  in->ungetch(ch);
  text.finish();
  value->intValue = static_cast<int32_t>(accumulated);
  return TOKEN_INT_CONST;
}

int ScanDecimal(StringInput* in, PreTokenValue* value, NumberText& text, int ch) {
  for (; IsDigit(ch); ch = in->getch()) text.append(ch);
  if (StopsIntoFloat(ch)) return ScanFloat(in, value, ch, text.length());
  in->ungetch(ch);
  text.finish();
  int64_t accumulated = 0;
  for (const char* p = value->text; *p; ++p) {
    int64_t next = accumulated * 10 + (*p - '0');
    if (next > kLargestInteger) {
      ReportError("INTEGER CONSTANT OVERFLOW");
      break;
    }
    accumulated = next;
  }
  if (accumulated == 0) std::strcpy(value->text, "0");
  value->intValue = static_cast<int32_t>(accumulated);
  return TOKEN_INT_CONST;
}

// Digits, an optional fraction and an optional exponent whose value is
// exact: at most 15 significant digits (below 2^53) scaled by a power of ten
// that a double holds exactly (up to 10^22). One multiplication or division
// of two exact doubles is correctly rounded, as the full conversion is, so
// the result is the same; false for any other text.
bool ExactDecimalValue(const char* text, double* result) {
  constexpr int kMaxDigits = 15;
  constexpr int kMaxPowerOfTen = 22;
  static constexpr double kPowersOfTen[kMaxPowerOfTen + 1] = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text;
  int64_t mantissa = 0;
  int digits = 0;  // significant ones, after leading zeros
  int scale = 0;   // digits after the point
  bool any = false;
  for (; IsDigit(*p); ++p) {
    any = true;
    if (mantissa == 0 && *p == '0') continue;
    if (++digits > kMaxDigits) return false;
    mantissa = mantissa * 10 + (*p - '0');
  }
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) {
      any = true;
      ++scale;
      if (mantissa == 0 && *p == '0') continue;
      if (++digits > kMaxDigits) return false;
      mantissa = mantissa * 10 + (*p - '0');
    }
  }
  if (!any) return false;
  int exponent = 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(*p)) return false;
    for (int count = 0; IsDigit(*p); ++p) {
      if (++count > 3) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (*p != '\0') return false;
  int power = exponent - scale;
  if (power < -kMaxPowerOfTen || power > kMaxPowerOfTen) return mantissa == 0 ? (*result = 0.0, true) : false;
  double value = static_cast<double>(mantissa);
  *result = power < 0 ? value / kPowersOfTen[-power] : value * kPowersOfTen[power];
  return true;
}

}  // namespace

double TextAsDouble(const char* text) {
  double exact = 0;
  if (ExactDecimalValue(text, &exact)) return exact;
  locale_t classic = ClassicLocale();
  if (classic) return strtod_l(text, nullptr, classic);
  // Without a "C" locale object the conversion is still locale independent.
  double result = 0;
  if (!charsToDouble(text, text + std::strlen(text), &result)) return HUGE_VAL;
  return result;
}

float NarrowToFloat(double value, bool* overflow) {
  // The midpoint between FLT_MAX and the next power of two: values at or
  // beyond it round to infinity.
  constexpr double kFloatOverflowThreshold = 0x1.ffffffp127;
  *overflow = false;
  if (std::isnan(value)) return static_cast<float>(value);
  if (std::fabs(value) >= kFloatOverflowThreshold) {
    *overflow = true;
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

int ScanNumberInPlace(StringInput* in, PreTokenValue* value) {
  // Short enough that neither an integer nor a float can overflow.
  constexpr std::size_t kLongestInPlace = 9;
  const char* rest = in->current();
  std::size_t room = in->room();
  std::size_t length = 0;
  while (length < room && length <= kLongestInPlace && IsDigit(rest[length])) ++length;
  bool isFloat = length < room && rest[length] == '.';
  if (isFloat) {
    for (++length; length < room && length <= kLongestInPlace && IsDigit(rest[length]);) ++length;
  }
  // The character after the number must lie in this string and end it there.
  if (length >= room || length > kLongestInPlace || rest[length] == '\0') return kRescan;
  char stop = rest[length];
  if (isFloat) {
    if (stop == 'e' || stop == 'E') return kRescan;
  } else {
    // Octal and hexadecimal texts, and what turns into a float, take the
    // full scan.
    if (StopsIntoFloat(stop) || (rest[0] == '0' && (length > 1 || stop == 'X'))) return kRescan;
  }
  std::memcpy(value->text, rest, length);
  value->text[length] = '\0';
  in->advance(length);
  if (isFloat) {
    bool overflow = false;
    value->floatValue = NarrowToFloat(TextAsDouble(value->text), &overflow);
    return TOKEN_FLOAT_CONST;
  }
  int32_t accumulated = 0;
  for (std::size_t i = 0; i < length; ++i) accumulated = accumulated * 10 + (rest[i] - '0');
  value->intValue = accumulated;
  return TOKEN_INT_CONST;
}

int ScanNumber(StringInput* in, PreTokenValue* value, int first) {
  NumberText text(value, 0);
  text.append(first);
  if (first != '0') return ScanDecimal(in, value, text, in->getch());
  int ch = in->getch();
  if (ch == 'x' || ch == 'X') {
    text.append(ch);
    return ScanHexadecimal(in, value, text);
  }
  if (IsOctalDigit(ch)) return ScanOctal(in, value, text, ch);
  return ScanDecimal(in, value, text, ch);
}

int ScanFloat(StringInput* in, PreTokenValue* value, int stop, int length) {
  NumberText text(value, length);
  int ch = stop;
  if (ch == '.') {
    text.append(ch);
    for (ch = in->getch(); IsDigit(ch); ch = in->getch()) text.append(ch);
  }
  if (ch == 'e' || ch == 'E') {
    text.append(ch);
    ch = in->getch();
    if (ch == '+' || ch == '-') {
      text.append(ch);
      ch = in->getch();
    }
    // Reported before the character after the exponent goes back, as it
    // always was: a newline there already counts, so the message names the
    // line that follows.
    if (!IsDigit(ch)) ReportError("EXPONENT INVALID");
    for (; IsDigit(ch); ch = in->getch()) text.append(ch);
  }
  in->ungetch(ch);
  text.finish();
  bool overflow = false;
  value->floatValue = NarrowToFloat(TextAsDouble(value->text), &overflow);
  // Out of range is no error: the literal means infinity (or zero).
  if (overflow) ReportWarning("FLOAT CONSTANT OVERFLOW");
  return TOKEN_FLOAT_CONST;
}

int IntegerTextValue(const char* text) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint32_t accumulated = 0;
    for (const char* p = text + 2; IsHexDigit(*p) && accumulated <= kHexAccumulationLimit; ++p) {
      accumulated = accumulated * 16 + HexDigitValue(*p);
    }
    return static_cast<int32_t>(accumulated);
  }
  if (text[0] == '0' && IsOctalDigit(text[1])) {
    uint32_t accumulated = 0;
    for (const char* p = text + 1; IsOctalDigit(*p) && accumulated <= kOctalAccumulationLimit; ++p) {
      accumulated = accumulated * 8 + (*p - '0');
    }
    return static_cast<int32_t>(accumulated);
  }
  int64_t accumulated = 0;
  for (const char* p = text; IsDigit(*p); ++p) {
    int64_t next = accumulated * 10 + (*p - '0');
    if (next > kLargestInteger) break;
    accumulated = next;
  }
  return static_cast<int32_t>(accumulated);
}

void WriteDecimal(int value, char* text) {
  // In unsigned arithmetic, so that the smallest int has a magnitude too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *text++ = '-';
  while (count) *text++ = digits[--count];
  *text = '\0';
}

}  // namespace esslc
