// Built-in function calls whose arguments are all constants are constant
// expressions (texture lookups and derivatives excepted): they fold at compile
// time like the operators do, so that they can initialise constants and size
// arrays.
#pragma once

#include <cstddef>

#include "tree/intermediate.h"

namespace esslc {

// The cells of op applied to the arguments, for a result of resultType; null
// when op is not a foldable built-in, an argument has no cells, or a result
// cell would be NaN (left to the driver, as a constant it has no spelling
// every desktop compiler takes).
ConstantUnion* foldBuiltInCall(Operator op, ConstantNode* const* arguments, std::size_t count, const Type& resultType);

}  // namespace esslc
