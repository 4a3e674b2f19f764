/*
 * Tests how declarations enter the symbol table and how later uses find or change them: variables,
 * function lookup, array redeclaration and the indices used on unsized arrays. The array tests
 * follow one path: declareArray creates an unsized array, noteArrayIndex raises the element count
 * that its uses need, and a second declareArray must give a size at least that large. That size
 * then reaches the symbol nodes made earlier. Built-ins go into level 0 of the table, and the last
 * tests use them for gl_FragData and its limit. As a rule a call returns true when it fails.
 */
#include <chrono>
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

class ParseContextDeclarationsTest : public ParseContextTest {
 protected:
  // An arraySize of 0 makes an unsized array. The last parameter is the vector size of an element,
  // not a second dimension.
  static TypeSpec arraySpec(BasicType basicType, int arraySize, int size = 1) {
    TypeSpec result = spec(basicType, EQualGlobal, EPrecMedium, size);
    result.setArray(true, arraySize);
    return result;
  }

  // Looks the name up from the current level outwards, so a local declaration is found before a
  // global one. Gives null for an undeclared name.
  Variable* found(const char* name) {
    Symbol* symbol = table().find(name);
    return symbol ? symbol->asVariable() : nullptr;
  }

  // A symbol node of an unsized array, as each use of it in an expression
  // makes one.
  SymbolNode* use(Variable* variable) { return symbol(variable); }

  // A failing ASSERT leaves only this helper; the test that called it runs on.
  void insertBuiltIn(Symbol* symbol) { ASSERT_TRUE(table().levelAt(0)->insert(symbol)); }
};

// The first declaration wins: after the failed int redeclaration the table still holds the float.
TEST_F(ParseContextDeclarationsTest, VariableIsDeclaredOnce) {
  EXPECT_FALSE(context().declareVariable(kLine, text("a"), spec(EBasicFloat, EQualGlobal)));
  ASSERT_NE(found("a"), nullptr);
  EXPECT_EQ(found("a")->getType().getQualifier(), EQualGlobal);
  EXPECT_EQ(log(), "");
  EXPECT_TRUE(context().declareVariable(kLine, text("a"), spec(EBasicInt, EQualGlobal)));
  EXPECT_EQ(log(), "ERROR: 0:1: 'a' : redefinition \n");
  EXPECT_EQ(found("a")->getType().getBasicType(), EBasicFloat);
}

// The error is returned, but the name is declared all the same, so later uses of v do not add
// undeclared identifier errors.
TEST_F(ParseContextDeclarationsTest, VoidVariableIsDeclaredAndReported) {
  EXPECT_TRUE(context().declareVariable(kLine, text("v"), spec(EBasicVoid, EQualGlobal)));
  EXPECT_EQ(log(), "ERROR: 0:1: 'v' : illegal use of type 'void' \n");
  EXPECT_NE(found("v"), nullptr);
}

// Here the call returns false although it logs an error. The failure shows only in the log and in
// errorRecoveryUsed.
TEST_F(ParseContextDeclarationsTest, ReservedNameIsReportedButDeclared) {
  EXPECT_FALSE(context().declareVariable(kLine, text("gl_x"), spec(EBasicFloat, EQualGlobal)));
  EXPECT_EQ(log(), "ERROR: 0:1: 'gl_' : reserved built-in name \n");
  EXPECT_TRUE(context().errorRecoveryUsed);
  EXPECT_NE(found("gl_x"), nullptr);
}

TEST_F(ParseContextDeclarationsTest, FunctionLookUp) {
  Function* builtIn = new Function("sin", Type(EBasicFloat));
  // The parameter has no name, as only its type matters for the lookup.
  builtIn->addParameter(Parameter{nullptr, new Type(EBasicFloat, EPrecNone, EQualIn)});
  insertBuiltIn(builtIn);
  Function* user = new Function("f", Type(EBasicFloat));
  user->addParameter(Parameter{nullptr, new Type(EBasicFloat, EPrecNone, EQualIn, 2)});
  ASSERT_TRUE(table().insert(user));
  declare("g", Type(EBasicFloat, EPrecMedium, EQualGlobal));

  // Builds a call as a Function whose return type and parameter qualifier differ from the
  // declarations. A match therefore rests on the name and on the parameter's basic type and size.
  auto call = [](const char* name, int size) {
    Function* f = new Function(name, Type(EBasicVoid));
    f->addParameter(Parameter{nullptr, new Type(EBasicFloat, EPrecNone, EQualTemporary, size)});
    return f;
  };
  auto lookUp = [this](Function* f, bool* isBuiltIn) {
    return context().lookUpFunction(kLine, *f, f->decoratedName(), isBuiltIn);
  };

  bool isBuiltIn = false;
  EXPECT_EQ(lookUp(call("sin", 1), &isBuiltIn), builtIn);
  EXPECT_TRUE(isBuiltIn);
  EXPECT_EQ(lookUp(call("f", 2), &isBuiltIn), user);
  EXPECT_FALSE(isBuiltIn);
  EXPECT_EQ(log(), "");

  // The name f exists, but only with a vector of two floats, so three components match no
  // overload. The name g belongs to a variable, which gets a different message.
  EXPECT_EQ(lookUp(call("f", 3), &isBuiltIn), nullptr);
  EXPECT_EQ(lookUp(call("g", 1), &isBuiltIn), nullptr);
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'f' : no matching overloaded function found \n"
            "ERROR: 0:1: 'g' : function name expected \n");
}

