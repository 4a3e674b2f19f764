/*
 * Checks how binary, assignment and unary operators get their types and when they fold to
 * constants. The first tests call resolveType on a hand-made BinaryNode, which picks the final
 * operator and result type from the operand shapes. The later ones go through the builder, which
 * also screens operands, folds constants and returns null for a combination it refuses. A plain
 * type mismatch leaves the log empty, while operands that should not get this far, such as arrays
 * or untyped nodes, log an internal error.
 */
#include <string>

#include "tree_fixture.h"

namespace esslc {
namespace {

class BinaryMathTest : public TreeTest {};

// One row of the resolveType table. The result fields are read just when succeeds is true, so
// failing rows fill them with EOpNull and an empty string.
struct ResolveCase {
  Operator op;
  Type left;
  Type right;
  bool succeeds;
  Operator resultOp;
  const char* resultType;  // completeDescription of the node's type
};

std::string describe(const ResolveCase& c) {
  return std::string("op ") + std::to_string(c.op) + ": " + c.left.completeDescription() + " with " +
         c.right.completeDescription();
}

TEST_F(BinaryMathTest, ResolveTypeRewritesProducts) {
  const Type f = floatType(), v2 = floatType(2), v3 = floatType(3), m2 = matType(2), m3 = matType(3);
  // A component-wise product is rewritten by shape: v2 with m2 becomes EOpVectorTimesMatrix and
  // yields a 2-component vector, while m3 with v2 fails on size. Compound assignments must also
  // give back the left operand's type. So v2 with m2 passes, but f with v2 would yield a vector
  // and m3 with v3 would too, and both fail. EOpMove does not spread a scalar over a vector,
  // though EOpAdd does.
  const ResolveCase cases[] = {
      {EOpComponentWiseMultiply, v3, f, true, EOpVectorScale, "3-component vector of float"},
      {EOpComponentWiseMultiply, f, v3, true, EOpVectorScale, "3-component vector of float"},
      {EOpComponentWiseMultiply, f, m2, true, EOpMatrixScale, "2X2 matrix of float"},
      {EOpComponentWiseMultiply, m2, f, true, EOpMatrixScale, "2X2 matrix of float"},
      {EOpComponentWiseMultiply, v2, m2, true, EOpVectorTimesMatrix, "2-component vector of float"},
      {EOpComponentWiseMultiply, m2, v2, true, EOpMatrixTimesVector, "2-component vector of float"},
      {EOpComponentWiseMultiply, m2, m2, true, EOpMatrixMultiply, "2X2 matrix of float"},
      {EOpComponentWiseMultiply, v3, v3, true, EOpComponentWiseMultiply, "3-component vector of float"},
      {EOpComponentWiseMultiply, m3, v2, false, EOpNull, ""},
      {EOpAdd, v2, v3, false, EOpNull, ""},
      {EOpAdd, v3, f, true, EOpAdd, "3-component vector of float"},
      {EOpAdd, m3, f, true, EOpAdd, "3X3 matrix of float"},
      {EOpAdd, m2, v2, false, EOpNull, ""},
      {EOpSubtract, floatType(1), makeType(EBasicInt), false, EOpNull, ""},
      {EOpCompareEqual, v2, v2, true, EOpCompareEqual, "bool"},
      {EOpCompareNotEqual, m2, v2, false, EOpNull, ""},
      {EOpCompareLessThan, f, f, true, EOpCompareLessThan, "bool"},
      {EOpLogicalXor, makeType(EBasicBool), makeType(EBasicBool), true, EOpLogicalXor, "bool"},
      {EOpMove, v3, f, false, EOpNull, ""},
      {EOpMove, v3, v3, true, EOpMove, "3-component vector of float"},
      {EOpMultiplyInto, f, v2, false, EOpNull, ""},
      {EOpMultiplyInto, v2, f, true, EOpVectorScaleInto, "2-component vector of float"},
      {EOpMultiplyInto, v2, v2, true, EOpMultiplyInto, "2-component vector of float"},
      {EOpMultiplyInto, v2, m2, true, EOpVectorTimesMatrixInto, "2-component vector of float"},
      {EOpMultiplyInto, f, m2, false, EOpNull, ""},
      {EOpMultiplyInto, m3, v3, false, EOpNull, ""},
      {EOpMultiplyInto, m3, f, true, EOpMatrixScaleInto, "3X3 matrix of float"},
      {EOpMultiplyInto, m3, m3, true, EOpMatrixMultiplyInto, "3X3 matrix of float"},
      {EOpAddInto, v2, f, true, EOpAddInto, "2-component vector of float"},
      {EOpVectorEqual, v2, v2, false, EOpNull, ""},
  };
  for (const ResolveCase& c : cases) {
    // Each case needs a new node, because resolveType overwrites the operator it was given.
    BinaryNode node(c.op);
    node.setLeft(symbol("l", c.left));
    node.setRight(symbol("r", c.right));
    const bool resolved = node.resolveType(sink_);
    EXPECT_EQ(resolved, c.succeeds) << describe(c);
    // After a refusal there is no result to compare. If the outcome differs from the table, the
    // check above has already reported it.
    if (!resolved || !c.succeeds) continue;
    EXPECT_EQ(node.getOp(), c.resultOp) << describe(c);
    EXPECT_EQ(node.getType().completeDescription(), c.resultType) << describe(c);
  }
  // Refusals in the table are told by the return value alone; a message here would mean that an
  // ordinary mismatch was treated as an internal error.
  EXPECT_EQ(log(), "");
}

TEST_F(BinaryMathTest, PrecisionAndQualifierOfTheResult) {
  BinaryNode node(EOpAdd);
  // The result takes the higher precision of the two operands, here high over low, and is const
  // only if both operands are. One temporary operand is enough to make it temporary.
  node.setLeft(symbol("l", makeType(EBasicFloat, 1, false, EQualConst, EPrecLow)));
  node.setRight(symbol("r", makeType(EBasicFloat, 1, false, EQualTemporary, EPrecHigh)));
  ASSERT_TRUE(node.resolveType(sink_));
  EXPECT_EQ(node.getPrecision(), EPrecHigh);
  EXPECT_EQ(node.getQualifier(), EQualTemporary);

  // The same node is resolved again with a const right operand. Qualifier and precision are worked
  // out anew: const with const stays const, and low with medium gives medium, so nothing of the
  // earlier high precision may remain.
  node.setRight(symbol("r", makeType(EBasicFloat, 1, false, EQualConst, EPrecMedium)));
  ASSERT_TRUE(node.resolveType(sink_));
  EXPECT_EQ(node.getType().completeDescription(), "const mediump float");
}

TEST_F(BinaryMathTest, ArraysAreAnInternalError) {
  Type array = floatType();
  array.setArray(true, 4);
  BinaryNode node(EOpAdd);
  // The message takes its location from the node itself, so the line has to be set before
  // resolveType runs.
  node.setLine(makeLocation(0, 7));
  node.setLeft(symbol("l", array));
  node.setRight(symbol("r", array));
  EXPECT_FALSE(node.resolveType(sink_));
  EXPECT_EQ(log(), "INTERNAL ERROR: 0:7: Invalid operation for arrays\n");
}

TEST_F(BinaryMathTest, AddBinaryMathFoldsConstantsAndRejectsMixedTypes) {
  // Two constant operands give a constant node in place of a binary one: 2 + 3 becomes the int
  // cell 5.
  TypedNode* five = builder_.AddBinaryMath(EOpAdd, ints({2}), ints({3}), 0);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(cellsText(five), "i:5");
  EXPECT_EQ(five->getQualifier(), EQualConst);

  // There is no implicit conversion from int to float, so the mixed pair is refused even though
  // one side is a constant.
  EXPECT_EQ(builder_.AddBinaryMath(EOpAdd, symbol("f", floatType()), ints({3}), 0), nullptr);
  // Rejected by the left operand before any typing.
  EXPECT_EQ(builder_.AddBinaryMath(EOpCompareLessThan, symbol("a", floatType(2)), symbol("b", floatType(2)), 0),
            nullptr);
  EXPECT_EQ(builder_.AddBinaryMath(EOpAdd, symbol("a", makeType(EBasicBool)), symbol("b", makeType(EBasicBool)), 0),
            nullptr);
  EXPECT_EQ(builder_.AddBinaryMath(EOpLogicalAnd, symbol("a", floatType()), symbol("b", floatType()), 0), nullptr);

  // The scalar constant is applied to each component: 1, 2 and 3 times 2 give 2, 4 and 6. The
  // result has the vector's shape, whichever operand has fewer cells.
  TypedNode* scaled = builder_.AddBinaryMath(EOpComponentWiseMultiply, floats({1, 2, 3}), floats({2}), 0);
  EXPECT_EQ(cellsText(scaled), "f:2 f:4 f:6");
  EXPECT_EQ(scaled->getType().completeDescription(), "const mediump 3-component vector of float");

  // A node keeps the right operand's line when none is given.
  SymbolNode* right = symbol("b", floatType());
  right->setLine(makeLocation(0, 9));
  TypedNode* node = builder_.AddBinaryMath(EOpAdd, symbol("a", floatType()), right, 0);
  ASSERT_NE(node, nullptr);
  // Operands that are not constant must leave a real binary node in the tree.
  ASSERT_NE(node->asBinary(), nullptr);
  EXPECT_EQ(node->getLine(), makeLocation(0, 9));
  EXPECT_EQ(log(), "");
}

TEST_F(BinaryMathTest, StructuresMustShareTheirDeclaration) {
  // The lists are placed in memory of the current pool, so the test does not delete them, and a
  // current pool must be set before this line.
  TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  fields->push_back(TypeLine{new Type(floatType()), 1});
  // A copy with equal contents. Both types are also named S, so the list object is the one thing
  // that differs between them. Comparing s with s works and s with t fails, which shows that equal
  // names and fields are not enough.
  TypeList* otherFields = new (newFromCurrentPool(sizeof(TypeList))) TypeList(*fields);
  const Type s(fields, "S");
  const Type t(otherFields, "S");
  EXPECT_NE(builder_.AddBinaryMath(EOpCompareEqual, symbol("a", s), symbol("b", s), 0), nullptr);
  EXPECT_EQ(builder_.AddBinaryMath(EOpCompareEqual, symbol("a", s), symbol("b", t), 0), nullptr);
}

TEST_F(BinaryMathTest, AssignConvertsNothingAndNeverFolds) {
  // The operator is rewritten as in resolveType: a vector multiplied into by a scalar becomes
  // EOpVectorScaleInto.
  BinaryNode* assign = builder_.AddAssign(EOpMultiplyInto, symbol("v", floatType(2)), floats({2}), 0);
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->getOp(), EOpVectorScaleInto);
  // Neither a change of size nor one of basic type is made for an assignment: a float does not
  // fill a 3-component vector, and an int constant does not become a float.
  EXPECT_EQ(builder_.AddAssign(EOpMove, symbol("v", floatType(3)), symbol("f", floatType()), 0), nullptr);
  EXPECT_EQ(builder_.AddAssign(EOpMove, symbol("f", floatType()), ints({1}), 0), nullptr);
  // Even with two constants the assignment stays a node.
  BinaryNode* constants = builder_.AddAssign(EOpAddInto, floats({1}), floats({2}), 0);
  ASSERT_NE(constants, nullptr);
  EXPECT_EQ(constants->getOp(), EOpAddInto);
}

TEST_F(BinaryMathTest, UnaryMathTypesAndFolds) {
  // Negation and logical not fold on constants. The refusals that follow are a minus on a bool, a
  // logical not on a bool vector and a sine of an int.
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpNegateValue, ints({2}), 0)), "i:-2");
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpNegateConditional, boolean(true), 0)), "b:false");
  EXPECT_EQ(builder_.AddUnaryMath(EOpNegateValue, symbol("b", makeType(EBasicBool)), 0), nullptr);
  EXPECT_EQ(builder_.AddUnaryMath(EOpNegateConditional, symbol("v", makeType(EBasicBool, 2)), 0), nullptr);
  EXPECT_EQ(builder_.AddUnaryMath(EOpSine, symbol("i", makeType(EBasicInt)), 0), nullptr);

  // Built-ins on constants stay in the tree, without a message.
  TypedNode* sine = builder_.AddUnaryMath(EOpSine, floats({0}), 0);
  ASSERT_NE(sine, nullptr);
  EXPECT_NE(sine->asUnary(), nullptr);
  EXPECT_EQ(log(), "");

  // A branch node has no type, so it cannot be an operand. The log was checked to be empty just
  // before, so the text below comes from this call alone and carries the line passed to it.
  EXPECT_EQ(builder_.AddUnaryMath(EOpNegateValue, builder_.AddBranch(EOpBreak, nullptr, 0), makeLocation(0, 4)),
            nullptr);
  EXPECT_EQ(log(), "INTERNAL ERROR: 0:4: Bad type in AddUnaryMath\n");
}

}  // namespace
}  // namespace esslc
