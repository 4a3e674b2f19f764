// Small helpers the expression actions share: the neutral constants that
// stand in for failed expressions and the expression depth guard.
#pragma once

#include <cstdint>

#include "frontend/semantic_value.h"
#include "runtime/info_sink.h"
#include "tree/intermediate.h"
#include "types/basic_types.h"

namespace esslc {

class ParseContext;
class TreeNode;
class TypedNode;

TypedNode* floatZero(ParseContext& context, SourceLocation line, Precision precision);
TypedNode* intConstantNode(ParseContext& context, SourceLocation line, int32_t value);
TypedNode* boolConstantNode(ParseContext& context, SourceLocation line, bool value);

// The node as a typed expression; a missing or untyped node (which the
// grammar never hands over) becomes the float constant 0.0. Inline, like
// exceedsDepth: every operand passes through it.
inline TypedNode* expressionNode(ParseContext& context, TreeNode* node, SourceLocation line) {
  TypedNode* typed = node ? node->asTyped() : nullptr;
  return typed ? typed : floatZero(context, line, EPrecNone);
}

// Expressions deeper than this are rejected with "expression too deeply
// nested"; the parse goes on with the operand that would have been nested.
// Far beyond any real shader, and shallow enough for every recursive walk
// over an expression (the l-value check follows swizzles down their chain).
constexpr int32_t kMaxExpressionDepth = 2048;

// The report of an expression past kMaxExpressionDepth (see exceedsDepth).
bool reportTooDeep(ParseContext& context, SemanticValue& result, SourceLocation line, const char* token,
                   int32_t depth);

// Sets result.depth to depth and answers whether that is too deep to build.
// The first expression to cross the limit is reported; its value is marked
// as beyond the limit so that the operations built on it stay quiet. Inline:
// every operation of a shader asks.
inline bool exceedsDepth(ParseContext& context, SemanticValue& result, SourceLocation line, const char* token,
                         int32_t depth) {
  result.depth = depth;
  if (depth <= kMaxExpressionDepth) return false;
  return reportTooDeep(context, result, line, token, depth);
}

}  // namespace esslc