// The call has no arguments and would match the global f exactly. The variable in the inner level
// still wins, so the lookup must not go on past it to the function.
TEST_F(ParseContextDeclarationsTest, LocalVariableHidesTheFunctions) {
  Function* user = new Function("f", Type(EBasicFloat));
  ASSERT_TRUE(table().insert(user));
  table().pushLevel();
  declare("f", Type(EBasicFloat, EPrecMedium, EQualTemporary));
  Function call("f", Type(EBasicVoid));
  // The last argument may be null when the caller does not need to know whether the function is
  // built in.
  EXPECT_EQ(context().lookUpFunction(kLine, call, call.decoratedName(), nullptr), nullptr);
  EXPECT_EQ(log(), "ERROR: 0:1: 'f' : function name expected \n");
  table().popLevel();
}

TEST_F(ParseContextDeclarationsTest, NewArrays) {
  Variable* variable = nullptr;
  EXPECT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 0), variable));
  ASSERT_EQ(variable, found("a"));
  EXPECT_TRUE(variable->getType().isArray());
  EXPECT_EQ(variable->getType().getArraySize(), 0);

  EXPECT_FALSE(context().declareArray(kLine, text("b"), arraySpec(EBasicFloat, 4, 3), variable));
  ASSERT_EQ(variable, found("b"));
  EXPECT_EQ(variable->getType().getArraySize(), 4);
  EXPECT_EQ(variable->getType().getNominalSize(), 3);
  EXPECT_EQ(log(), "");

  // Unlike declareVariable, declareArray returns true for a reserved name and declares nothing.
  EXPECT_TRUE(context().declareArray(kLine, text("gl_a"), arraySpec(EBasicFloat, 2), variable));
  EXPECT_EQ(found("gl_a"), nullptr);
  EXPECT_EQ(log(), "ERROR: 0:1: 'gl_' : reserved built-in name \n");
}

// Only a declaration in the same scope counts as a redeclaration. Otherwise the global int would
// give the error for redeclaring a non-array.
TEST_F(ParseContextDeclarationsTest, ArrayInEnclosingScopeIsHiddenNotRedeclared) {
  declare("a", Type(EBasicInt, EPrecMedium, EQualGlobal));
  table().pushLevel();
  Variable* variable = nullptr;
  EXPECT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 2), variable));
  EXPECT_EQ(variable, found("a"));
  EXPECT_EQ(variable->getType().getBasicType(), EBasicFloat);
  EXPECT_EQ(log(), "");
  table().popLevel();
}

TEST_F(ParseContextDeclarationsTest, RedeclarationErrors) {
  Type sized(EBasicFloat, EPrecMedium, EQualGlobal);
  sized.setArray(true, 3);
  declare("sized", sized);
  declare("plain", Type(EBasicFloat, EPrecMedium, EQualGlobal));
  Type unsized(EBasicFloat, EPrecMedium, EQualGlobal);
  unsized.setArray(true, 0);
  declare("unsized", unsized);

  struct Case {
    const char* name;
    TypeSpec redeclaration;
    const char* expected;
  };
  // The rows share the three symbols declared above. The unsized array appears twice, which works
  // only if a failed redeclaration leaves it unsized; its last row differs in the vector size
  // alone.
  const Case cases[] = {
      {"plain", arraySpec(EBasicFloat, 2), "ERROR: 0:1: 'plain' : redeclaring non-array as array \n"},
      {"sized", arraySpec(EBasicFloat, 5), "ERROR: 0:1: 'sized' : redeclaration of array with size \n"},
      {"unsized", arraySpec(EBasicInt, 2), "ERROR: 0:1: 'unsized' : redeclaration of array with a different type \n"},
      {"unsized", arraySpec(EBasicFloat, 2, 2),
       "ERROR: 0:1: 'unsized' : redeclaration of array with a different type \n"},
  };
  for (const Case& c : cases) {
    clearLog();
    Variable* variable = nullptr;
    EXPECT_TRUE(context().declareArray(kLine, text(c.name), c.redeclaration, variable)) << c.name;
    EXPECT_EQ(log(), c.expected);
    // Even after an error the caller gets the existing variable, not null.
    EXPECT_EQ(variable, found(c.name));
  }
  EXPECT_EQ(found("unsized")->getType().getArraySize(), 0);
}

