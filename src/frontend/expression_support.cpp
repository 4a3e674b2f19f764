/*
 * Wraps single float, int and bool values in const scalar nodes for the expression actions, and
 * reports expressions that cross the depth limit.
 */
#include "frontend/expression_support.h"

#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"

namespace esslc {

// The precision is the caller's choice here, while the int and bool constants carry EPrecNone.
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

// Only depth 2049, the first past the limit, is reported. The result is then marked 2050, so
// whether the next operation keeps that depth or adds to it, it is refused again without a second
// message.
bool reportTooDeep(ParseContext& context, SemanticValue& result, SourceLocation line, const char* token,
                   int32_t depth) {
  if (depth == kMaxExpressionDepth + 1) {
    context.error(line, "expression too deeply nested", token, "");
    context.recover();
  }
  result.depth = kMaxExpressionDepth + 2;
  return true;
}

}  // namespace esslc
