// Output texts of the operators, looked up by node kind (tables in
// output/operator_output.def).
#pragma once

#include "tree/operator.h"

namespace esslc {

// Texts written before the first operand, between operands and after the
// last. An operator without a row has three empty texts.
struct OutputTriplet {
  const char* before = "";
  const char* between = "";
  const char* after = "";
};

const OutputTriplet& binaryOutput(Operator op);
const OutputTriplet& unaryOutput(Operator op);
const OutputTriplet& aggregateOutput(Operator op);

// The constructor a conversion prints around its operand: "bool(", "bvec3("
// and so on by the operand's size; "" for a size outside 1 to 4 or an
// operator that is not a conversion.
const char* conversionOutput(Operator op, int operandSize);

}  // namespace esslc
