// The value the parser keeps on its value stack for every grammar symbol.
//
// It is a plain record, not a union: when a production is recognised its value
// starts as a copy of the value of its first symbol and an action sets only
// the members it names, so members that an action does not touch must survive
// the copy. The parser's stacks are moved by plain copies, so every member is
// trivially copyable.
#pragma once

#include <cstdint>
#include <type_traits>

#include "frontend/lexer.h"
#include "runtime/pool_containers.h"
#include "tree/operator.h"
#include "types/basic_types.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

class TreeNode;

// How often each field name occurs so far in the structure being declared, so
// that a duplicate is found without comparing every pair of fields.
using FieldNameCounts = PoolMap<PoolString, int32_t>;

struct SemanticValue {
  SourceLocation line;  // the position the value stands for
  TokenValue token;
  Operator op;
  TreeNode* node;
  TreeNode* secondNode;  // else branch of an if, loop expression of a for
  Function* function;
  Parameter parameter;
  TypeLine typeLine;
  TypeList* typeList;
  FieldNameCounts* fieldNames;  // alongside typeList while fields are read
  TypeSpec type;
  Qualifier qualifier;
  Precision precision;
  // Depth of the expression tree in node: 1 for a leaf. Bounds the trees that
  // long left-recursive chains (a + a + ..., v.xy.xy...) would otherwise grow
  // without limit, since those do not deepen the parser's stack.
  int32_t depth;
  // The declaration list began with "invariant name": further declarators
  // only repeat the invariant declaration.
  bool invariantList;
};

static_assert(std::is_trivially_copyable<SemanticValue>::value,
              "the parser moves its stacks by plain copies");

}  // namespace esslc
