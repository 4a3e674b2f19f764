// Output texts of the operators, looked up by node kind (tables in
// output/operator_output.def).
#pragma once

#include <string_view>

#include "tree/operator.h"

namespace esslc {

// Texts written before the first operand, between operands and after the
// last. An operator without a row has three empty texts.
struct OutputTriplet {
  std::string_view before = "";
  std::string_view between = "";
  std::string_view after = "";
};

const OutputTriplet& binaryOutput(Operator op);
const OutputTriplet& unaryOutput(Operator op);
const OutputTriplet& aggregateOutput(Operator op);

// The constructor a conversion prints around its operand: "bool(", "bvec3("
// and so on by the operand's size; "" for a size outside 1 to 4 or an
// operator that is not a conversion.
const char* conversionOutput(Operator op, int operandSize);

}  // namespace esslc
