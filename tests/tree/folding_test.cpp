/*
 * Tests foldOperation on constant nodes, which computes an operator over the cells of its operands
 * and returns a new constant, or null when it cannot. The fold helper calls it on the left operand
 * without going through the builder and turns a null into text, so failures compare like results.
 * Two derived fixtures add structure constants, one with a nested structure and one with a hundred
 * cells. The second compares the same cells repeatedly through the builder, where verdicts may be
 * kept between calls. Warnings and errors gather in sink_ and are read with log().
 */
#include <cstdint>
#include <limits>
#include <string>

#include "tree_fixture.h"

namespace esslc {
namespace {

class FoldingTest : public TreeTest {
 protected:
  std::string fold(Operator op, ConstantNode* left, ConstantNode* right) {
    ConstantNode* result = left->foldOperation(op, right, sink_);
    return result ? cellsText(result) : "<not folded>";
  }
};

TEST_F(FoldingTest, ElementWiseArithmeticAndWidening) {
  EXPECT_EQ(fold(EOpAdd, floats({1, 2}), floats({3, 4})), "f:4 f:6");
  EXPECT_EQ(fold(EOpSubtract, ints({7}), ints({10})), "i:-3");
  // The scalar may stand on either side of a scale; this line and the next give the same cells.
  EXPECT_EQ(fold(EOpVectorScale, floats({1, 2, 3}), floats({2})), "f:2 f:4 f:6");
  EXPECT_EQ(fold(EOpVectorScale, floats({2}), floats({1, 2, 3})), "f:2 f:4 f:6");
  EXPECT_EQ(fold(EOpMatrixScale, floats({1, 2, 3, 4}, matType(2, EQualConst)), floats({3})), "f:3 f:6 f:9 f:12");
  // Integer division truncates toward zero, so -7 / 2 is -3 and not -4.
  EXPECT_EQ(fold(EOpDivide, ints({7, -7}), ints({2})), "i:3 i:-3");
  EXPECT_EQ(fold(EOpDivide, floats({1}), floats({4})), "f:0.25");

  // A scalar on the left takes the right operand's type.
  ConstantNode* widened = floats({2})->foldOperation(EOpVectorScale, floats({1, 2, 3}), sink_);
  ASSERT_NE(widened, nullptr);
  EXPECT_EQ(widened->getType().completeDescription(), "const mediump 3-component vector of float");
  EXPECT_EQ(log(), "");
}

TEST_F(FoldingTest, IntArithmeticWrapsAround) {
  // Signed overflow is undefined in C++, so the fold has to wrap modulo 2^32 by its own means:
  // INT32_MAX + 1 is 2^31, which reads back as INT32_MIN.
  EXPECT_EQ(fold(EOpAdd, ints({INT32_MAX}), ints({1})), "i:-2147483648");
  EXPECT_EQ(fold(EOpSubtract, ints({INT32_MIN}), ints({1})), "i:2147483647");
  // 2^16 * 2^16 is 2^32, whose low 32 bits are all zero.
  EXPECT_EQ(fold(EOpComponentWiseMultiply, ints({65536}), ints({65536})), "i:0");
  EXPECT_EQ(fold(EOpComponentWiseMultiply, ints({INT32_MIN}), ints({-1})), "i:-2147483648");
  // The true quotient, 2^31, does not fit an int, and a plain C++ division would be undefined here
  // and can trap. The fold returns the dividend instead, as wrapping does. The next line divides
  // the same value by 1 as the ordinary case.
  EXPECT_EQ(fold(EOpDivide, ints({INT32_MIN}), ints({-1})), "i:-2147483648");
  EXPECT_EQ(fold(EOpDivide, ints({INT32_MIN}), ints({1})), "i:-2147483648");
  EXPECT_EQ(cellsText(ints({INT32_MIN})->foldOperation(EOpNegateValue, nullptr, sink_)), "i:-2147483648");
  EXPECT_EQ(log(), "");
}

TEST_F(FoldingTest, DivisionByZeroWarnsPerCell) {
  // A divisor of 0 or -0 gives the largest finite float rather than an infinity, and the remaining
  // cells are still computed, as 6 / 2 shows.
  EXPECT_EQ(fold(EOpDivide, floats({1, -1, 6}), floats({0, -0.0f, 2})), "f:3.40282347e+38 f:3.40282347e+38 f:3");
  EXPECT_EQ(fold(EOpDivide, ints({7}), ints({0})), "i:2147483647");
  // Two warnings come from the float cells and one from the int division. They do not stop the
  // fold, which still returns a constant.
  EXPECT_EQ(log(),
            "WARNING: 0:1: Divide by zero error during constant folding\n"
            "WARNING: 0:1: Divide by zero error during constant folding\n"
            "WARNING: 0:1: Divide by zero error during constant folding\n");
}

TEST_F(FoldingTest, ComparisonsGiveOneConstBool) {
  // Vectors compare as a whole: one differing component makes them unequal, and the result is a
  // single bool, not one per component.
  EXPECT_EQ(fold(EOpCompareNotEqual, floats({1, 2}), floats({1, 3})), "b:true");
  EXPECT_EQ(fold(EOpCompareEqual, floats({1, 2}), floats({1, 3})), "b:false");
  EXPECT_EQ(fold(EOpCompareNotEqual, floats({1, 2}), floats({1, 2})), "b:false");
  EXPECT_EQ(fold(EOpCompareLessThan, ints({2}), ints({3})), "b:true");
  EXPECT_EQ(fold(EOpCompareGreaterThan, ints({2}), ints({3})), "b:false");
  EXPECT_EQ(fold(EOpCompareLessThanOrEqual, ints({3}), ints({3})), "b:true");
  EXPECT_EQ(fold(EOpCompareGreaterThanOrEqual, floats({2}), floats({3})), "b:false");
  ConstantNode* result = ints({2})->foldOperation(EOpCompareLessThan, ints({3}), sink_);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getType().completeDescription(), "const mediump bool");
}

TEST_F(FoldingTest, LogicalOperators) {
  EXPECT_EQ(fold(EOpLogicalAnd, boolean(true), boolean(false)), "b:false");
  EXPECT_EQ(fold(EOpLogicalOr, boolean(true), boolean(false)), "b:true");
  // Exclusive or differs from or only when both sides are true, which this line covers.
  EXPECT_EQ(fold(EOpLogicalXor, boolean(true), boolean(true)), "b:false");
  EXPECT_EQ(fold(EOpLogicalXor, boolean(false), boolean(true)), "b:true");
  // Unary operators are folded through the same method with a null right operand.
  EXPECT_EQ(cellsText(boolean(true)->foldOperation(EOpNegateConditional, nullptr, sink_)), "b:false");
  EXPECT_EQ(cellsText(floats({1, -2})->foldOperation(EOpNegateValue, nullptr, sink_)), "f:-1 f:2");
}

TEST_F(FoldingTest, MatrixProducts) {
  const Type mat2 = matType(2, EQualConst);
  // Columns (1,2) and (3,4).
  EXPECT_EQ(fold(EOpMatrixTimesVector, floats({1, 2, 3, 4}, mat2), floats({1, 1})), "f:4 f:6");
  // With the vector on the left, each result is its dot product with one column: 1 + 2 = 3 and 3 +
  // 4 = 7.
  EXPECT_EQ(fold(EOpVectorTimesMatrix, floats({1, 1}), floats({1, 2, 3, 4}, mat2)), "f:3 f:7");
  // Each result column is the left matrix applied to a column of the right one: 5*(1,2) + 6*(3,4)
  // = (23,34) and 7*(1,2) + 8*(3,4) = (31,46). Swapped operands would start with 19 22, so the
  // order is tested too.
  EXPECT_EQ(fold(EOpMatrixMultiply, floats({1, 2, 3, 4}, mat2), floats({5, 6, 7, 8}, mat2)), "f:23 f:34 f:31 f:46");
  const Type mat3 = matType(3, EQualConst);
  EXPECT_EQ(fold(EOpMatrixMultiply, floats({1, 0, 0, 0, 1, 0, 0, 0, 1}, mat3), floats({1, 2, 3, 4, 5, 6, 7, 8, 9}, mat3)),
            "f:1 f:2 f:3 f:4 f:5 f:6 f:7 f:8 f:9");
  EXPECT_EQ(log(), "");
}

TEST_F(FoldingTest, InternalErrorsLeaveTheNodeUnfolded) {
  const Type imat = makeType(EBasicInt, 2, true, EQualConst);
  ConstantUnion* cells = newConstantCells(4);
  // The cells are filled so that the refusals below come from the int matrix type and not from
  // missing values.
  for (int i = 0; i < 4; ++i) cells[i].setInt(i);
  ConstantNode* intMatrix = builder_.AddConstant(cells, imat, 1);
  EXPECT_EQ(fold(EOpVectorTimesMatrix, ints({1, 1}), intMatrix), "<not folded>");
  EXPECT_EQ(fold(EOpMatrixTimesVector, intMatrix, ints({1, 1})), "<not folded>");
  EXPECT_EQ(fold(EOpMatrixMultiply, intMatrix, intMatrix), "<not folded>");
  EXPECT_EQ(fold(EOpDivide, boolean(true), boolean(true)), "<not folded>");
  EXPECT_EQ(fold(EOpMove, floats({1}), floats({2})), "<not folded>");
  // A constant without cells folds nothing, silently.
  EXPECT_EQ(builder_.AddConstant(nullptr, floatType(), 1)->foldOperation(EOpAdd, floats({1}), sink_), nullptr);
  // These three refusals share two messages in the log, so one of them returns null without
  // reporting anything.
  EXPECT_EQ(boolean(true)->foldOperation(EOpNegateValue, nullptr, sink_), nullptr);
  EXPECT_EQ(floats({1})->foldOperation(EOpNegateConditional, nullptr, sink_), nullptr);
  EXPECT_EQ(floats({1})->foldOperation(EOpSine, nullptr, sink_), nullptr);
  EXPECT_EQ(log(),
            "INTERNAL ERROR: 0:1: Constant Folding cannot be done for vector times matrix\n"
            "INTERNAL ERROR: 0:1: Constant Folding cannot be done for matrix times vector\n"
            "INTERNAL ERROR: 0:1: Constant Folding cannot be done for matrix multiply\n"
            "INTERNAL ERROR: 0:1: Constant folding cannot be done for \"/\"\n"
            "INTERNAL ERROR: 0:1: Invalid operator for constant folding\n"
            "INTERNAL ERROR: 0:1: Unary operation not folded into constant\n"
            "INTERNAL ERROR: 0:1: Unary operation not folded into constant\n");
}

// Compares structure constants whose nested fields lie flat in one run of cells: x, a, b and y at
// offsets 0 to 3.
class StructureEqualityTest : public FoldingTest {
 protected:
  // struct Inner { float a; int b; }; struct Outer { float x; Inner in; bool y; };
  void SetUp() override {
    FoldingTest::SetUp();
    // The list is placed in pool memory, so nothing here deletes it.
    TypeList* inner = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    inner->push_back(TypeLine{new Type(floatType()), 1});
    inner->push_back(TypeLine{new Type(makeType(EBasicInt)), 1});
    TypeList* outer = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    outer->push_back(TypeLine{new Type(floatType()), 1});
    // Inner counts as one field but takes two cells, which is why three fields make an object of
    // four cells.
    outer->push_back(TypeLine{new Type(inner, "Inner"), 1});
    outer->push_back(TypeLine{new Type(makeType(EBasicBool)), 1});
    outerType_ = Type(outer, "Outer");
    // The qualifier has to follow the assignment above, which replaces the whole type.
    outerType_.setQualifier(EQualConst);
  }
  ConstantNode* outer(float x, float a, int32_t b, bool y) {
    ConstantUnion* cells = newConstantCells(4);
    cells[0].setFloat(x);
    cells[1].setFloat(a);
    cells[2].setInt(b);
    cells[3].setBool(y);
    // The cells must have been written in declaration order, with Inner's fields in the place of
    // the nested structure, because the type alone says how to read them.
    return builder_.AddConstant(cells, outerType_, 1);
  }
  Type outerType_;
};

TEST_F(StructureEqualityTest, ComparesNestedFieldsAtTheirOffsets) {
  ASSERT_EQ(outerType_.objectSize(), 4);
  EXPECT_EQ(fold(EOpCompareEqual, outer(1, 2, 3, true), outer(1, 2, 3, true)), "b:true");
  // Each unequal pair differs in a single cell: b here, then y, then a. For y the comparison must
  // step over both cells of Inner; advancing by one cell per field would read b in its place.
  EXPECT_EQ(fold(EOpCompareEqual, outer(1, 2, 3, true), outer(1, 2, 4, true)), "b:false");
  EXPECT_EQ(fold(EOpCompareEqual, outer(1, 2, 3, true), outer(1, 2, 3, false)), "b:false");
  EXPECT_EQ(fold(EOpCompareNotEqual, outer(1, 2, 3, true), outer(1, 5, 3, true)), "b:true");
  EXPECT_EQ(fold(EOpCompareNotEqual, outer(1, 2, 3, true), outer(1, 2, 3, true)), "b:false");
  // Through the builder: the comparison of two structure constants folds.
  EXPECT_EQ(cellsText(builder_.AddBinaryMath(EOpCompareEqual, outer(0, 0, 0, false), outer(0, 0, 0, false), 0)),
            "b:true");
}

// Large constants compared again and again (every use of a constant variable
// shares its cells): the kept verdicts must be those a full comparison gives.
class LargeConstantEqualityTest : public FoldingTest {
 protected:
  static constexpr int32_t kCells = 100;
  void SetUp() override {
    FoldingTest::SetUp();
    Type* field = new Type(floatType());
    // One array field is enough to give the structure 100 cells.
    field->setArray(true, kCells);
    TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    fields->push_back(TypeLine{field, 1});
    type_ = Type(fields, "Big");
    type_.setQualifier(EQualConst);
  }
  ConstantUnion* cells(float last) {
    ConstantUnion* values = newConstantCells(kCells);
    for (int32_t i = 0; i < kCells - 1; ++i) values[i].setFloat(static_cast<float>(i));
    // The last cell is set apart so that two constants can differ only there, where a comparison
    // that stopped early would miss it.
    values[kCells - 1].setFloat(last);
    return values;
  }
  std::string compare(Operator op, ConstantUnion* left, ConstantUnion* right) {
    // Each call wraps the cells in new constant nodes, so a repeated comparison can be recognised
    // by its cells but not by its nodes.
    return cellsText(builder_.AddBinaryMath(op, builder_.AddConstant(left, type_, 1), builder_.AddConstant(right, type_, 1), 0));
  }
  Type type_;
};

TEST_F(LargeConstantEqualityTest, RepeatedComparisonsGiveTheFoldedVerdict) {
  ConstantUnion* plain = cells(1.0f);
  ConstantUnion* withNaN = cells(std::numeric_limits<float>::quiet_NaN());
  // Equal to plain in value but held in another array, so equality cannot be decided by address.
  ConstantUnion* samePlain = cells(1.0f);
  ConstantUnion* otherLast = cells(2.0f);
  // The second round repeats the same pairs, so a verdict kept from the first has to match the one
  // computed then.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(compare(EOpCompareEqual, plain, plain), "b:true");
    EXPECT_EQ(compare(EOpCompareNotEqual, plain, plain), "b:false");
    // A NaN is unequal to itself, so the same constant is unequal to itself.
    EXPECT_EQ(compare(EOpCompareEqual, withNaN, withNaN), "b:false");
    // Equality and inequality must stay opposites for the same pair, even when the constant
    // contains a NaN.
    EXPECT_EQ(compare(EOpCompareNotEqual, withNaN, withNaN), "b:true");
    EXPECT_EQ(compare(EOpCompareEqual, plain, samePlain), "b:true");
    EXPECT_EQ(compare(EOpCompareEqual, plain, otherLast), "b:false");
    // The unequal pair from the line above, now with its operands swapped and the opposite
    // operator.
    EXPECT_EQ(compare(EOpCompareNotEqual, otherLast, plain), "b:true");
  }
}

}  // namespace
}  // namespace esslc