TEST_F(ParseContextDeclarationsTest, IndicesGrowAnUnsizedArrayUntilItIsRedeclared) {
  Variable* variable = nullptr;
  ASSERT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 0), variable));
  // The three nodes are made before any index is noted, so the sizes they show later must have
  // reached them afterwards.
  SymbolNode* first = use(variable);
  SymbolNode* second = use(variable);
  SymbolNode* third = use(variable);

  // Index 2 needs 3 elements, so the count becomes 3 in the node and in the variable. Index 1 on
  // the second node changes nothing, and index 5 on the third raises the count to 6.
  EXPECT_FALSE(context().noteArrayIndex(first, &first->getType(), 2, true, kLine));
  EXPECT_EQ(first->getType().getMaxArraySize(), 3);
  EXPECT_EQ(variable->getType().getMaxArraySize(), 3);
  EXPECT_FALSE(context().noteArrayIndex(second, &second->getType(), 1, false, kLine));
  EXPECT_FALSE(context().noteArrayIndex(third, &third->getType(), 5, true, kLine));
  EXPECT_EQ(third->getType().getMaxArraySize(), 6);
  EXPECT_EQ(variable->getType().getMaxArraySize(), 6);
  EXPECT_EQ(log(), "");

  Variable* redeclared = nullptr;
  // Size 5 has no element 5, which was already used. The array stays unsized after this error, so
  // the next redeclaration can succeed with exactly 6.
  EXPECT_TRUE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 5), redeclared));
  EXPECT_EQ(log(), "ERROR: 0:1: 'a' : higher index value already used for the array \n");

  clearLog();
  EXPECT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 6), redeclared));
  EXPECT_EQ(log(), "");
  EXPECT_EQ(redeclared, variable);
  EXPECT_EQ(variable->getType().getArraySize(), 6);
  // The nodes made before the redeclaration must show the final size too, including the first,
  // whose own index needed only 3 elements.
  for (SymbolNode* node : {first, second, third}) {
    EXPECT_EQ(node->getType().getArraySize(), 6);
    EXPECT_EQ(node->getType().getMaxArraySize(), 6);
  }
}

// In a[(a[5], 2)] the outer base is read before the inner index raises the
// count; its lower index must not bring the count back down.
TEST_F(ParseContextDeclarationsTest, CountNeverFalls) {
  Variable* variable = nullptr;
  ASSERT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 0), variable));
  SymbolNode* outer = use(variable);
  SymbolNode* inner = use(variable);
  EXPECT_FALSE(context().noteArrayIndex(inner, &inner->getType(), 5, true, kLine));
  // Index 2 alone would need 3 elements. If it lowered the count from 6 to 3, the redeclaration
  // with size 4 below would pass although a[5] was used.
  EXPECT_FALSE(context().noteArrayIndex(outer, &outer->getType(), 2, true, kLine));
  EXPECT_EQ(variable->getType().getMaxArraySize(), 6);
  Variable* redeclared = nullptr;
  EXPECT_TRUE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 4), redeclared));
  EXPECT_EQ(log(), "ERROR: 0:1: 'a' : higher index value already used for the array \n");
}

// a[0]; a[1]; ... a[n]: each index is one step, not a walk over all earlier
// uses.
TEST_F(ParseContextDeclarationsTest, ManyRisingIndicesTakeLinearTime) {
  Variable* variable = nullptr;
  ASSERT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 0), variable));
  // Walking over all earlier uses at each index would take about 200000 * 200000 / 2 = 20 billion
  // steps, far beyond the limit of two seconds.
  constexpr int kUses = 200000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kUses; ++i) {
    SymbolNode* node = use(variable);
    // ASSERT stops at the first failure instead of repeating it for the remaining uses.
    ASSERT_FALSE(context().noteArrayIndex(node, &node->getType(), i, true, kLine));
  }
  EXPECT_EQ(variable->getType().getMaxArraySize(), kUses);
  Variable* redeclared = nullptr;
  EXPECT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, kUses), redeclared));
  // The time includes the redeclaration, which has to give its size to all these uses.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The count is normally the index plus one, which would overflow a signed 32-bit integer here, so
