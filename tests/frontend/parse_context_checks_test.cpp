/*
 * Calls the context's semantic checks one at a time on hand-built nodes, types and type specs,
 * without parsing any source. A check returns true when it has reported an error, so most tests
 * compare both the return value and the exact message text. Messages and the error count build up
 * within a test, which is why loops over cases clear the log first. Some checks also change what
 * they are given, such as an array size, a parameter type or a const spec, and the tests pin the
 * value left behind after a failure.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

using ParseContextChecksTest = ParseContextTest;

// Only float and int need a precision; bool and sampler2D pass with EPrecNone.
TEST_F(ParseContextChecksTest, PrecisionIsRequiredForFloatAndInt) {
  struct Case {
    Precision precision;
    BasicType basicType;
    // Also gives the expected result: an empty string means that the check returns false.
    const char* expected;
  };
  const Case cases[] = {
      {EPrecNone, EBasicFloat, "ERROR: 0:1: '' : No precision specified for (float) \n"},
      {EPrecNone, EBasicInt, "ERROR: 0:1: '' : No precision specified (int) \n"},
      {EPrecMedium, EBasicFloat, ""},
      {EPrecLow, EBasicInt, ""},
      {EPrecNone, EBasicBool, ""},
      {EPrecNone, EBasicSampler2D, ""},
  };
  for (const Case& c : cases) {
    clearLog();
    bool reported = context().checkPrecision(kLine, c.precision, c.basicType);
    EXPECT_EQ(log(), c.expected) << basicTypeText(c.basicType) << " " << c.precision;
    EXPECT_EQ(reported, *c.expected != '\0');
  }
}

// How the grammar fills a declaration's missing precision before the check:
// from the innermost precision statement in force.
TEST_F(ParseContextChecksTest, DefaultPrecisionSatisfiesTheCheck) {
  // No default exists yet, so the lookup gives a precision that the check rejects.
  EXPECT_TRUE(context().checkPrecision(kLine, table().defaultPrecisionFor(EBasicFloat), EBasicFloat));
  table().declareDefaultPrecision(EBasicFloat, EPrecMedium);
  table().pushLevel();
  // The float default was declared one level further out and is still found from the new level.
  // The int has no default on either level and is reported.
  EXPECT_FALSE(context().checkPrecision(kLine, table().defaultPrecisionFor(EBasicFloat), EBasicFloat));
  EXPECT_TRUE(context().checkPrecision(kLine, table().defaultPrecisionFor(EBasicInt), EBasicInt));
  table().popLevel();
  EXPECT_EQ(log(),
            "ERROR: 0:1: '' : No precision specified for (float) \n"
            "ERROR: 0:1: '' : No precision specified (int) \n");
}

// A null node counts as a failed check, not as something to skip: five calls give five errors. The
// array size passed in keeps its value.
TEST_F(ParseContextChecksTest, MissingNodesFailWithTheCheckMessage) {
  int32_t size = 5;
  EXPECT_TRUE(context().checkConstant(nullptr));
  EXPECT_TRUE(context().checkInteger(nullptr, "[]"));
  // The cast selects the overload for nodes, since checkBoolean also takes a type spec.
  EXPECT_TRUE(context().checkBoolean(kLine, static_cast<TypedNode*>(nullptr)));
  EXPECT_TRUE(context().checkArraySize(kLine, nullptr, size));
  EXPECT_TRUE(context().checkLValue(kLine, "=", nullptr));
  EXPECT_EQ(context().errorCount, 5);
  EXPECT_EQ(size, 5);
}

TEST_F(ParseContextChecksTest, ConstantExpressionRequired) {
  EXPECT_FALSE(context().checkConstant(intConstant(3)));
  Variable* v = declare("v", Type(EBasicInt, EPrecMedium, EQualGlobal));
  SymbolNode* node = symbol(v);
  node->setLine(makeLocation(0, 9));
  EXPECT_TRUE(context().checkConstant(node));
  EXPECT_EQ(log(), "ERROR: 0:9: '' : constant expression required \n");
}

// The check asks for an int scalar, not for a constant. A vector of two ints fails, and so does
// the float 1.0 although its value is whole.
TEST_F(ParseContextChecksTest, IntegerAcceptsNonConstantIntScalarAndRejectsIvec2) {
  Variable* i = declare("i", Type(EBasicInt, EPrecMedium, EQualTemporary));
  EXPECT_FALSE(context().checkInteger(symbol(i), "[]"));
  Variable* v = declare("iv", Type(EBasicInt, EPrecMedium, EQualTemporary, 2));
  EXPECT_TRUE(context().checkInteger(symbol(v), "[]"));
  EXPECT_TRUE(context().checkInteger(floatConstant(1.0f), "[]"));
  EXPECT_EQ(log(),
            "ERROR: 0:1: '[]' : integer expression required \n"
            "ERROR: 0:1: '[]' : integer expression required \n");
}

TEST_F(ParseContextChecksTest, GlobalScope) {
  EXPECT_FALSE(context().checkGlobalScope(kLine, true, "uniform"));
  EXPECT_TRUE(context().checkGlobalScope(kLine, false, "uniform"));
  EXPECT_EQ(log(), "ERROR: 0:1: 'uniform' : only allowed at global scope \n");
}

// Being of basic type bool is not enough: a bool vector and a bool array are rejected along with
// the float types.
TEST_F(ParseContextChecksTest, BooleanNodeMustBeABoolScalar) {
  const char* message = "ERROR: 0:1: '' : boolean expression expected \n";
  struct Case {
    Type type;
    bool reported;
  };
  Type boolArray(EBasicBool);
  boolArray.setArray(true, 2);
  const Case cases[] = {
      {Type(EBasicBool), false},
      {Type(EBasicBool, EPrecNone, EQualTemporary, 2), true},
      {Type(EBasicFloat), true},
      {Type(EBasicFloat, EPrecNone, EQualTemporary, 2, true), true},
      {boolArray, true},
  };
  for (const Case& c : cases) {
    clearLog();
    SymbolNode* node = new SymbolNode(1, "b", c.type);
    EXPECT_EQ(context().checkBoolean(kLine, node), c.reported) << c.type.completeDescription();
    EXPECT_EQ(log(), c.reported ? message : "") << c.type.completeDescription();
  }
}

// The overload for type specs keeps the same rule as the one for nodes: a vector, an array or
// another basic type is reported.
TEST_F(ParseContextChecksTest, BooleanTypeSpec) {
  EXPECT_FALSE(context().checkBoolean(kLine, spec(EBasicBool)));
  EXPECT_TRUE(context().checkBoolean(kLine, spec(EBasicBool, EQualTemporary, EPrecNone, 3)));
  TypeSpec array = spec(EBasicBool);
  array.setArray(true, 2);
  EXPECT_TRUE(context().checkBoolean(kLine, array));
  EXPECT_TRUE(context().checkBoolean(kLine, spec(EBasicInt)));
  EXPECT_EQ(context().errorCount, 3);
}

// It takes both a sampler and a direction that writes back to fail; a sampler passed in and a
// float passed out are fine. The message names the sampler's own type.
TEST_F(ParseContextChecksTest, SamplersCannotBeOutputParameters) {
  EXPECT_FALSE(context().checkSamplerParameter(kLine, EQualIn, Type(EBasicSampler2D)));
  EXPECT_FALSE(context().checkSamplerParameter(kLine, EQualOut, Type(EBasicFloat)));
  EXPECT_TRUE(context().checkSamplerParameter(kLine, EQualOut, Type(EBasicSampler2D)));
  EXPECT_TRUE(context().checkSamplerParameter(kLine, EQualInOut, Type(EBasicSamplerCube)));
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'sampler2D' : samplers cannot be output parameters \n"
            "ERROR: 0:1: 'samplerCube' : samplers cannot be output parameters \n");
}

TEST_F(ParseContextChecksTest, ArraySize) {
  // A value that none of the calls would produce, so that an untouched size can be told from a
  // written one.
  int32_t size = 77;
  EXPECT_FALSE(context().checkArraySize(kLine, intConstant(4), size));
  EXPECT_EQ(size, 4);
  EXPECT_EQ(log(), "");

  // A constant that is not positive is reported and replaced by 1, so that the caller goes on with
  // a usable size.
  EXPECT_TRUE(context().checkArraySize(kLine, intConstant(0), size));
  EXPECT_EQ(size, 1);
  EXPECT_TRUE(context().checkArraySize(kLine, intConstant(-3), size));
  EXPECT_EQ(size, 1);
  EXPECT_EQ(log(),
            "ERROR: 0:1: '' : array size must be a positive integer \n"
            "ERROR: 0:1: '' : array size must be a positive integer \n");

  clearLog();
  // Without a constant integer there is no value to correct, so the size is left alone. That
  // covers the constant 2.0, which is a float, and an int variable, which is not constant.
  size = 77;
  EXPECT_TRUE(context().checkArraySize(kLine, floatConstant(2.0f), size));
  Variable* n = declare("n", Type(EBasicInt, EPrecMedium, EQualGlobal));
  EXPECT_TRUE(context().checkArraySize(kLine, symbol(n), size));
  EXPECT_EQ(size, 77);
  EXPECT_EQ(log(),
            "ERROR: 0:1: '' : array size must be a constant integer expression \n"
            "ERROR: 0:1: '' : array size must be a constant integer expression \n");
}

TEST_F(ParseContextChecksTest, ParameterQualifiers) {
  struct Case {
    // The qualifier written before the direction; EQualTemporary stands for none, as those rows
    // pass and take the direction unchanged.
    Qualifier outer;
    Qualifier direction;
    Qualifier resulting;  // the parameter type's qualifier afterwards
    const char* expected;
  };
  // const goes only with in, and the two merge into EQualConstIn. Other outer qualifiers such as
  // uniform are rejected whatever the message of the const rows says about direction, and a
  // rejected pair leaves the type temporary.
  const Case cases[] = {
      {EQualConst, EQualIn, EQualConstIn, ""},
      {EQualConst, EQualOut, EQualTemporary, "ERROR: 0:1: 'const' : qualifier not allowed with  out\n"},
      {EQualConst, EQualInOut, EQualTemporary, "ERROR: 0:1: 'const' : qualifier not allowed with  inout\n"},
      {EQualTemporary, EQualIn, EQualIn, ""},
      {EQualTemporary, EQualOut, EQualOut, ""},
      {EQualTemporary, EQualInOut, EQualInOut, ""},
      {EQualUniform, EQualIn, EQualTemporary,
       "ERROR: 0:1: 'uniform' : qualifier not allowed on function parameter \n"},
      {EQualVaryingIn, EQualOut, EQualTemporary,
       "ERROR: 0:1: 'varying' : qualifier not allowed on function parameter \n"},
  };
  for (const Case& c : cases) {
    clearLog();
    // A fresh type for each case, because the check writes the resulting qualifier into it.
    Type type(EBasicFloat, EPrecMedium, EQualTemporary);
    bool reported = context().checkParameterQualifier(kLine, c.outer, c.direction, type);
    EXPECT_EQ(log(), c.expected) << qualifierText(c.outer) << " " << qualifierText(c.direction);
    EXPECT_EQ(reported, *c.expected != '\0');
    EXPECT_EQ(type.getQualifier(), c.resulting) << qualifierText(c.outer) << " " << qualifierText(c.direction);
  }
}

TEST_F(ParseContextChecksTest, VoidIsNoVariableType) {
  EXPECT_FALSE(context().checkVoid(kLine, text("a"), spec(EBasicFloat)));
  EXPECT_TRUE(context().checkVoid(kLine, text("a"), spec(EBasicVoid)));
  EXPECT_EQ(log(), "ERROR: 0:1: 'a' : illegal use of type 'void' \n");
}

// The failing check also rewrites the caller's spec: const becomes temporary, so code after it no
// longer sees a constant that has no value. A spec with another qualifier passes and is not
// changed.
TEST_F(ParseContextChecksTest, ConstMustBeInitializedAndBecomesTemporary) {
  TypeSpec constant = spec(EBasicFloat, EQualConst);
  EXPECT_TRUE(context().checkConstInitialized(kLine, text("c"), constant));
  EXPECT_EQ(constant.qualifier, EQualTemporary);
  EXPECT_EQ(log(), "ERROR: 0:1: 'c' : variables with qualifier 'const' must be initialized \n");

  TypeSpec uniform = spec(EBasicFloat, EQualUniform);
  EXPECT_FALSE(context().checkConstInitialized(kLine, text("u"), uniform));
  EXPECT_EQ(uniform.qualifier, EQualUniform);
}

// The specs are not arrays themselves; the check judges the qualifier alone. The first is made
// with EPrecNone and still reads mediump in the message, where the 4 is the vector size and not an
// array size.
TEST_F(ParseContextChecksTest, ArraysOfAttributesAndConstantsAreRejected) {
  EXPECT_TRUE(context().checkArrayQualifier(kLine, spec(EBasicFloat, EQualAttribute, EPrecNone, 4)));
  EXPECT_TRUE(context().checkArrayQualifier(kLine, spec(EBasicInt, EQualConst, EPrecHigh)));
  EXPECT_FALSE(context().checkArrayQualifier(kLine, spec(EBasicFloat, EQualUniform)));
  EXPECT_FALSE(context().checkArrayQualifier(kLine, spec(EBasicFloat, EQualVaryingOut)));
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'attribute mediump 4-component vector of float' : cannot declare arrays of this qualifier \n"
            "ERROR: 0:1: 'const highp int' : cannot declare arrays of this qualifier \n");
}

TEST_F(ParseContextChecksTest, ArraysOfArrays) {
  TypeSpec array = spec(EBasicFloat, EQualTemporary, EPrecMedium);
  EXPECT_FALSE(context().checkArrayOfArrays(kLine, array));
  // The check is for a spec that is already an array when a further array is declared from it. The
  // message gives neither the size 3 nor the precision.
  array.setArray(true, 3);
  EXPECT_TRUE(context().checkArrayOfArrays(kLine, array));
  EXPECT_EQ(log(), "ERROR: 0:1: 'array of float' : cannot declare arrays of arrays \n");
}

}  // namespace
}  // namespace esslc
