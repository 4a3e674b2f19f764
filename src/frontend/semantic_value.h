// The value the parser keeps on its value stack for every grammar symbol.
//
// The parser copies a value at every shift and twice at every reduction (the
// first symbol's value into the production's, then the production's onto the
// stack), so the record is kept small: the members that travel together
// through a chain of productions are plain members, and the ones that never
// meet share storage.
//
// When a production is recognised its value starts as a copy of the value of
// its first symbol, and an action sets only the members it names: the members
// it does not touch survive the copy. So two members may share storage only
// if no production reads one after a production on the way there wrote the
// other. The groups below keep that:
// - node and depth: every expression and statement; beside the function of a
//   call being built and of a function definition, and beside the type of a
//   declarator list.
// - the second slot: the else branch or loop expression beside node, the
//   function of a call or prototype, or the field list of a structure.
// - the payload: the one thing a single symbol carries (a token, a type, a
//   parameter, a field, an operator, a qualifier, a precision, or the field
//   name counts beside the field list).
// The parser's stacks are moved by plain copies, so every member is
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
// that a duplicate is found without comparing every pair of fields. Keys are
// views of the fields' names. Made only once a structure has many fields.
using FieldNameCounts = PoolHashMap<std::string_view, int32_t>;

struct SemanticValue {
  SourceLocation line;  // the position the value stands for
  TreeNode* node;
  union {
    TreeNode* secondNode;  // else branch of an if, loop expression of a for
    Function* function;
    TypeList* typeList;
  };
  // Depth of the expression tree in node: 1 for a leaf. Bounds the trees that
  // long left-recursive chains (a + a + ..., v.xy.xy...) would otherwise grow
  // without limit, since those do not deepen the parser's stack.
  int32_t depth;
  // The declaration list began with "invariant name": further declarators
  // only repeat the invariant declaration.
  bool invariantList;
  union {
    TokenValue token;
    TypeSpec type;  // beside node and invariantList in a declarator list
    Parameter parameter;
    TypeLine typeLine;
    FieldNameCounts* fieldNames;  // beside typeList while fields are read; may be null
    Operator op;
    Qualifier qualifier;
    Precision precision;
  };
};

static_assert(std::is_trivially_copyable<SemanticValue>::value,
              "the parser moves its stacks by plain copies");
static_assert(sizeof(SemanticValue) <= 64, "the parser copies a value at every step: it fits one cache line");


}  // namespace esslc
