// The text after "." on a vector (a swizzle such as xyz, rgba or stpq) and on
// a matrix (_1, 2_ or 12: a column, a row or one element).
#include "frontend/parse_context.h"
#include "tree/swizzle_fields.h"

namespace esslc {

namespace {

// Also the size of the letters array in parseSwizzle, so longer text has to be refused before
// decoding.
constexpr std::size_t kMaxSwizzleLength = 4;

struct SwizzleLetter {
  int32_t offset;
  int32_t set;  // xyzw, rgba or stpq
};

// No letter occurs in two sets, so the first match settles both values: b gives offset 2 in set 1.
bool swizzleLetter(char letter, SwizzleLetter& result) {
  static const char* const kSets[] = {"xyzw", "rgba", "stpq"};
  for (int32_t set = 0; set < 3; ++set) {
    for (int32_t offset = 0; offset < 4; ++offset) {
      if (kSets[set][offset] != letter) continue;
      result = {offset, set};
      return true;
    }
  }
  return false;
}

// Accepts 0 to 3 whatever the matrix size; parseMatrixSelection compares with the real size at the
// end.
bool isMatrixDigit(char c) { return c >= '0' && c <= '3'; }

}  // namespace

// Decodes all letters first and checks them afterwards, so an unknown letter is reported ahead of
// a range or set error. After a false return the fields may be partly filled or out of range.
bool ParseContext::parseSwizzle(const PoolString& text, int32_t vectorSize, SwizzleFields& fields,
                                SourceLocation line) {
  // Overlong text is stored as 5 whatever its length, and its offsets are not written.
  fields.count = static_cast<int32_t>(text.size() > kMaxSwizzleLength ? kMaxSwizzleLength + 1 : text.size());
  if (text.size() > kMaxSwizzleLength) {
    error(line, "illegal vector field selection", text.c_str(), "");
    return false;
  }
  SwizzleLetter letters[kMaxSwizzleLength];
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!swizzleLetter(text[i], letters[i])) {
      error(line, "illegal vector field selection", text.c_str(), "");
      return false;
    }
    fields.offsets[i] = letters[i].offset;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // On a vec2, xy passes with offsets 0 and 1, while xz fails because z has offset 2.
    if (letters[i].offset >= vectorSize) {
      error(line, "vector field selection out of range", text.c_str(), "");
      return false;
    }
    // Swizzle letters may not mix sets: .xg is rejected.
    if (i > 0 && letters[i].set != letters[i - 1].set) {
      error(line, "illegal - vector component fields not from the same set", text.c_str(), "");
      return false;
    }
  }
  return true;
}

// The row comes first: 12 is row 1, column 2, while _1 is the whole column 1 and 2_ the whole row
// 2.
bool ParseContext::parseMatrixSelection(const PoolString& text, int32_t matrixSize, MatrixFields& fields,
                                        SourceLocation line) {
  // A whole row or column sets only one of the two indices, yet both are compared with the size
  // below, so neither may keep an old value.
  fields = MatrixFields{};
  if (text.size() != 2) {
    error(line, "illegal length of matrix field selection", text.c_str(), "");
    return false;
  }
  char first = text[0];
  char second = text[1];
  if (first == '_' && isMatrixDigit(second)) {
    fields.wholeCol = true;
    fields.col = second - '0';
  } else if (isMatrixDigit(first) && second == '_') {
    fields.wholeRow = true;
    fields.row = first - '0';
  } else if (isMatrixDigit(first) && isMatrixDigit(second)) {
    fields.row = first - '0';
    fields.col = second - '0';
  } else {
    error(line, "illegal matrix field selection", text.c_str(), "");
    return false;
  }
  // On a mat3, _3 passes the digit test but fails here, since 3 is not below 3.
  if (fields.row < matrixSize && fields.col < matrixSize) return true;
  error(line, "matrix field selection out of range", text.c_str(), "");
  return false;
}

}  // namespace esslc
