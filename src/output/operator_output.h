// Output texts of the operators, looked up by node kind (tables in
// output/operator_output.def).
#pragma once

#include <array>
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

// The tables behind the lookups, one row for each operator. The lookups are
// inline: the writer makes one for nearly every node.
using OutputTable = std::array<OutputTriplet, kOperatorCount>;
extern const OutputTable kBinaryOutputs;
extern const OutputTable kUnaryOutputs;
extern const OutputTable kAggregateOutputs;
extern const OutputTriplet kNoOutput;

inline const OutputTriplet& outputOf(const OutputTable& table, Operator op) {
  return op >= 0 && op < kOperatorCount ? table[op] : kNoOutput;
}
inline const OutputTriplet& binaryOutput(Operator op) { return outputOf(kBinaryOutputs, op); }
inline const OutputTriplet& unaryOutput(Operator op) { return outputOf(kUnaryOutputs, op); }
inline const OutputTriplet& aggregateOutput(Operator op) { return outputOf(kAggregateOutputs, op); }

// The constructor a conversion prints around its operand: "bool(", "bvec3("
// and so on by the operand's size; "" for a size outside 1 to 4 or an
// operator that is not a conversion.
const char* conversionOutput(Operator op, int operandSize);

}  // namespace esslc
