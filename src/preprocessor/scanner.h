// The character-level scanner: turns the text of a source into preprocessor
// tokens (numbers, identifiers, operators, newlines), dropping blanks and
// comments. A comment that spans lines reads as one newline token.
#pragma once

#include <cstddef>

#include "platform/inlining.h"
#include "preprocessor/input_source.h"
#include "preprocessor/string_input.h"

namespace esslc {

constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsIdentifierStart(int c) { return IsLetter(c) || c == '_'; }
constexpr bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// Characters that are a whole token whatever follows them.
constexpr bool IsLoneCharacterToken(char c) {
  switch (c) {
    case ';': case ',': case '(': case ')': case '{': case '}': case '[': case ']': case '?': case '~':
      return true;
    default:
      return false;
  }
}

// An operator of one or two characters at the scan position, read in place;
// kRescan, with nothing read, for everything it leaves to getch.
// A comment that ends inside this string is passed over in place too when it
// reads as a newline: a line comment, or a block comment over lines.
int ScanOperatorInPlace(StringInput* in);
// A decimal number at the scan position, short and without an exponent,
// that ends inside this string, read in place; kRescan, with nothing read,
// for every other number.
int ScanNumberInPlace(StringInput* in, PreTokenValue* value);
// The name whose first character `first` has just been read.
int ScanName(StringInput* in, PreTokenValue* value, int first);
// The token after the blanks that ScanCommonToken passed over, read
// character by character through getch and ungetch.
int ScanRestOfToken(StringInput* in, PreTokenValue* value);

// The common tokens of a source string, read where they stand: the blanks
// in this string, then a name, a newline, a short number, an operator or a
// comment that ends in this string and reads as a newline. kRescan, with
// the blanks passed over and counted, for everything else (other numbers,
// strings, three-character operators, a comment within a line, a string's
// end): ScanRestOfToken takes those. Inline, since nearly every token of a
// source comes this way.
ESSLC_ALWAYS_INLINE int ScanCommonToken(StringInput* in, PreTokenValue* value) {
  value->text[0] = '\0';
  const char* rest = in->current();
  std::size_t room = in->room();
  std::size_t at = 0;
  while (at < room && IsBlank(rest[at])) ++at;
  in->advance(at);
  value->intValue = at > 0 ? 1 : 0;
  if (at == room) return kRescan;
  char c = rest[at];
  if (IsLoneCharacterToken(c)) {
    in->advance(1);
    return c;
  }
  if (c == '\n') return in->getch();  // counts the line
  if (IsIdentifierStart(c)) {
    in->advance(1);
    return ScanName(in, value, c);
  }
  if (IsDigit(c)) return ScanNumberInPlace(in, value);
  return ScanOperatorInPlace(in);
}

// One token of the source strings.
inline int ScanToken(StringInput* in, PreTokenValue* value) {
  int token = ScanCommonToken(in, value);
  return token != kRescan ? token : ScanRestOfToken(in, value);
}

// A number whose first digit `first` has been read.
int ScanNumber(StringInput* in, PreTokenValue* value, int first);
// The rest of a floating constant: `stop` is the character that ended the
// digits so far, value->text holds `length` characters of them.
int ScanFloat(StringInput* in, PreTokenValue* value, int stop, int length);

// The value the scanner gives an integer text (decimal, octal or
// hexadecimal), without its messages.
int IntegerTextValue(const char* text);

// The decimal text of `value` as "%d" writes it, with its zero byte; `text`
// has room for 12 bytes.
void WriteDecimal(int value, char* text);
// A double narrowed to float; overflow tells whether it became an infinity.
float NarrowToFloat(double value, bool* overflow);

}  // namespace esslc
