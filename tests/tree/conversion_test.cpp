/*
 * Checks conversions between bool, int and float in the tree builder. A constant operand comes
 * back from AddUnaryMath as a new constant, read as text through cellsText, while a symbol comes
 * back wrapped in a unary conversion node. The later tests call AddConversion and PromoteConstant
 * directly to reach their refusals. Comparing log() with the empty string separates a silent
 * refusal from one that reports an internal error.
 */
#include <cmath>
#include <limits>
#include <string>

#include "tree_fixture.h"

namespace esslc {
namespace {

class ConversionTest : public TreeTest {};

TEST_F(ConversionTest, ScalarConstructorsConvertConstantsInPlace) {
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructInt, floats({2.7f}), 0)), "i:2");
  // Conversion truncates toward zero: -2.7 becomes -2, where rounding down would give -3.
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructInt, floats({-2.7f}), 0)), "i:-2");
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructBool, floats({0.0f}), 0)), "b:false");
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructBool, ints({0, -3}), 0)), "b:false b:true");
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructFloat, boolean(true), 0)), "f:1");
  // 16777217 is 2^24 + 1, which has no exact float. It lies halfway between two floats and rounds
  // to the even one, 16777216.
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructFloat, ints({-7, 16777217}), 0)), "f:-7 f:16777216");
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructInt, boolean(true), 0)), "i:1");

  // The promoted constant keeps the shape, precision and qualifier.
  TypedNode* promoted = builder_.AddUnaryMath(EOpConstructInt, floats({1, 2, 3}), 0);
  EXPECT_EQ(promoted->getType().completeDescription(), "const mediump 3-component vector of int");
  EXPECT_EQ(log(), "");
}

TEST_F(ConversionTest, FloatToIntSaturatesInsteadOfOverflowing) {
  const float infinity = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Casting a float outside the int range is undefined in C++, so these cells need explicit
  // handling: values beyond either end, infinities included, take the nearest limit, and NaN gives
  // 0.
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructInt, floats({1e30f, -1e30f, infinity, -infinity, nan}), 0)),
            "i:2147483647 i:-2147483648 i:2147483647 i:-2147483648 i:0");
  // The last floats on either side of the range.
  EXPECT_EQ(cellsText(builder_.AddUnaryMath(EOpConstructInt, floats({2147483520.0f, -2147483648.0f, 2147483648.0f}), 0)),
            "i:2147483520 i:-2147483648 i:2147483647");
}

TEST_F(ConversionTest, NonConstantOperandsGetConversionNodes) {
  SymbolNode* i = symbol("i", makeType(EBasicInt, 2, false, EQualUniform, EPrecHigh));
  i->setLine(makeLocation(0, 5));
  TypedNode* converted = builder_.AddUnaryMath(EOpConstructFloat, i, 0);
  ASSERT_NE(converted, nullptr);
  ASSERT_NE(converted->asUnary(), nullptr);
  EXPECT_EQ(converted->asUnary()->getOp(), EOpConvertIntToFloat);
  EXPECT_EQ(converted->asUnary()->getOperand(), i);
  EXPECT_EQ(converted->getType().completeDescription(), "2-component vector of float");
  // The description above shows no precision, so the operand's high precision is checked
  // separately.
  EXPECT_EQ(converted->getPrecision(), EPrecHigh);
  // The call passed 0 as its last argument, so this location can only come from the operand.
  EXPECT_EQ(converted->getLine(), makeLocation(0, 5));

  const struct {
    Operator op;
    BasicType source;
    Operator conversion;
  } cases[] = {
      {EOpConstructFloat, EBasicBool, EOpConvertBoolToFloat}, {EOpConstructInt, EBasicFloat, EOpConvertFloatToInt},
      {EOpConstructInt, EBasicBool, EOpConvertBoolToInt},     {EOpConstructBool, EBasicFloat, EOpConvertFloatToBool},
      {EOpConstructBool, EBasicInt, EOpConvertIntToBool},
  };
  // With the int to float case above, the table covers all six conversions between two different
  // types of bool, int and float.
  for (const auto& c : cases) {
    TypedNode* node = builder_.AddUnaryMath(c.op, symbol("x", makeType(c.source)), 0);
    ASSERT_NE(node, nullptr) << c.op;
    ASSERT_NE(node->asUnary(), nullptr) << c.op;
    EXPECT_EQ(node->asUnary()->getOp(), c.conversion) << c.op;
  }

  // A float operand of a float constructor is already right.
  SymbolNode* f = symbol("f", floatType(3));
  EXPECT_EQ(builder_.AddUnaryMath(EOpConstructFloat, f, 0), f);
}

TEST_F(ConversionTest, AddConversionRefusals) {
  const Type sampler = makeType(EBasicSampler2D);
  EXPECT_EQ(builder_.AddConversion(EOpConstructFloat, floatType(), symbol("s", sampler)), nullptr);
  EXPECT_EQ(builder_.AddConversion(EOpMove, floatType(), symbol("v", makeType(EBasicVoid))), nullptr);
  Type array = floatType();
  array.setArray(true, 2);
  // Float to int has a conversion operator, so it is the array that causes this refusal.
  EXPECT_EQ(builder_.AddConversion(EOpConstructInt, makeType(EBasicInt), symbol("a", array)), nullptr);
  // Outside the scalar constructors only the basic type has to agree.
  SymbolNode* v = symbol("v", floatType(3));
  // A 3-component operand passes for a scalar float target and is returned as the same node.
  EXPECT_EQ(builder_.AddConversion(EOpAdd, floatType(), v), v);
  EXPECT_EQ(builder_.AddConversion(EOpAdd, makeType(EBasicInt), v), nullptr);
  EXPECT_EQ(log(), "");
  // A constructor conversion to the operand's own basic type has no
  // conversion operator; the builder never asks for one.
  v->setLine(makeLocation(0, 12));
  EXPECT_EQ(builder_.AddConversion(EOpConstructFloat, floatType(), v), nullptr);
  EXPECT_EQ(log(), "INTERNAL ERROR: 0:12: Bad promotion node\n");
}

TEST_F(ConversionTest, PromoteConstantInternalErrors) {
  ConstantUnion* cell = newConstantCells(1);
  cell->setInt(0);
  ConstantNode* sampler = builder_.AddConstant(cell, makeType(EBasicSampler2D), makeLocation(0, 3));
  // The first call fails on the constant's own type and the second on the requested type, each
  // with its own message at the constant's location.
  EXPECT_EQ(builder_.PromoteConstant(EBasicFloat, sampler), nullptr);
  EXPECT_EQ(builder_.PromoteConstant(EBasicVoid, ints({1})), nullptr);
  EXPECT_EQ(log(),
            "INTERNAL ERROR: 0:3: Cannot promote\n"
            "INTERNAL ERROR: 0:1: Incorrect data type found\n");
}

}  // namespace
}  // namespace esslc
