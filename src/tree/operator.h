// Every operation the intermediate tree can hold, with the text diagnostics use
// for it, and the kinds of loops.
//
// The enumeration and its spellings come from one table (tree/operators.def) so
// that they cannot drift apart; passes that need their own text per operator
// (the dump, the GLSL writer) keep their own tables keyed by Operator and may
// include operators.def to generate them. Values are fixed and dense: code
// tests ranges such as "is a constructor" by comparison, so the order of the
// table is part of the interface.
#pragma once

#include <cstdint>

namespace esslc {

enum Operator : int32_t {
#define ESSLC_OPERATOR(member, spelling) member,
#include "tree/operators.def"
#undef ESSLC_OPERATOR
};

constexpr int32_t kOperatorCount = EOpInvariantDeclaration + 1;
static_assert(kOperatorCount == 116, "the operator table has 116 rows");

// The text for op in messages; "" for operators without one and for values
// outside the enumeration.
const char* operatorSpelling(Operator op);

enum LoopType : int32_t {
  ELoopFor = 0,
  ELoopWhile = 1,
  ELoopDoWhile = 2,  // the condition is tested after the body
};

// Ranges the table order guarantees.
inline bool isIncrementOrDecrement(Operator op) { return op >= EOpPostIncrement && op <= EOpPreDecrement; }
inline bool isConversion(Operator op) { return op >= EOpConvertIntToBool && op <= EOpConvertBoolToInt; }
inline bool isConstructorOperator(Operator op) { return op >= EOpConstructInt && op <= EOpConstructStructure; }
inline bool isScalarConstructor(Operator op) { return op >= EOpConstructInt && op <= EOpConstructFloat; }
inline bool isAssignmentOperator(Operator op) { return op >= EOpMove && op <= EOpDivideInto; }

}  // namespace esslc
