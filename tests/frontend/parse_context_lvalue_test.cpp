/*
 * Builds expression nodes by hand and asks checkLValue whether they can be written; true means
 * that an error was logged. The check goes from the outermost node down through swizzles, indexing
 * and field selections to the base. A symbol at the base is judged by its qualifier and basic
 * type, and other nodes such as calls or sums are refused. The message carries the operator text
 * that the caller passed in, plus the symbol name and the reason where there are any.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

using ParseContextLValueTest = ParseContextTest;

TEST_F(ParseContextLValueTest, WritableSymbolPasses) {
  Variable* v = declare("v", Type(EBasicFloat, EPrecMedium, EQualTemporary, 4));
  EXPECT_FALSE(context().checkLValue(kLine, "=", symbol(v)));
  EXPECT_EQ(log(), "");
}

TEST_F(ParseContextLValueTest, SymbolsThatCannotBeWritten) {
  struct Case {
    Type type;
    const char* expected;
  };
  // The sampler and void rows use the temporary qualifier, which is writable for a float, so there
  // the basic type decides. Varyings depend on direction: the incoming ones are refused and the
  // outgoing ones accepted, whether invariant or not.
  const Case cases[] = {
      {Type(EBasicFloat, EPrecMedium, EQualUniform), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify a uniform)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualConst), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify a const)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualConstIn), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify a const)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualAttribute),
       "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify an attribute)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualVaryingIn), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify a varying)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualInput), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify an input)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualFragCoord, 4),
       "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify gl_FragCoord)\n"},
      {Type(EBasicBool, EPrecNone, EQualFrontFacing),
       "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify gl_FrontFacing)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualPointCoord, 2),
       "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify gl_PointCoord)\n"},
      {Type(EBasicSampler2D, EPrecNone, EQualTemporary), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify a sampler)\n"},
      {Type(EBasicVoid, EPrecNone, EQualTemporary), "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify void)\n"},
      {Type(EBasicFloat, EPrecMedium, EQualInvariantVaryingIn),
       "ERROR: 0:1: '=' :  l-value required \"x\" (can't modify a varying)\n"},
      // Writable: a varying in the vertex shader, the outputs, out parameters.
      {Type(EBasicFloat, EPrecMedium, EQualVaryingOut), ""},
      {Type(EBasicFloat, EPrecMedium, EQualInvariantVaryingOut), ""},
      {Type(EBasicFloat, EPrecMedium, EQualFragColor, 4), ""},
      {Type(EBasicFloat, EPrecMedium, EQualPosition, 4), ""},
      {Type(EBasicFloat, EPrecMedium, EQualOut), ""},
      {Type(EBasicFloat, EPrecMedium, EQualGlobal), ""},
  };
  for (const Case& c : cases) {
    clearLog();
    // The node is made directly with an arbitrary id and no table entry, since the check reads
    // only the node's name and type.
    SymbolNode* node = new SymbolNode(1, "x", c.type);
    // The expected flag comes from the text: an empty message means writable, so the call must
    // return false.
    EXPECT_EQ(context().checkLValue(kLine, "=", node), *c.expected != '\0');
    EXPECT_EQ(log(), c.expected) << c.type.completeDescription();
  }
}

TEST_F(ParseContextLValueTest, ConstantValueThatIsNoSymbol) {
  // A constant node has no name to quote, so the message keeps the reason and leaves the name out.
  EXPECT_TRUE(context().checkLValue(kLine, "++", floatConstant(1.0f)));
  EXPECT_EQ(log(), "ERROR: 0:1: '++' :  l-value required (can't modify a const)\n");
}

TEST_F(ParseContextLValueTest, FunctionResultIsNoLValue) {
  AggregateNode* call = new AggregateNode(EOpFunctionCall);
  // A symbol with this type would be writable. The call is refused because of its node kind, and
  // the message therefore gives no reason.
  call->setType(Type(EBasicFloat, EPrecMedium, EQualTemporary));
  EXPECT_TRUE(context().checkLValue(kLine, "=", call));
  EXPECT_EQ(log(), "ERROR: 0:1: '=' :  l-value required \n");
}

TEST_F(ParseContextLValueTest, ArithmeticIsNoLValue) {
  Variable* a = declare("a", Type(EBasicFloat, EPrecMedium, EQualTemporary));
  // Both operands are writable on their own, which must not help: the walk does not continue
  // through an addition.
  BinaryNode* sum = new BinaryNode(EOpAdd);
  sum->setLeft(symbol(a));
  sum->setRight(symbol(a));
  EXPECT_TRUE(context().checkLValue(kLine, "+=", sum));
  EXPECT_EQ(log(), "ERROR: 0:1: '+=' :  l-value required \n");
}

TEST_F(ParseContextLValueTest, SwizzleNeedsDistinctComponents) {
  Variable* v = declare("v", Type(EBasicFloat, EPrecMedium, EQualTemporary, 4));
  EXPECT_FALSE(context().checkLValue(kLine, "=", swizzle(symbol(v), {0, 1})));
  // Order does not matter, so a full reversal such as v.wzyx is accepted; only a repeated
  // component is an error.
  EXPECT_FALSE(context().checkLValue(kLine, "=", swizzle(symbol(v), {3, 2, 1, 0})));
  EXPECT_EQ(log(), "");
  EXPECT_TRUE(context().checkLValue(kLine, "=", swizzle(symbol(v), {0, 0})));
  EXPECT_EQ(log(), "ERROR: 0:1: '=' :  l-value of swizzle cannot have duplicate components \n");
}

TEST_F(ParseContextLValueTest, SwizzleOfUnwritableBaseReportsTheBase) {
  Variable* u = declare("u", Type(EBasicFloat, EPrecMedium, EQualUniform, 4));
  // This target is wrong twice, with a repeated component and a uniform base. Only the base is
  // reported, so a duplicate found on the way down must wait until the base has been accepted.
  EXPECT_TRUE(context().checkLValue(kLine, "=", swizzle(symbol(u), {1, 1})));
  EXPECT_EQ(log(), "ERROR: 0:1: '=' :  l-value required \"u\" (can't modify a uniform)\n");
}

TEST_F(ParseContextLValueTest, IndexingAndFieldSelectionReachTheBase) {
  Type arrayType(EBasicFloat, EPrecMedium, EQualUniform, 4);
  // The array stays a uniform, and writing one element is refused with the name of the whole
  // array.
  arrayType.setArray(true, 3);
  Variable* a = declare("a", arrayType);
  BinaryNode* element = new BinaryNode(EOpIndirectIndex);
  element->setLeft(symbol(a));
  element->setRight(intConstant(1));
  EXPECT_TRUE(context().checkLValue(kLine, "=", element));
  EXPECT_EQ(log(), "ERROR: 0:1: '=' :  l-value required \"a\" (can't modify a uniform)\n");

  clearLog();
  Variable* s = declare("s", Type(EBasicStruct, EPrecNone, EQualTemporary));
  BinaryNode* field = new BinaryNode(EOpDirectIndexForStructure);
  field->setLeft(symbol(s));
  field->setRight(intConstant(0));
  // This is a component of a structure's field, two links above the symbol. No types are set on
  // these index nodes, because the operators and the base symbol are enough for the verdict.
  BinaryNode* component = new BinaryNode(EOpDirectIndex);
  component->setLeft(field);
  component->setRight(intConstant(2));
  EXPECT_FALSE(context().checkLValue(kLine, "=", component));
  EXPECT_EQ(log(), "");
}

// v.xyzw.xyzw... on a vector is legal to any length; the walk down the chain
// must not take call depth per link.
TEST_F(ParseContextLValueTest, LongSwizzleChainIsWalkedWithoutRecursion) {
  Variable* v = declare("v", Type(EBasicFloat, EPrecMedium, EQualTemporary, 4));
  TypedNode* chain = symbol(v);
  // One stack frame per link would need 200000 nested calls here and could exhaust the stack.
  for (int i = 0; i < 200000; ++i) chain = swizzle(chain, {3, 2, 1, 0});
  EXPECT_FALSE(context().checkLValue(kLine, "=", chain));
  // The repeated component ends up in the middle, with 200000 valid links below it and 1000 above.
  // A check of only the outermost swizzle, or only the one next to the base, would miss it. Still,
  // a single message is expected.
  chain = swizzle(chain, {1, 1});
  for (int i = 0; i < 1000; ++i) chain = swizzle(chain, {0, 1});
  EXPECT_TRUE(context().checkLValue(kLine, "=", chain));
  EXPECT_EQ(log(), "ERROR: 0:1: '=' :  l-value of swizzle cannot have duplicate components \n");
}

}  // namespace
}  // namespace esslc
