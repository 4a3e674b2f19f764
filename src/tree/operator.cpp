/*
 * Finds an operator's message text by using its value as an index into an array generated from the
 * enumeration's own table, after a range check that keeps stray values from reading outside it.
 */
#include "tree/operator.h"

namespace esslc {

namespace {

const char* const kSpellings[] = {
#define ESSLC_OPERATOR(member, spelling) spelling,
#include "tree/operators.def"
#undef ESSLC_OPERATOR
};

static_assert(sizeof(kSpellings) / sizeof(kSpellings[0]) == kOperatorCount, "one spelling per operator");

}  // namespace

const char* operatorSpelling(Operator op) {
  if (op < 0 || op >= kOperatorCount) return "";
  return kSpellings[op];
}

}  // namespace esslc
