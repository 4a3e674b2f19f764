// The character-level scanner: turns the text of a source into preprocessor
// tokens (numbers, identifiers, operators, newlines), dropping blanks and
// comments. A comment that spans lines reads as one newline token.
#pragma once

#include "preprocessor/input_source.h"

namespace esslc {

class StringInput;

// One token read through in's getch and ungetch.
int ScanToken(StringInput* in, PreTokenValue* value);

// A number whose first digit `first` has been read.
int ScanNumber(StringInput* in, PreTokenValue* value, int first);
// The rest of a floating constant: `stop` is the character that ended the
// digits so far, value->text holds `length` characters of them.
int ScanFloat(StringInput* in, PreTokenValue* value, int stop, int length);

// The value the scanner gives an integer text (decimal, octal or
// hexadecimal), without its messages.
int IntegerTextValue(const char* text);
// A double narrowed to float; overflow tells whether it became an infinity.
float NarrowToFloat(double value, bool* overflow);

inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace esslc
