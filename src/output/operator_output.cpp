/*
 * Fills the operator text tables at compile time by including one row list four times, each time
 * with another row macro defined, so that every kind of row lands in its own table. The header's
 * inline lookups read three of them, conversionOutput the fourth.
 */
#include "output/operator_output.h"

#include <array>

namespace esslc {

namespace {

constexpr OutputTable binaryTable() {
  OutputTable table{};
#define ESSLC_BINARY_OUTPUT(op, before, between, after) table[op] = OutputTriplet{before, between, after};
#include "output/operator_output.def"
#undef ESSLC_BINARY_OUTPUT
  return table;
}

constexpr OutputTable unaryTable() {
  OutputTable table{};
#define ESSLC_UNARY_OUTPUT(op, before, after) table[op] = OutputTriplet{before, "", after};
#include "output/operator_output.def"
#undef ESSLC_UNARY_OUTPUT
  return table;
}

constexpr OutputTable aggregateTable() {
  OutputTable table{};
#define ESSLC_AGGREGATE_OUTPUT(op, before, between, after) table[op] = OutputTriplet{before, between, after};
#include "output/operator_output.def"
#undef ESSLC_AGGREGATE_OUTPUT
  return table;
}

// Constructor names of a conversion: [0] for a scalar operand, [1] to [3] for
// vectors of 2 to 4 components.
using ConversionNames = std::array<const char*, 4>;

constexpr std::array<ConversionNames, kOperatorCount> conversionTable() {
  std::array<ConversionNames, kOperatorCount> table{};
// Adjacent literals join, so both arguments must be string literals: "bool" and "bvec" give
// "bool(", "bvec2(", "bvec3(" and "bvec4(".
#define ESSLC_CONVERSION_OUTPUT(op, scalar, stem) table[op] = ConversionNames{scalar "(", stem "2(", stem "3(", stem "4("};
#include "output/operator_output.def"
#undef ESSLC_CONVERSION_OUTPUT
  return table;
}

constexpr std::array<ConversionNames, kOperatorCount> kConversion = conversionTable();

bool inEnumeration(Operator op) { return op >= 0 && op < kOperatorCount; }

}  // namespace

// The header's extern declarations give these constants external linkage; without them constexpr
// would keep each local to this file.
constexpr OutputTable kBinaryOutputs = binaryTable();
constexpr OutputTable kUnaryOutputs = unaryTable();
constexpr OutputTable kAggregateOutputs = aggregateTable();
constexpr OutputTriplet kNoOutput{};

const char* conversionOutput(Operator op, int operandSize) {
  if (!inEnumeration(op) || operandSize < 1 || operandSize > 4) return "";
  // Size 3 reads entry 2; an operator without a row still has the null pointers of table{}.
  const char* name = kConversion[op][operandSize - 1];
  return name ? name : "";
}

}  // namespace esslc
