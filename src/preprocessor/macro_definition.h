// The #define and #undef directives and the macros defined before the
// source is read.
#pragma once

#include "preprocessor/input_source.h"

namespace esslc {

// Both return the token that ended the directive: the newline, the token
// that broke it, or 0 after an error that ends it early.
int DefineDirective(PreTokenValue* value);
int UndefDirective(PreTokenValue* value);

// Interns the directive words, creates the macro pool unless the thread
// kept one, and defines GL_ES and GL_FRAGMENT_PRECISION_HIGH. False when
// memory runs out.
bool InitMacros();

// Most parameters a function-like macro keeps; further ones are dropped.
constexpr int kMaxMacroParameters = 64;

}  // namespace esslc
