/*
 * Drives initializeVariable with hand-built type specs and initialiser nodes, without a parser.
 * Each test looks at four outcomes together: the returned flag, where true means an error was
 * reported, the log, the variable left in the symbol table and the result node. A constant keeps
 * its value in the symbol and leaves the result null, while a global gets an initialisation node
 * for the tree. A failing call also leaves the result null, and how much of the declaration
 * survives depends on which check failed.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

class ParseContextInitializationTest : public ParseContextTest {
 protected:
  // Null means that the name was not declared, which NameChecksComeFirst uses to show that a
  // rejected name leaves no symbol behind.
  Variable* found(const char* name) {
    Symbol* symbol = table().find(name);
    return symbol ? symbol->asVariable() : nullptr;
  }

  ConstantNode* vec2Constant(float x, float y) {
    ConstantUnion* values = cells(2);
    values[0].setFloat(x);
    values[1].setFloat(y);
    return constant(values, Type(EBasicFloat, EPrecNone, EQualConst, 2));
  }

  // The null last argument makes the call declare the variable itself;
  // VariableMadeByTheCallerIsUsed passes an existing one instead.
  bool initialize(const char* name, const TypeSpec& typeSpec, TypedNode* initializer, TreeNode*& result) {
    return context().initializeVariable(kLine, text(name), typeSpec, initializer, result, nullptr);
  }
};

TEST_F(ParseContextInitializationTest, ScalarConstantCopiesItsCell) {
  // A non-null start value shows that the call itself clears the result. The pointer is only
  // compared and must not be dereferenced.
  TreeNode* result = reinterpret_cast<TreeNode*>(1);
  ConstantNode* one = floatConstant(1.0f);
  EXPECT_FALSE(initialize("c", spec(EBasicFloat, EQualConst), one, result));
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(log(), "");
  Variable* c = found("c");
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->hasConstantValues());
  // The values are equal but the addresses differ, so a scalar gets a cell of its own, unlike the
  // vector in the next test.
  EXPECT_NE(c->constantValues(), one->getValues());
  EXPECT_EQ(c->constantValues()[0].getFloat(), 1.0f);
  EXPECT_EQ(c->getType().getQualifier(), EQualConst);
}

TEST_F(ParseContextInitializationTest, VectorConstantSharesTheCells) {
  TreeNode* result = nullptr;
  ConstantNode* value = vec2Constant(1.0f, 2.0f);
  EXPECT_FALSE(initialize("c", spec(EBasicFloat, EQualConst, EPrecMedium, 2), value, result));
  EXPECT_EQ(result, nullptr);
  // Equal addresses mean that the symbol refers to the node's own array, so a later write through
  // either one would show in the other.
  EXPECT_EQ(found("c")->constantValues(), value->getValues());
}

TEST_F(ParseContextInitializationTest, ConstantFromAConstantSymbolSharesItsCells) {
  // The initialiser is a symbol node here, so the values have to be reached through the variable
  // it names. Its two cells are filled by hand before the call.
  Variable* source = declare("k", Type(EBasicFloat, EPrecMedium, EQualConst, 2));
  source->constantValues()[0].setFloat(3.0f);
  source->constantValues()[1].setFloat(4.0f);
  TreeNode* result = nullptr;
  EXPECT_FALSE(initialize("c", spec(EBasicFloat, EQualConst, EPrecMedium, 2), symbol(source), result));
  EXPECT_EQ(found("c")->constantValues(), source->constantValues());
  EXPECT_EQ(log(), "");
}

// Each failed constant is still declared, but as a temporary instead of a const, so later uses of
// the name resolve and nothing relies on a constant value that was not set.
TEST_F(ParseContextInitializationTest, FailedConstantInitialisersLeaveATemporary) {
  Variable* x = declare("x", Type(EBasicFloat, EPrecMedium, EQualGlobal));
  // The call's type is const, so it gets past the non-constant check, but it is neither a constant
  // node nor a symbol that could supply values. That leads to the last message in the table.
  AggregateNode* constantCall = new AggregateNode(EOpFunctionCall);
  constantCall->setType(Type(EBasicFloat, EPrecMedium, EQualConst));
  struct Case {
    const char* name;
    TypedNode* initializer;
    const char* expected;
  };
  // The language has no implicit conversion, so an int constant fails for a float just as a vec2
  // does. Both give the same message because the types are compared before values are taken.
  const Case cases[] = {
      {"a", symbol(x), "ERROR: 0:1: '=' :  assigning non-constant to 'const mediump float'\n"},
      {"b", intConstant(1), "ERROR: 0:1: 'const' :  non-matching types for const initializer  \n"},
      {"c", vec2Constant(1.0f, 2.0f), "ERROR: 0:1: 'const' :  non-matching types for const initializer  \n"},
      {"d", constantCall, "ERROR: 0:1: '=' :  cannot assign to 'const mediump float'\n"},
  };
  for (const Case& c : cases) {
    clearLog();
    TreeNode* result = nullptr;
    EXPECT_TRUE(initialize(c.name, spec(EBasicFloat, EQualConst), c.initializer, result)) << c.name;
    EXPECT_EQ(log(), c.expected) << c.name;
    EXPECT_EQ(result, nullptr);
    ASSERT_NE(found(c.name), nullptr);
    EXPECT_EQ(found(c.name)->getType().getQualifier(), EQualTemporary) << c.name;
  }
}

TEST_F(ParseContextInitializationTest, QualifiersThatTakeNoInitialiser) {
  struct Case {
    Qualifier qualifier;
    const char* expected;
  };
  const Case cases[] = {
      {EQualUniform, "ERROR: 0:1: 'uniform' :  cannot initialize this type of qualifier  \n"},
      {EQualAttribute, "ERROR: 0:1: 'attribute' :  cannot initialize this type of qualifier  \n"},
      {EQualVaryingOut, "ERROR: 0:1: 'varying' :  cannot initialize this type of qualifier  \n"},
  };
  int number = 0;
  for (const Case& c : cases) {
    clearLog();
    TreeNode* result = nullptr;
    // A fresh name for each round, v0 to v2, keeps a declaration from an earlier round from adding
    // a redefinition error.
    std::string name = "v" + std::to_string(number++);
    EXPECT_TRUE(initialize(name.c_str(), spec(EBasicFloat, c.qualifier), floatConstant(1.0f), result));
    EXPECT_EQ(log(), c.expected);
  }
}

TEST_F(ParseContextInitializationTest, NameChecksComeFirst) {
  TreeNode* result = nullptr;
  EXPECT_TRUE(initialize("gl_c", spec(EBasicFloat, EQualConst), floatConstant(1.0f), result));
  EXPECT_TRUE(initialize("v", spec(EBasicVoid, EQualGlobal), floatConstant(1.0f), result));
  declare("d", Type(EBasicFloat, EPrecMedium, EQualGlobal));
  EXPECT_TRUE(initialize("d", spec(EBasicFloat, EQualGlobal), floatConstant(1.0f), result));
  // One message per call shows that a failed name check ends the work before the initialiser is
  // looked at. No lookup of d follows, since it was declared before its call.
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'gl_' : reserved built-in name \n"
            "ERROR: 0:1: 'v' : illegal use of type 'void' \n"
            "ERROR: 0:1: 'd' : redefinition \n");
  EXPECT_EQ(found("gl_c"), nullptr);
  EXPECT_EQ(found("v"), nullptr);
}

TEST_F(ParseContextInitializationTest, VariableMadeByTheCallerIsUsed) {
  // The name m is already in the table, so without the last argument the call would fail as a
  // redefinition, like d above. Passing the variable skips the declaration and fills its value in
  // place.
  Variable* made = declare("m", Type(EBasicFloat, EPrecMedium, EQualConst));
  TreeNode* result = nullptr;
  EXPECT_FALSE(context().initializeVariable(kLine, text("m"), spec(EBasicFloat, EQualConst), floatConstant(2.0f),
                                            result, made));
  EXPECT_EQ(made->constantValues()[0].getFloat(), 2.0f);
  EXPECT_EQ(log(), "");
}

TEST_F(ParseContextInitializationTest, NonConstantBecomesAnInitialisationNode) {
  TreeNode* result = nullptr;
  EXPECT_FALSE(initialize("g", spec(EBasicFloat, EQualGlobal), floatConstant(1.0f), result));
  ASSERT_NE(result, nullptr);
  // The node has the variable on its left side and is returned for the caller to place in the
  // tree.
  BinaryNode* assign = result->asBinary();
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->getOp(), EOpInitialize);
  SymbolNode* target = assign->getLeft()->asSymbol();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getName(), "g");
  // The unique id, and not just the name, ties the node to the variable that was declared.
  EXPECT_EQ(target->getId(), found("g")->getUniqueId());
  EXPECT_EQ(log(), "");
}

TEST_F(ParseContextInitializationTest, NonConstantWithWrongTypeReportsTheAssignment) {
  TreeNode* result = nullptr;
  // A global or temporary is checked by building the assignment, so the mismatch is reported as a
  // conversion error instead of the const message used above. The message names the initialiser's
  // type first.
  EXPECT_TRUE(initialize("t", spec(EBasicFloat, EQualTemporary, EPrecMedium, 3), intConstant(1), result));
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(log(), "ERROR: 0:1: '=' :  cannot convert from 'const mediump int' to '3-component vector of float'\n");
}

}  // namespace
}  // namespace esslc
