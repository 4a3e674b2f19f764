// Token codes of the preprocessor. A single-character token is its character
// code; multi-character tokens have the fixed codes of preprocessor_tokens.def.
// Negative codes never name a token: -1 is the end of the input and
// kNonAsciiChar a byte of 128 or more.
#pragma once

namespace esslc {

enum PreprocessorToken {
#define PP_TOKEN(name, code, text) name = code,
#include "preprocessor/preprocessor_tokens.def"
#undef PP_TOKEN
};

constexpr int kEndOfInput = -1;
// What the string input reads for a byte of 128 or more. It is not -1, so a
// byte 0xFF is reported as a non-ASCII character instead of ending the input.
constexpr int kNonAsciiChar = -2;
// The highest fixed atom; user texts get atoms above kEndOfFixedAtoms.
constexpr int kLastTokenCode = 288;

// Longest number or identifier text kept (the text buffer holds one more byte
// for its zero), and longest string literal kept.
constexpr int kMaxTokenText = 1023;
constexpr int kMaxStringText = 511;

}  // namespace esslc
