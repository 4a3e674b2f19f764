// The version line: 120 for gl_PointCoord, invariant varyings and matrices
// built from a matrix; nothing otherwise.
#include <functional>

#include "tree_fixture.h"

namespace esslc {
namespace {

// Puts each statement under test into the same small shader, whose uniform and empty-handed main
// need only version 110. A result of 120 therefore comes from the statement alone.
class VersionTest : public TreeTest {
 protected:
  // root: a declaration of "uniform float u" and main with statement.
  TreeNode* shaderWith(TreeNode* statement) {
    return statements({aggregate(EOpDeclaration, {symbol("u", scalar(EBasicFloat, EQualUniform))}),
                       mainFunction(statements({statement}))});
  }
  TreeNode* declarationOf(Qualifier qualifier) {
    return aggregate(EOpDeclaration,
                     {symbol("v", vec(3, EBasicFloat, qualifier)), symbol("w", vec(3, EBasicFloat, qualifier))});
  }
  // The result type is mat(4) whatever op says, so a "mat2" case carries it too. Since 110 and 120
  // cases share that type, only the operator and the arguments can decide between them.
  TreeNode* matrixFrom(Operator op, std::initializer_list<TreeNode*> arguments) {
    return aggregate(op, arguments, mat(4));
  }
  // Each call makes a new node, so the four-float constructor has four separate children instead
  // of one node hanging in the tree four times.
  SymbolNode* x() { return symbol("x", scalar(EBasicFloat)); }
};

TEST_F(VersionTest, TriggersAndNonTriggers) {
  struct VersionCase {
    const char* what;
    int32_t version;
    // A function and not a finished node, so that a case's tree is built only when the loop
    // reaches it.
    std::function<TreeNode*()> statement;
  };
  // The 110 rows are near misses of the 120 rows: a longer name that starts with gl_PointCoord, a
  // varying without invariant, a matrix built from non-matrices, and a vector built from a matrix.
  // Two matrix arguments do not count either; the trigger is a matrix as the single argument of a
  // matrix constructor.
  const VersionCase cases[] = {
      {"gl_PointCoord read", 120, [&] { return swizzle(symbol("gl_PointCoord", vec(2)), {0}, scalar(EBasicFloat)); }},
      {"a symbol merely named like it", 110, [&] { return symbol("gl_PointCoordX", vec(2)); }},
      {"invariant varying in", 120, [&] { return declarationOf(EQualInvariantVaryingIn); }},
      {"invariant varying out", 120, [&] { return declarationOf(EQualInvariantVaryingOut); }},
      {"plain varying", 110, [&] { return declarationOf(EQualVaryingOut); }},
      {"mat4 from mat2", 120, [&] { return matrixFrom(EOpConstructMat4, {symbol("m", mat(2))}); }},
      {"mat2 from mat3", 120, [&] { return matrixFrom(EOpConstructMat2, {symbol("m", mat(3))}); }},
      {"mat3 from a matrix expression", 120, [&] {
         // The argument here is a product and not a symbol, so the detector must go by the type of
         // the expression, which binary sets to mat(4).
         return matrixFrom(EOpConstructMat3, {binary(EOpMatrixMultiply, symbol("m", mat(4)), symbol("n", mat(4)), mat(4))});
       }},
      {"mat2 from a float", 110, [&] { return matrixFrom(EOpConstructMat2, {x()}); }},
      {"mat2 from four floats", 110, [&] { return matrixFrom(EOpConstructMat2, {x(), x(), x(), x()}); }},
      {"mat2 from a vec4", 110, [&] { return matrixFrom(EOpConstructMat2, {symbol("v", vec(4))}); }},
      {"mat2 from two matrices", 110, [&] { return matrixFrom(EOpConstructMat2, {symbol("m", mat(2)), symbol("n", mat(2))}); }},
      {"vec4 from a matrix", 110, [&] { return aggregate(EOpConstructVec4, {symbol("m", mat(2))}, vec(4)); }},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(versionOf(shaderWith(c.statement())), c.version) << c.what;
  }
}

TEST_F(VersionTest, TriggersDeepInsideExpressionsAreFound) {
  // The path to the trigger runs through the selection's true branch, two additions, a negation
  // and a swizzle. The missing else branch is null and must be tolerated.
  TreeNode* deep = binary(EOpAdd, x(), binary(EOpAdd, x(), unary(EOpNegateValue,
                                  swizzle(symbol("gl_PointCoord", vec(2)), {1}, scalar(EBasicFloat)))));
  EXPECT_EQ(versionOf(shaderWith(new SelectionNode(symbol("c", scalar(EBasicBool)), deep, nullptr))), 120);
}

// The tree's traversal skips a for loop's initialiser, which the writer
// prints all the same.
TEST_F(VersionTest, TriggersInAForInitialiserAreFound) {
  // The initialiser is the second argument and the body the last. Both the body and the fourth
  // argument are null here, so a trigger can come only from the initialiser.
  auto loopWithInit = [&](TreeNode* init) {
    return new LoopNode(ELoopFor, init, symbol("c", scalar(EBasicBool)), nullptr, nullptr);
  };
  auto declareFrom = [&](TreeNode* value) {
    return aggregate(EOpDeclaration, {binary(EOpInitialize, symbol("m", mat(2)), value, mat(2))});
  };
  // This tree and the next differ only in the constructor's argument, a mat3 against a float. The
  // step from 120 to 110 shows that the initialiser is examined and not merely noticed.
  EXPECT_EQ(versionOf(shaderWith(loopWithInit(declareFrom(matrixFrom(EOpConstructMat2, {symbol("n", mat(3))}))))), 120);
  EXPECT_EQ(versionOf(shaderWith(loopWithInit(declareFrom(matrixFrom(EOpConstructMat2, {x()}))))), 110);
  // Inside the body of another loop.
  TreeNode* inner = loopWithInit(swizzle(symbol("gl_PointCoord", vec(2)), {0}, scalar(EBasicFloat)));
  // The for loop sits in a while loop's body, so the detector must look at initialisers of loops
  // it meets during the traversal, not just of those directly in main.
  EXPECT_EQ(versionOf(shaderWith(new LoopNode(ELoopWhile, nullptr, symbol("c", scalar(EBasicBool)), nullptr,
                                              statements({inner})))),
            120);
  // A for loop without an initialiser is legal and must not be followed into a null node.
  EXPECT_EQ(versionOf(shaderWith(loopWithInit(nullptr))), 110);
}

TEST_F(VersionTest, VersionLineOnlyWhenNeeded) {
  // At 110 the output starts with the first declaration, with no version line at all.
  EXPECT_EQ(translated(shaderWith(x())),
            "uniform float u;\n"
            "void main(){\n"
            "x;\n"
            "}\n");
  EXPECT_EQ(translated(shaderWith(symbol("gl_PointCoord", vec(2)))),
            "#version 120\n"
            "uniform float u;\n"
            "void main(){\n"
            "gl_PointCoord;\n"
            "}\n");
  // A null root yields empty text, without even a version line.
  EXPECT_EQ(translated(nullptr), "");
}

}  // namespace
}  // namespace esslc