// it stays at INT32_MAX.
TEST_F(ParseContextDeclarationsTest, LargestIndexSaturates) {
  Variable* variable = nullptr;
  ASSERT_FALSE(context().declareArray(kLine, text("a"), arraySpec(EBasicFloat, 0), variable));
  SymbolNode* node = use(variable);
  EXPECT_FALSE(context().noteArrayIndex(node, &node->getType(), INT32_MAX, true, kLine));
  EXPECT_EQ(node->getType().getMaxArraySize(), INT32_MAX);
}

// The node carries a name that was not put in the table. The index is looked up by that name, so
// the call fails before any count matters.
TEST_F(ParseContextDeclarationsTest, IndexOfAnUndeclaredName) {
  SymbolNode* node = new SymbolNode(0, "zz", Type(EBasicFloat));
  EXPECT_TRUE(context().noteArrayIndex(node, &node->getType(), 0, true, kLine));
  EXPECT_EQ(log(), "ERROR: 0:1: 'zz' :  undeclared identifier \n");
}

// Sets up gl_FragData and its limit by hand in the built-in level, so that a test can choose the
// number of draw buffers or leave the limit out.
class FragDataIndexTest : public ParseContextDeclarationsTest {
 protected:
  // gl_FragData as the built-ins of a compiler with the given draw buffers.
  Variable* declareFragData(int drawBuffers, bool withLimit = true) {
    if (withLimit) {
      Variable* limit = new Variable("gl_MaxDrawBuffers", Type(EBasicInt, EPrecMedium, EQualConst));
      // The limit is read as a constant, so its value has to be stored in the variable and not
      // just its type.
      limit->constantValues()[0].setInt(drawBuffers);
      insertBuiltIn(limit);
    }
    Type fragData(EBasicFloat, EPrecMedium, EQualFragColor, 4);
    // With 0 draw buffers this makes an unsized array, as in arraySpec.
    fragData.setArray(true, drawBuffers);
    Variable* variable = new Variable("gl_FragData", fragData);
    insertBuiltIn(variable);
    return variable;
  }
};

// With one draw buffer index 0 is the last valid one: index 1 would need 2 elements.
TEST_F(FragDataIndexTest, IndexBeyondMaxDrawBuffers) {
  Variable* fragData = declareFragData(1);
  SymbolNode* node = use(fragData);
  EXPECT_FALSE(context().noteArrayIndex(node, &node->getType(), 0, true, kLine));
  EXPECT_EQ(log(), "");
  EXPECT_TRUE(context().noteArrayIndex(node, &node->getType(), 1, true, kLine));
  EXPECT_EQ(log(), "ERROR: 0:1: '[' :  gl_FragData can only have a max array size of up to gl_MaxDrawBuffers\n");
}

// The call fails, but an internal error is not counted in errorCount, so a caller must not rely on
// the count alone.
TEST_F(FragDataIndexTest, MissingLimitIsAnInternalError) {
  Variable* fragData = declareFragData(1, false);
  SymbolNode* node = use(fragData);
  EXPECT_TRUE(context().noteArrayIndex(node, &node->getType(), 0, true, kLine));
  EXPECT_EQ(log(), "INTERNAL ERROR: 0:1: gl_MaxDrawBuffers not defined\n");
  EXPECT_EQ(context().errorCount, 0);
}

// With no draw buffers gl_FragData is an unsized built-in array. The built-in
// outlives the compile, so this compile's types must not be linked into it.
TEST_F(FragDataIndexTest, BuiltInArrayKeepsNoLinksIntoTheCompile) {
  Variable* fragData = declareFragData(0);
  SymbolNode* node = use(fragData);
  // Index 0 needs one element and the limit is 0, so the index is reported. The built-in must come
  // out unchanged, with no list of uses and no raised count; a link left in it would point to
  // types that are gone after this compile.
  EXPECT_TRUE(context().noteArrayIndex(node, &node->getType(), 0, true, kLine));
  EXPECT_EQ(fragData->getArrayInfoHead(), nullptr);
  EXPECT_EQ(fragData->getType().getMaxArraySize(), 0);
}

}  // namespace
}  // namespace esslc
