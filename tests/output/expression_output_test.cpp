// Expressions print with a parenthesis pair around every operator, built-ins
// and constructors as calls, and symbols under their own names.
#include <functional>

#include "comma_locale.h"
#include "tree_fixture.h"

namespace esslc {
namespace {

// One row of a test: the expected text and a function that builds the tree. The tree is built only
// when expectAll reaches the row, not when the table is set up.
struct ExpressionCase {
  const char* expected;
  std::function<TreeNode*()> build;
};

class ExpressionOutputTest : public TreeTest {
 protected:
  // Builds and prints the rows in order. EXPECT_EQ lets the later rows run after a mismatch, so
  // one run shows all the wrong ones. The builders may capture the test's locals by reference
  // because they are called before expectAll returns.
  void expectAll(const std::vector<ExpressionCase>& cases) {
    for (const ExpressionCase& c : cases) EXPECT_EQ(written(c.build()), c.expected);
  }
  SymbolNode* x() { return symbol("x", scalar(EBasicFloat)); }
  SymbolNode* y() { return symbol("y", scalar(EBasicFloat)); }
  // Named v in the output, with three components; rows that need another size or component type
  // build their own symbol.
  SymbolNode* v3() { return symbol("v", vec(3)); }
};

TEST_F(ExpressionOutputTest, BinaryOperatorsAreParenthesised) {
  expectAll({
      {"(x + y)", [&] { return binary(EOpAdd, x(), y()); }},
      {"(x - y)", [&] { return binary(EOpSubtract, x(), y()); }},
      {"(x * y)", [&] { return binary(EOpComponentWiseMultiply, x(), y()); }},
      {"(v * x)", [&] { return binary(EOpVectorScale, v3(), x()); }},
      {"(v * m)", [&] { return binary(EOpVectorTimesMatrix, v3(), symbol("m", mat(3))); }},
      {"(m * v)", [&] { return binary(EOpMatrixTimesVector, symbol("m", mat(3)), v3()); }},
      {"(m * x)", [&] { return binary(EOpMatrixScale, symbol("m", mat(3)), x()); }},
      {"(m * n)", [&] { return binary(EOpMatrixMultiply, symbol("m", mat(3)), symbol("n", mat(3))); }},
      {"(x / y)", [&] { return binary(EOpDivide, x(), y()); }},
      {"(x == y)", [&] { return binary(EOpCompareEqual, x(), y()); }},
      {"(x != y)", [&] { return binary(EOpCompareNotEqual, x(), y()); }},
      {"(x < y)", [&] { return binary(EOpCompareLessThan, x(), y()); }},
      {"(x > y)", [&] { return binary(EOpCompareGreaterThan, x(), y()); }},
      {"(x <= y)", [&] { return binary(EOpCompareLessThanOrEqual, x(), y()); }},
      {"(x >= y)", [&] { return binary(EOpCompareGreaterThanOrEqual, x(), y()); }},
      {"(p || q)", [&] { return binary(EOpLogicalOr, symbol("p", scalar(EBasicBool)), symbol("q", scalar(EBasicBool))); }},
      {"(p ^^ q)", [&] { return binary(EOpLogicalXor, symbol("p", scalar(EBasicBool)), symbol("q", scalar(EBasicBool))); }},
      {"(p && q)", [&] { return binary(EOpLogicalAnd, symbol("p", scalar(EBasicBool)), symbol("q", scalar(EBasicBool))); }},
      // a = b * c
      {"(x = (y * 2.0))", [&] { return binary(EOpMove, x(), binary(EOpComponentWiseMultiply, y(), floatConst(2.0f))); }},
      {"(x += y)", [&] { return binary(EOpAddInto, x(), y()); }},
      {"(x -= y)", [&] { return binary(EOpSubtractInto, x(), y()); }},
      {"(x *= y)", [&] { return binary(EOpMultiplyInto, x(), y()); }},
      {"(v *= m)", [&] { return binary(EOpVectorTimesMatrixInto, v3(), symbol("m", mat(3))); }},
      {"(v *= x)", [&] { return binary(EOpVectorScaleInto, v3(), x()); }},
      {"(m *= x)", [&] { return binary(EOpMatrixScaleInto, symbol("m", mat(3)), x()); }},
      {"(m *= n)", [&] { return binary(EOpMatrixMultiplyInto, symbol("m", mat(3)), symbol("n", mat(3))); }},
      {"(x /= y)", [&] { return binary(EOpDivideInto, x(), y()); }},
  });
}

TEST_F(ExpressionOutputTest, SelectionsIndexingAndInitialisation) {
  // The field g is number 1 counting from 0, which is the index the s.g row passes.
  Type s = structure("S", {{scalar(EBasicFloat), "f"}, {vec(2), "g"}});
  // Indexing and swizzles bind tighter than any operator, so they get no parentheses. Swizzle
  // offsets 0 to 3 give x, y, z and w, and offsets outside that range are dropped: {0, 7, -1, 3}
  // leaves 0 and 3 and prints xw.
  expectAll({
      {"a[2]", [&] { return binary(EOpDirectIndex, symbol("a", arrayOf(scalar(EBasicFloat), 4)), intConst(2)); }},
      {"a[i]", [&] { return binary(EOpIndirectIndex, symbol("a", arrayOf(scalar(EBasicFloat), 4)),
                                   symbol("i", scalar(EBasicInt))); }},
      // The field name comes from the node's type, the field number is not written.
      {"s.g", [&] {
         Type field = vec(2);
         // Without this call the result type would carry no field name for the writer to print;
         // the type of s alone does not supply it.
         field.setFieldName("g");
         return binary(EOpDirectIndexForStructure, symbol("s", s), intConst(1), field);
       }},
      // v.bgr comes out in xyzw letters.
      {"v.zyx", [&] { return swizzle(v3(), {2, 1, 0}, vec(3)); }},
      {"v.xw", [&] { return swizzle(symbol("v", vec(4)), {0, 7, -1, 3}, vec(2)); }},
      // Initialisation has no parentheses and its right side no array size.
      {"x = y", [&] { return binary(EOpInitialize, x(), symbol("y", arrayOf(scalar(EBasicFloat), 3))); }},
      // An operator the writer has no text for prints its operands only.
      {"xy", [&] { return binary(EOpNull, x(), y()); }},
  });
}

TEST_F(ExpressionOutputTest, UnaryOperatorsAndConversions) {
  // A conversion prints as a constructor call whose name joins the target's basic type with the
  // operand's size: a bool operand of size 3 converted to float gives vec3(p), a scalar int gives
  // float(n). Negation differs by operand as well, with ! for a scalar bool and the function not()
  // for a vector. The last row has an operator with no unary text, so only its operand remains.
  expectAll({
      {"(-x)", [&] { return unary(EOpNegateValue, x()); }},
      {"(!p)", [&] { return unary(EOpNegateConditional, symbol("p", scalar(EBasicBool))); }},
      {"not(p)", [&] { return unary(EOpVectorLogicalNot, symbol("p", vec(3, EBasicBool))); }},
      {"(x++)", [&] { return unary(EOpPostIncrement, x()); }},
      {"(x--)", [&] { return unary(EOpPostDecrement, x()); }},
      {"(++x)", [&] { return unary(EOpPreIncrement, x()); }},
      {"(--x)", [&] { return unary(EOpPreDecrement, x()); }},
      {"bool(n)", [&] { return unary(EOpConvertIntToBool, symbol("n", scalar(EBasicInt))); }},
      {"bvec2(v)", [&] { return unary(EOpConvertFloatToBool, symbol("v", vec(2))); }},
      {"float(n)", [&] { return unary(EOpConvertIntToFloat, symbol("n", scalar(EBasicInt))); }},
      {"vec3(p)", [&] { return unary(EOpConvertBoolToFloat, symbol("p", vec(3, EBasicBool))); }},
      {"int(x)", [&] { return unary(EOpConvertFloatToInt, x()); }},
      {"ivec4(p)", [&] { return unary(EOpConvertBoolToInt, symbol("p", vec(4, EBasicBool))); }},
      // A conversion of an operand with an impossible size has no constructor.
      {"w", [&] { return unary(EOpConvertIntToFloat, symbol("w", vec(5, EBasicInt))); }},
      {"radians(x)", [&] { return unary(EOpRadians, x()); }},
      {"inversesqrt(x)", [&] { return unary(EOpInverseSqrt, x()); }},
      {"ceil(x)", [&] { return unary(EOpCeiling, x()); }},
      {"fract(x)", [&] { return unary(EOpFraction, x()); }},
      {"atan(x)", [&] { return unary(EOpArcTangent, x()); }},
      {"dFdx(x)", [&] { return unary(EOpDFdx, x()); }},
      {"fwidth(x)", [&] { return unary(EOpFwidth, x()); }},
      {"all(p)", [&] { return unary(EOpAll, symbol("p", vec(2, EBasicBool))); }},
      {"x", [&] { return unary(EOpAdd, x()); }},
  });
}

TEST_F(ExpressionOutputTest, CallsConstructorsAndBuiltInFunctions) {
  // The structure constructor takes its name from the node's type, so this "Light" is the text
  // expected in the Light(v, x) row.
  Type s = structure("Light", {{vec(3), "color"}, {scalar(EBasicFloat), "range"}});
  // The kind of node decides the text as much as the operator does. EOpComponentWiseMultiply is *
  // in a binary node but matrixCompMult in an aggregate, and EOpCompareLessThanOrEqual is <= in
  // one and lessThanEqual in the other. EOpArcTangent prints as atan with one operand or with two.
  // A change to the text of an operator therefore has to be checked for each kind of node that can
  // hold it.
  expectAll({
      // Calls are named by the callee's decorated name, cut at its "(".
      {"texture2D(s, t)", [&] {
         // The aggregate carries the decorated name as its last argument; the writer keeps only
         // what stands before the first parenthesis, here texture2D.
         return aggregate(EOpFunctionCall, {symbol("s", scalar(EBasicSampler2D)), symbol("t", vec(2))}, vec(4),
                          "texture2D(s21;vf2;");
       }},
      {"shade()", [&] { return aggregate(EOpFunctionCall, {}, vec(3), "shade("); }},
      // The comma keeps its parentheses, so that as one argument of a call
      // it stays one argument.
      {"(x, y)", [&] { return aggregate(EOpComma, {x(), y()}); }},
      {"vec2((x, y), x)", [&] { return aggregate(EOpConstructVec2, {aggregate(EOpComma, {x(), y()}), x()}, vec(2)); }},
      {"Light(v, x)", [&] { return aggregate(EOpConstructStructure, {v3(), x()}, s); }},
      {"vec3(x, y, x)", [&] { return aggregate(EOpConstructVec3, {x(), y(), x()}, vec(3)); }},
      {"bvec4(p)", [&] { return aggregate(EOpConstructBVec4, {symbol("p", scalar(EBasicBool))}, vec(4, EBasicBool)); }},
      {"ivec2(x, y)", [&] { return aggregate(EOpConstructIVec2, {x(), y()}, vec(2, EBasicInt)); }},
      {"mat2(v)", [&] { return aggregate(EOpConstructMat2, {symbol("v", vec(4))}, mat(2)); }},
      {"int(x)", [&] { return aggregate(EOpConstructInt, {x()}, scalar(EBasicInt)); }},
      {"float(n)", [&] { return aggregate(EOpConstructFloat, {symbol("n", scalar(EBasicInt))}); }},
      {"bool(x)", [&] { return aggregate(EOpConstructBool, {x()}, scalar(EBasicBool)); }},
      {"pow(x, y)", [&] { return aggregate(EOpPow, {x(), y()}); }},
      {"clamp(x, y, x)", [&] { return aggregate(EOpClamp, {x(), y(), x()}); }},
      {"smoothstep(x, y, x)", [&] { return aggregate(EOpSmoothStep, {x(), y(), x()}); }},
      {"matrixCompMult(m, m)", [&] { return aggregate(EOpComponentWiseMultiply, {symbol("m", mat(2)), symbol("m", mat(2))}); }},
      {"lessThanEqual(v, v)", [&] { return aggregate(EOpCompareLessThanOrEqual, {v3(), v3()}); }},
      {"notEqual(v, v)", [&] { return aggregate(EOpVectorNotEqual, {v3(), v3()}); }},
      {"atan(y, x)", [&] { return aggregate(EOpArcTangent, {y(), x()}); }},
      {"faceforward(v, v, v)", [&] { return aggregate(EOpFaceForward, {v3(), v3(), v3()}); }},
      // An aggregate without an operator of its own prints its children in a row.
      {"xy", [&] { return aggregate(EOpNull, {x(), y()}); }},
  });
}

TEST_F(ExpressionOutputTest, ConditionalExpressionWrapsEachPart) {
  // The condition and both branches each get a pair, and the whole gets another. These come on top
  // of the pair an operator brings itself, which is why x + y stands in two pairs while x stands
  // in one.
  TreeNode* node = new SelectionNode(symbol("c", scalar(EBasicBool)), x(), binary(EOpAdd, x(), y()), scalar(EBasicFloat));
  EXPECT_EQ(written(node), "((c) ? (x) : ((x + y)))");
}

TEST_F(ExpressionOutputTest, ConstantsScalarsBareVectorsAsConstructors) {
  // Listed here in declaration order, which is also the order in which a constant's values are
  // consumed: n takes one value and flags takes two.
  Type inner = structure("T", {{scalar(EBasicInt), "n"}, {vec(2, EBasicBool), "flags"}});
  Type outer = structure("S", {{scalar(EBasicFloat), "a"}, {inner, "t"}, {vec(2), "b"}});
  // Floats print with up to eight significant digits, and whole numbers gain ".0" so that they
  // stay float literals. So 0.1f, which is stored as about 0.1000000015, prints as 0.1, while
  // 1e-5f is stored slightly low and prints as 9.9999997e-06. Scalars stand bare, even negative
  // ones, and vectors and matrices list their components in one constructor call.
  expectAll({
      {"2.0", [&] { return floatConst(2.0f); }},
      {"0.1", [&] { return floatConst(0.1f); }},
      {"9.9999997e-06", [&] { return floatConst(1e-5f); }},
      {"-7", [&] { return intConst(-7); }},
      {"true", [&] { return constant(scalar(EBasicBool), {b(true)}); }},
      {"vec3(1.0, 0.5, 0.0)", [&] { return constant(vec(3), {f(1.0f), f(0.5f), f(0.0f)}); }},
      {"mat2(1.0, 0.0, 0.0, 1.0)", [&] { return constant(mat(2), {f(1), f(0), f(0), f(1)}); }},
      {"ivec2(3, -4)", [&] { return constant(vec(2, EBasicInt), {i(3), i(-4)}); }},
      {"bvec2(false, true)", [&] { return constant(vec(2, EBasicBool), {b(false), b(true)}); }},
      // Nested structures are nested constructor calls.
      {"S(1.5, T(3, bvec2(true, false)), vec2(0.0, -2.0))", [&] {
         // A structure constant is one flat list of values, with no marks where the inner
         // structure begins. Walking the fields of S shares out the six: 1.5 goes to a, then 3,
         // true and false fill T, and 0.0 and -2.0 are left for b. The number and order of the
         // values must match the fields.
         return constant(outer, {f(1.5f), i(3), b(true), b(false), f(0.0f), f(-2.0f)});
       }},
  });
}

TEST_F(ExpressionOutputTest, ConstantsIgnoreACommaDecimalLocale) {
  std::string whyNot;
  std::string locale = esslc_test::commaDecimalLocale(whyNot);
  // Without a comma-decimal locale the check would prove nothing, so the test is reported as
  // skipped with the reason.
  if (locale.empty()) GTEST_SKIP() << whyNot;
  esslc_test::ScopedNumericLocale scoped(locale);
  // A decimal comma would do more than look wrong: vec2(0,5, -1,0) would read as a call with four
  // arguments. The vector covers numbers inside a constructor, and the scalar covers a bare one
  // that needs all eight digits.
  EXPECT_EQ(written(binary(EOpAdd, constant(vec(2), {f(0.5f), f(-1.0f)}), floatConst(0.33333334f))),
            "(vec2(0.5, -1.0) + 0.33333334)");
}

}  // namespace
}  // namespace esslc
