// Statements, blocks, declarations and functions over hand-built trees.
#include "tree_fixture.h"

namespace esslc {
namespace {

class StatementOutputTest : public TreeTest {
 protected:
  SymbolNode* x() { return symbol("x", scalar(EBasicFloat)); }
  SymbolNode* c() { return symbol("c", scalar(EBasicBool)); }
  TreeNode* assignX() { return binary(EOpMove, x(), floatConst(1.0f)); }
  // The text of statement inside main's body: between "void main(){\n" and "}\n".
  std::string inMain(TreeNode* statement) {
    std::string text = written(statements({mainFunction(statements({statement}))}));
    const std::string open = "void main(){\n";
    const std::string close = "}\n";
    if (text.compare(0, open.size(), open) != 0 || text.size() < open.size() + close.size()) return "unexpected: " + text;
    return text.substr(open.size(), text.size() - open.size() - close.size());
  }
};

TEST_F(StatementOutputTest, FourLineFragmentShader) {
  Type color = vec(4, EBasicFloat, EQualUniform);
  TreeNode* root = statements({
      aggregate(EOpDeclaration, {symbol("color", color)}),
      mainFunction(statements({binary(EOpMove, symbol("gl_FragColor", qualified(vec(4), EQualFragColor)),
                                      binary(EOpVectorScale, symbol("color", color), floatConst(0.5f), vec(4)),
                                      vec(4))})),
  });
  EXPECT_EQ(translated(root),
            "uniform vec4 color;\n"
            "void main(){\n"
            "(gl_FragColor = (color * 0.5));\n"
            "}\n");
}

TEST_F(StatementOutputTest, IfStatements) {
  EXPECT_EQ(inMain(new SelectionNode(c(), assignX(), nullptr)), "if (c)\n(x = 1.0);\n");
  // An empty true branch still gets a block.
  EXPECT_EQ(inMain(new SelectionNode(c(), nullptr, nullptr)), "if (c)\n{\n}\n");
  EXPECT_EQ(inMain(new SelectionNode(c(), statements({assignX()}), new BranchNode(EOpKill, nullptr))),
            "if (c)\n{\n(x = 1.0);\n}\nelse\ndiscard;\n");
  // else if chains nest an if as the false block.
  EXPECT_EQ(inMain(new SelectionNode(c(), assignX(), new SelectionNode(c(), assignX(), nullptr))),
            "if (c)\n(x = 1.0);\nelse\nif (c)\n(x = 1.0);\n");
}

TEST_F(StatementOutputTest, Loops) {
  // for (;;) with no body
  EXPECT_EQ(inMain(new LoopNode(ELoopFor, nullptr, nullptr, nullptr, nullptr)), "for (; ; )\n{\n}\n");
  SymbolNode* i = symbol("i", scalar(EBasicInt));
  TreeNode* init = aggregate(EOpDeclaration, {binary(EOpInitialize, i, intConst(0), scalar(EBasicInt))});
  TreeNode* condition = binary(EOpCompareLessThan, symbol("i", scalar(EBasicInt)), intConst(4), scalar(EBasicBool));
  TreeNode* step = unary(EOpPostIncrement, symbol("i", scalar(EBasicInt)), scalar(EBasicInt));
  EXPECT_EQ(inMain(new LoopNode(ELoopFor, init, condition, step, statements({assignX()}))),
            "for (int i = 0; (i < 4); (i++))\n{\n(x = 1.0);\n}\n");
  EXPECT_EQ(inMain(new LoopNode(ELoopWhile, nullptr, c(), nullptr, new BranchNode(EOpBreak, nullptr))),
            "while (c)\nbreak;\n");
  EXPECT_EQ(inMain(new LoopNode(ELoopDoWhile, nullptr, c(), nullptr, statements({new BranchNode(EOpContinue, nullptr)}))),
            "do\n{\ncontinue;\n}\nwhile (c);\n");
}

TEST_F(StatementOutputTest, BranchesAndNestedBlocks) {
  EXPECT_EQ(inMain(new BranchNode(EOpKill, nullptr)), "discard;\n");
  // "return " keeps its blank when nothing follows.
  EXPECT_EQ(inMain(new BranchNode(EOpReturn, nullptr)), "return ;\n");
  EXPECT_EQ(inMain(new BranchNode(EOpReturn, binary(EOpAdd, x(), x()))), "return (x + x);\n");
  EXPECT_EQ(inMain(statements({assignX(), statements({assignX()})})), "{\n(x = 1.0);\n{\n(x = 1.0);\n}\n}\n");
  // A ?: used as a statement is an expression and takes a ";".
  EXPECT_EQ(inMain(new SelectionNode(c(), x(), x(), scalar(EBasicFloat))), "((c) ? (x) : (x));\n");
}

TEST_F(StatementOutputTest, DeclarationsWriteArraySizesOnlyInDeclarators) {
  Type array4 = arrayOf(scalar(EBasicFloat), 4);
  // float a[4], b;
  EXPECT_EQ(inMain(aggregate(EOpDeclaration, {symbol("a", array4), symbol("b", scalar(EBasicFloat))})),
            "float a[4], b;\n");
  // An initialiser's array operand prints without its size.
  EXPECT_EQ(inMain(aggregate(EOpDeclaration, {binary(EOpInitialize, symbol("x", scalar(EBasicFloat)),
                                                     symbol("y", array4))})),
            "float x = y;\n");
  // Array symbols outside declarations print bare.
  EXPECT_EQ(inMain(binary(EOpMove, symbol("a", array4), symbol("y", array4))), "(a = y);\n");
  // A declaration without a name (a lone type) still ends its type with a blank.
  EXPECT_EQ(written(statements({aggregate(EOpDeclaration, {symbol("", vec(2, EBasicFloat, EQualGlobal))})})),
            "vec2 ;\n");
}

TEST_F(StatementOutputTest, QualifiersOfDeclarations) {
  struct QualifierCase {
    Qualifier qualifier;
    const char* expected;
  };
  const QualifierCase cases[] = {
      {EQualTemporary, "vec3 v;\n"},
      {EQualGlobal, "vec3 v;\n"},
      {EQualConst, "const vec3 v;\n"},
      {EQualAttribute, "attribute vec3 v;\n"},
      {EQualVaryingIn, "varying vec3 v;\n"},
      {EQualVaryingOut, "varying vec3 v;\n"},
      {EQualInvariantVaryingIn, "invariant varying vec3 v;\n"},
      {EQualInvariantVaryingOut, "invariant varying vec3 v;\n"},
      {EQualUniform, "uniform vec3 v;\n"},
  };
  for (const QualifierCase& c : cases) {
    TreeNode* root = statements({aggregate(EOpDeclaration, {symbol("v", vec(3, EBasicFloat, c.qualifier))})});
    EXPECT_EQ(written(root), c.expected) << "qualifier " << c.qualifier;
  }
}

TEST_F(StatementOutputTest, StructDefinedAtItsFirstVariableOnly) {
  Type light = structure("Light", {{vec(3), "color"}, {arrayOf(scalar(EBasicFloat), 2), "falloff"}});
  Type parameter = qualified(light, EQualIn);
  TreeNode* root = statements({
      aggregate(EOpDeclaration, {symbol("sun", qualified(light, EQualUniform))}),
      // Naming the struct in a prototype after its definition does not
      // define it again.
      aggregate(EOpPrototype, {symbol("l", parameter)}, vec(3), "shade"),
      aggregate(EOpDeclaration, {symbol("lamps", arrayOf(qualified(light, EQualUniform), 2))}),
  });
  EXPECT_EQ(written(root),
            "uniform struct Light{\n"
            "vec3 color;\n"
            "float falloff[2];\n"
            "} sun;\n"
            "vec3 shade(in Light l);\n"
            "uniform Light lamps[2];\n");
}

// Struct declarations in different scopes may share a name; each is its own
// type and is defined at its own first variable.
TEST_F(StatementOutputTest, StructsOfOneNameAreEachDefined) {
  Type first = structure("S", {{scalar(EBasicFloat), "a"}});
  Type second = structure("S", {{vec(2), "b"}});
  TreeNode* root = statements({
      mainFunction(statements({
          aggregate(EOpDeclaration, {symbol("s", first)}),
          aggregate(EOpDeclaration, {symbol("t", first)}),
          statements({aggregate(EOpDeclaration, {symbol("u", second)})}),
      })),
  });
  EXPECT_EQ(written(root),
            "void main(){\n"
            "struct S{\n"
            "float a;\n"
            "} s;\n"
            "S t;\n"
            "{\n"
            "struct S{\n"
            "vec2 b;\n"
            "} u;\n"
            "}\n"
            "}\n");
}

// The desktop language has the built-in struct too and refuses a definition
// of a gl_ name; a user struct merely containing "gl_" later is defined.
TEST_F(StatementOutputTest, BuiltInStructIsNamedNeverDefined) {
  Type depthRange = structure("gl_DepthRangeParameters", {{scalar(EBasicFloat), "near"}});
  Type user = structure("my_gl_S", {{scalar(EBasicFloat), "a"}});
  TreeNode* root = statements({
      aggregate(EOpDeclaration, {symbol("range", depthRange)}),
      aggregate(EOpDeclaration, {symbol("s", user)}),
  });
  EXPECT_EQ(written(root),
            "gl_DepthRangeParameters range;\n"
            "struct my_gl_S{\n"
            "float a;\n"
            "} s;\n");
}

TEST_F(StatementOutputTest, FunctionsPrototypesAndParameters) {
  TreeNode* parameters = aggregate(EOpFunctionParameters, {
      symbol("a", qualified(scalar(EBasicFloat), EQualIn)),
      symbol("b", qualified(vec(2), EQualOut)),
      symbol("c", qualified(arrayOf(scalar(EBasicInt), 3), EQualInOut)),
      symbol("d", qualified(mat(4), EQualConstIn)),
      symbol("", qualified(scalar(EBasicSamplerCube), EQualIn)),
  });
  TreeNode* body = statements({new BranchNode(EOpReturn, symbol("a", scalar(EBasicFloat)))});
  TreeNode* root = statements({
      aggregate(EOpPrototype, {symbol("", qualified(vec(4), EQualIn))}, scalar(EBasicFloat), "g"),
      aggregate(EOpFunctionDefinition, {parameters, body}, scalar(EBasicFloat), "f(f1;vf2;i1[3];mf4;sC1;"),
      // A definition without a body node still gets an empty block.
      aggregate(EOpFunctionDefinition, {aggregate(EOpFunctionParameters, {})}, scalar(EBasicVoid), "h("),
  });
  EXPECT_EQ(written(root),
            "float g(in vec4);\n"
            "float f(in float a, out vec2 b, inout int c[3], const mat4 d, in samplerCube){\n"
            "return a;\n"
            "}\n"
            "void h(){\n"
            "}\n");
}

TEST_F(StatementOutputTest, DeepNestingNeedsNoMachineStack) {
  // Far deeper than the parser allows; the writer keeps its own stack.
  constexpr int kLevels = 200000;
  TreeNode* inner = assignX();
  for (int level = 0; level < kLevels; ++level) inner = new SelectionNode(c(), statements({inner}), nullptr);
  std::string text = inMain(inner);
  const std::string level = "if (c)\n{\n";
  ASSERT_EQ(text.size(), kLevels * (level.size() + 2) + std::string("(x = 1.0);\n").size());
  EXPECT_EQ(text.compare(0, level.size(), level), 0);
}

}  // namespace
}  // namespace esslc
