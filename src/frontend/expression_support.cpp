#include "frontend/expression_support.h"

#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"

namespace esslc {

TypedNode* floatZero(ParseContext& context, SourceLocation line, Precision precision) {
  ConstantUnion cell;
  cell.setFloat(0.0f);
  return context.treeBuilder.AddScalarConstant(cell, Type(EBasicFloat, precision, EQualConst, 1), line);
}

TypedNode* intConstantNode(ParseContext& context, SourceLocation line, int32_t value) {
  ConstantUnion cell;
  cell.setInt(value);
  return context.treeBuilder.AddScalarConstant(cell, Type(EBasicInt, EPrecNone, EQualConst, 1), line);
}

TypedNode* boolConstantNode(ParseContext& context, SourceLocation line, bool value) {
  ConstantUnion cell;
  cell.setBool(value);
  return context.treeBuilder.AddScalarConstant(cell, Type(EBasicBool, EPrecNone, EQualConst, 1), line);
}

TypedNode* expressionNode(ParseContext& context, TreeNode* node, SourceLocation line) {
  TypedNode* typed = node ? node->asTyped() : nullptr;
  return typed ? typed : floatZero(context, line, EPrecNone);
}

// Expressions deeper than this are rejected with "expression too deeply
// nested"; the parse goes on with the operand that would have been nested.
// Far beyond any real shader, and shallow enough for every recursive walk
// over an expression (the l-value check follows swizzles down their chain).
constexpr int32_t kMaxExpressionDepth = 2048;

bool exceedsDepth(ParseContext& context, SemanticValue& result, SourceLocation line, const char* token,
                  int32_t depth) {
  result.depth = depth;
  if (depth <= kMaxExpressionDepth) return false;
  if (depth == kMaxExpressionDepth + 1) {
    context.error(line, "expression too deeply nested", token, "");
    context.recover();
  }
  result.depth = kMaxExpressionDepth + 2;
  return true;
}

}  // namespace esslc
