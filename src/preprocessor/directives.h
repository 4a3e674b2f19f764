// Directives: what follows a "#" at the start of a line. Each directive reads
// the rest of its line and returns the token that ended it: the newline, 0
// after an error that ends it early (the rest of the line then reaches the
// lexer), or -1 at the end of the input.
#pragma once

#include "preprocessor/input_source.h"

namespace esslc {

int ReadDirective(PreTokenValue* value);

// Conditional compilation.
int IfDirective(PreTokenValue* value);
int IfdefDirective(PreTokenValue* value, bool wantDefined);
int ElseDirective(PreTokenValue* value);
int ElifDirective(PreTokenValue* value);
int EndifDirective(PreTokenValue* value);
// Skips the lines of a group not taken. With matchElse, an #else or #elif of
// the group ends the skip (elifFound tells which); otherwise only its #endif.
int SkipGroup(PreTokenValue* value, bool matchElse, bool* elifFound);
bool CheckElseOnce();

// The #if expression evaluator, precedence climbing from `token`; returns
// the first token it did not use.
int EvaluateIf(int token, int precedence, int* result, int* error, PreTokenValue* value);

// Scans from `token` to the newline; returns the newline or -1.
int SkipRestOfLine(int token, PreTokenValue* value);

}  // namespace esslc
