// Small helpers the expression actions share: the neutral constants that
// stand in for failed expressions and the expression depth guard.
#pragma once

#include <cstdint>

#include "frontend/semantic_value.h"
#include "runtime/info_sink.h"
#include "types/basic_types.h"

namespace esslc {

class ParseContext;
class TreeNode;
class TypedNode;

TypedNode* floatZero(ParseContext& context, SourceLocation line, Precision precision);
TypedNode* intConstantNode(ParseContext& context, SourceLocation line, int32_t value);
TypedNode* boolConstantNode(ParseContext& context, SourceLocation line, bool value);

// The node as a typed expression; a missing or untyped node (which the
// grammar never hands over) becomes the float constant 0.0.
TypedNode* expressionNode(ParseContext& context, TreeNode* node, SourceLocation line);

// Sets result.depth to depth and answers whether that is too deep to build.
// The first expression to cross the limit is reported; its value is marked
// as beyond the limit so that the operations built on it stay quiet.
bool exceedsDepth(ParseContext& context, SemanticValue& result, SourceLocation line, const char* token,
                  int32_t depth);

}  // namespace esslc
