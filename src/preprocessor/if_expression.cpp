/*
 * Evaluates the integer condition of a preprocessor conditional by precedence climbing, straight
 * from the token stream and without building a tree. EvaluateIf enters Evaluate at depth 0;
 * Evaluate gets an operand from EvaluatePrimary, then folds in operators from a table while they
 * bind tighter than the level it was called with. Both receive a token that is already read and
 * return the first one they did not consume. Failure travels through *error, which this code sets
 * but does not clear, so it must be 0 on entry.
 */
#include <cstdint>
#include <limits>

#include "preprocessor/directives.h"
#include "preprocessor/macro_expansion.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/preprocessor_state.h"

namespace esslc {

namespace {

// Level at which a unary operator evaluates its operand. Binary operators of level 12 or lower are
// left to the caller, so with + at such a level, -2 + 3 negates only the 2 and gives 1.
constexpr int kUnaryPrecedence = 12;
// Parentheses, unary operators and precedence levels each recurse once; a
// hostile condition could otherwise nest deep enough to overflow the stack.
constexpr int kMaxIfExpressionDepth = 256;
constexpr int32_t kMostNegative = std::numeric_limits<int32_t>::min();

// All arithmetic wraps in 32 bits. A function answers false when the
// operation has no value (division by zero).
int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

bool LogicalOr(int32_t a, int32_t b, int32_t* r) { *r = (a || b) ? 1 : 0; return true; }
// Both operands are already evaluated when this runs. A division by zero on the right therefore
// fails the whole condition even when the left side is 0.
bool LogicalAnd(int32_t a, int32_t b, int32_t* r) { *r = (a && b) ? 1 : 0; return true; }
bool BitwiseOr(int32_t a, int32_t b, int32_t* r) { *r = a | b; return true; }
bool BitwiseXor(int32_t a, int32_t b, int32_t* r) { *r = a ^ b; return true; }
bool BitwiseAnd(int32_t a, int32_t b, int32_t* r) { *r = a & b; return true; }
bool Equal(int32_t a, int32_t b, int32_t* r) { *r = a == b; return true; }
bool NotEqual(int32_t a, int32_t b, int32_t* r) { *r = a != b; return true; }
bool Greater(int32_t a, int32_t b, int32_t* r) { *r = a > b; return true; }
bool GreaterEqual(int32_t a, int32_t b, int32_t* r) { *r = a >= b; return true; }
bool Less(int32_t a, int32_t b, int32_t* r) { *r = a < b; return true; }
bool LessEqual(int32_t a, int32_t b, int32_t* r) { *r = a <= b; return true; }
// Only the low five bits of the count are used, so a count of 33 shifts by 1. Shifting as unsigned
// keeps negative left operands well defined.
bool ShiftLeft(int32_t a, int32_t b, int32_t* r) {
  *r = Wrap(static_cast<uint32_t>(a) << (b & 31));
  return true;
}
// Fills with the sign bit without shifting a negative number: for -5 >> 1, ~(-5) is 4, 4 >> 1 is
// 2, and ~2 is -3.
bool ShiftRight(int32_t a, int32_t b, int32_t* r) {
  int count = b & 31;
  *r = a < 0 ? ~(~a >> count) : a >> count;
  return true;
}
bool Add(int32_t a, int32_t b, int32_t* r) { *r = Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); return true; }
bool Subtract(int32_t a, int32_t b, int32_t* r) {
  *r = Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  return true;
}
bool Multiply(int32_t a, int32_t b, int32_t* r) {
  *r = Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  return true;
}
// The most negative value divided by -1 wraps to itself, its remainder is 0.
bool Divide(int32_t a, int32_t b, int32_t* r) {
  if (b == 0) return false;
  *r = (a == kMostNegative && b == -1) ? kMostNegative : a / b;
  return true;
}
// The -1 case skips %, which is undefined for the most negative value.
bool Remainder(int32_t a, int32_t b, int32_t* r) {
  if (b == 0) return false;
  *r = b == -1 ? 0 : a % b;
  return true;
}

struct BinaryOperator {
  int token;
  int precedence;
  bool (*combine)(int32_t, int32_t, int32_t*);
};

// Each IF_OPERATOR line of the .def file becomes one entry, and its function must be one of those
// above.
constexpr BinaryOperator kBinaryOperators[] = {
#define IF_OPERATOR(token, precedence, function) {token, precedence, function},
#include "preprocessor/if_operators.def"
#undef IF_OPERATOR
};

const BinaryOperator* FindBinaryOperator(int token) {
  for (const BinaryOperator& op : kBinaryOperators) {
    if (op.token == token) return &op;
  }
  return nullptr;
}

bool IsUnaryOperator(int token) { return token == '+' || token == '-' || token == '~' || token == '!'; }

// Negation goes through unsigned, so the most negative value yields itself instead of overflowing.
// Unary plus takes the default branch.
int32_t ApplyUnary(int token, int32_t value) {
  switch (token) {
    case '-': return Wrap(0u - static_cast<uint32_t>(value));
    case '~': return ~value;
    case '!': return value == 0 ? 1 : 0;
    default: return value;
  }
}

int Fail(int token, int* result, int* error, const char* message = "incorrect preprocessor directive") {
  ReportErrorAtToken(token, message);
  *error = 1;
  *result = 0;
  return token;
}

// `defined X` or `defined ( X )`; returns the token after it.
int EvaluateDefined(int* result, int* error, PreTokenValue* value) {
  int token = ScanNext(value);
  bool parenthesised = token == '(';
  if (parenthesised) token = ScanNext(value);
  if (token != TOKEN_IDENT) return Fail(token, result, error);
  *result = IsDefinedMacro(value->atom) ? 1 : 0;
  // The atom had to be used before this call, which overwrites *value.
  token = ScanNext(value);
  if (!parenthesised) return token;
  if (token != ')') return Fail(token, result, error);
  return ScanNext(value);
}

int Evaluate(int token, int precedence, int* result, int* error, PreTokenValue* value, int depth);

// A primary expression or a unary operator with its operand; returns the
// token after it.
int EvaluatePrimary(int token, int* result, int* error, PreTokenValue* value, int depth) {
  // Repeats only after a macro was replaced, to read the first token of its expansion. A macro
  // that names itself ends in Fail, because ExpandMacro refuses one that is being expanded.
  for (;;) {
    if (token == TOKEN_IDENT) {
      if (value->atom == cpp->atoms.defined) return EvaluateDefined(result, error, value);
      // Unlike in C, a name that is not a macro is an error here and does not count as 0.
      if (!ExpandMacro(value->atom, value)) return Fail(token, result, error);
      token = ScanNext(value);
      continue;
    }
    if (token == TOKEN_INT_CONST) {
      *result = value->intValue;
      return ScanNext(value);
    }
    if (token == '(') {
      // Level 0 starts afresh inside the parentheses. Evaluate stops at the ")" without consuming
      // it, so it can be checked here.
      token = Evaluate(ScanNext(value), 0, result, error, value, depth + 1);
      if (*error) return token;
      if (token != ')') return Fail(token, result, error);
      return ScanNext(value);
    }
    if (IsUnaryOperator(token)) {
      int op = token;
      token = Evaluate(ScanNext(value), kUnaryPrecedence, result, error, value, depth + 1);
      if (!*error) *result = ApplyUnary(op, *result);
      return token;
    }
    return Fail(token, result, error);
  }
}

int Evaluate(int token, int precedence, int* result, int* error, PreTokenValue* value, int depth) {
  if (depth > kMaxIfExpressionDepth) return Fail(token, result, error, "#if expression nests too deeply");
  token = EvaluatePrimary(token, result, error, value, depth);
  while (!*error && token != ')' && token != '\n') {
    const BinaryOperator* op = FindBinaryOperator(token);
    // Stopping at an equal level makes operators group to the left: in 7 - 2 - 1 the right operand
    // of the first minus ends at the second, giving (7 - 2) - 1 = 4.
    if (!op || op->precedence <= precedence) return token;
    // Saved because the recursive call writes the right operand through the same result pointer.
    int32_t left = *result;
    token = Evaluate(ScanNext(value), op->precedence, result, error, value, depth + 1);
    if (*error) return token;
    int32_t combined = 0;
    if (!op->combine(left, *result, &combined)) return Fail(token, result, error);
    *result = combined;
  }
  return token;
}

}  // namespace

int EvaluateIf(int token, int precedence, int* result, int* error, PreTokenValue* value) {
  return Evaluate(token, precedence, result, error, value, 0);
}

}  // namespace esslc
