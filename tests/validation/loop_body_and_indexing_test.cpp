// What the limitations require of loop bodies and of every index expression:
// no assignment to a loop index, no passing it to out or inout parameters,
// and index expressions built only from constants, const variables and loop
// indices (with the vertex-shader uniform exception).
#include <gtest/gtest.h>

#include <string>

#include "esslc.h"
#include "runtime/info_sink.h"
#include "types/symbol_table.h"
#include "validation/hand_built_tree.h"
#include "validation/limitations_validator.h"

namespace esslc {
namespace {

// Each variable gets its own id, because the validator matches a loop index by symbol id and not
// by name. The deep nesting test at the end relies on this: it assigns to a node named x0 whose id
// belongs to a loop that calls it x.
constexpr int32_t kIndexId = 10;
constexpr int32_t kOuterIndexId = 11;
constexpr int32_t kLocalId = 12;
constexpr int32_t kConstId = 13;
constexpr int32_t kArrayId = 14;
constexpr int32_t kUniformArrayId = 15;

// Builds small trees by hand and compares the whole info log with the expected text. The line
// given to a node is what a message prints after "0:", so giving nodes different lines shows which
// of them is blamed.
class LoopBodyTest : public HandBuiltTreeTest {
 protected:
  SymbolNode* i(uint32_t line = 1) { return symbol(kIndexId, "i", intType(), line); }
  SymbolNode* k(uint32_t line = 1) { return symbol(kOuterIndexId, "k", intType(), line); }
  SymbolNode* j(uint32_t line = 1) { return symbol(kLocalId, "j", intType(), line); }
  SymbolNode* K(uint32_t line = 1) { return symbol(kConstId, "K", intType(EQualConst), line); }
  SymbolNode* a() { return symbol(kArrayId, "a", arrayOf(floatType(), 4)); }
  SymbolNode* u() { return symbol(kUniformArrayId, "u", arrayOf(floatType(EQualUniform), 4)); }
  // The result is typed float whatever the base holds, so using one of these nodes as an index in
  // turn also breaks the integral type rule.
  BinaryNode* index(TreeNode* base, TreeNode* indexExpression, uint32_t line) {
    return binary(EOpIndirectIndex, base, indexExpression, line, floatType());
  }

  // for (int <index> = 0; <index> < 4; <index>++) { body... }
  LoopNode* forLoop(int32_t id, const char* name, std::initializer_list<TreeNode*> body, uint32_t line = 1) {
    // Each use makes a new symbol node with the same id, so the header parts refer to one variable
    // without sharing a node in the tree. The header itself keeps the loop rules, which leaves the
    // body as the source of any message.
    auto index = [&] { return symbol(id, name, intType(), line); };
    return loop(ELoopFor, aggregate(EOpDeclaration, {binary(EOpInitialize, index(), intConstant(0))}),
                binary(EOpCompareLessThan, index(), intConstant(4), line, Type(EBasicBool)),
                unary(EOpPostIncrement, index()), sequence(body), line);
  }
  LoopNode* forI(std::initializer_list<TreeNode*> body) { return forLoop(kIndexId, "i", body); }

  // Returns the log, empty when the tree passes. It also checks that the returned verdict agrees
  // with the log, so a failure without a message, or a message without a failure, breaks the
  // calling test.
  std::string validate(TreeNode* root, int shaderKind = GL_FRAGMENT_SHADER, const SymbolTable* symbols = nullptr) {
    InfoText info;
    bool ok = checkLimitations(root, shaderKind, info, symbols);
    EXPECT_EQ(ok, info.empty()) << info.str();
    return info.str();
  }
};

TEST_F(LoopBodyTest, AssigningTheIndexInTheBodyIsReportedAtTheAssignment) {
  const char* message = "' : Loop index cannot be statically assigned to within the body of the loop\n";
  EXPECT_EQ(std::string("ERROR: 0:5: 'i") + message, validate(forI({binary(EOpMove, i(), intConstant(2), 5)})));
  EXPECT_EQ(std::string("ERROR: 0:6: 'i") + message, validate(forI({unary(EOpPreDecrement, i(), 6)})));
  EXPECT_EQ(std::string("ERROR: 0:7: 'i") + message, validate(forI({binary(EOpDivideInto, i(), intConstant(2), 7)})));
  // Reading the index, or assigning to something else, is fine.
  EXPECT_EQ("", validate(forI({binary(EOpMove, j(), i(), 5), unary(EOpNegateValue, i(), 6)})));
  // Outside the loop the same symbol is just a variable.
  EXPECT_EQ("", validate(sequence({forI({}), binary(EOpMove, i(), intConstant(2), 5)})));
}

// The assignment to k sits two loops deep, directly inside the loop over i. The validator
// therefore has to remember the indices of the enclosing loops, not just the innermost one.
TEST_F(LoopBodyTest, OuterIndexIsProtectedInsideAnInnerLoop) {
  LoopNode* outer = forLoop(kOuterIndexId, "k", {forI({binary(EOpAddInto, k(), intConstant(1), 8)})});
  EXPECT_EQ("ERROR: 0:8: 'k' : Loop index cannot be statically assigned to within the body of the loop\n",
            validate(outer));
}

TEST_F(LoopBodyTest, IndexExpressions) {
  struct Case {
    const char* what;
    TreeNode* root;
    const char* log;
  };
  const Case cases[] = {
      {"a[i] in the loop", forI({index(a(), i(), 5)}), ""},
      {"a[i + 1] in the loop", forI({index(a(), binary(EOpAdd, i(), intConstant(1)), 5)}), ""},
      {"a[k + i] in nested loops", forLoop(kOuterIndexId, "k", {forI({index(a(), binary(EOpAdd, k(), i()), 5)})}), ""},
      {"a[j] in the loop", forI({index(a(), j(6), 5)}), "ERROR: 0:6: '[]' : Index expression must be constant\n"},
      {"a[i + j] in the loop", forI({index(a(), binary(EOpAdd, i(), j(), 6), 5)}),
       "ERROR: 0:6: '[]' : Index expression must be constant\n"},
      {"a[j] outside loops", sequence({index(a(), j(6), 5)}), "ERROR: 0:6: '[]' : Index expression must be constant\n"},
      {"a[2] outside loops", sequence({binary(EOpDirectIndex, a(), intConstant(2), 5, floatType())}), ""},
      {"a[K + 1] outside loops", sequence({index(a(), binary(EOpAdd, K(), intConstant(1)), 5)}), ""},
      {"a[i] after the loop", sequence({forI({}), index(a(), i(6), 5)}),
       "ERROR: 0:6: '[]' : Index expression must be constant\n"},
      {"a[a[i]] nested indexing", forI({index(a(), index(a(), j(7), 6), 5)}),
       "ERROR: 0:6: 'float' : Index expression must have integral type\n"
       "ERROR: 0:6: '[]' : Index expression must be constant\n"
       "ERROR: 0:7: '[]' : Index expression must be constant\n"},
      {"float index", sequence({index(a(), floatConstant(1.0f, 6), 5)}),
       "ERROR: 0:6: 'const mediump float' : Index expression must have integral type\n"},
      {"fragment shader u[j]", sequence({index(u(), j(6), 5)}), "ERROR: 0:6: '[]' : Index expression must be constant\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.log, validate(c.root)) << c.what;
}

// The exception needs both a vertex shader and a uniform base: the same u[j] tree is rejected for
// a fragment shader in the table above.
TEST_F(LoopBodyTest, VertexShadersMayIndexUniformsFreely) {
  EXPECT_EQ("", validate(sequence({index(u(), j(6), 5)}), GL_VERTEX_SHADER));
  // Only uniforms: other arrays follow the rule in vertex shaders too.
  EXPECT_EQ("ERROR: 0:6: '[]' : Index expression must be constant\n",
            validate(sequence({index(a(), j(6), 5)}), GL_VERTEX_SHADER));
  // The index must still be an int.
  EXPECT_EQ("ERROR: 0:6: 'const mediump float' : Index expression must have integral type\n",
            validate(sequence({index(u(), floatConstant(1.0f, 6), 5)}), GL_VERTEX_SHADER));
}

// Adds a symbol table holding one function, f, so that the validator can look up the parameter
// qualifiers of a call. The trees still come from the base fixture.
class LoopCallTest : public LoopBodyTest {
 protected:
  void SetUp() override {
    LoopBodyTest::SetUp();
    // The level that holds f is popped in TearDown before the base fixture is torn down, the
    // reverse of the order here.
    symbols_.pushLevel();
    // void f(in int x, inout int y, out int z)
    Function* f = new Function("f", Type(EBasicVoid));
    // The order matters: it makes x, y and z the in, inout and out parameters that callF passes
    // its arguments to.
    const Qualifier qualifiers[] = {EQualIn, EQualInOut, EQualOut};
    for (Qualifier qualifier : qualifiers) {
      Type* type = new Type(EBasicInt, EPrecNone, qualifier);
      f->addParameter(Parameter{nullptr, type});
    }
    ASSERT_TRUE(symbols_.insert(f));
    // callF puts this name on the call node, and the lookup succeeds only if it matches the name f
    // was inserted under.
    decoratedName_ = std::string(f->decoratedName().c_str());
  }
  void TearDown() override {
    symbols_.popLevel();
    LoopBodyTest::TearDown();
  }

  // Passing a name replaces f's decorated name, which is how a test makes a call that the table
  // cannot resolve.
  AggregateNode* callF(TreeNode* x, TreeNode* y, TreeNode* z, const char* name = nullptr) {
    AggregateNode* call = aggregate(EOpFunctionCall, {x, y, z});
    call->setName(name != nullptr ? name : decoratedName_.c_str());
    call->setType(Type(EBasicVoid));
    return call;
  }

  SymbolTable symbols_;
  std::string decoratedName_;
};

TEST_F(LoopCallTest, IndexMayNotBePassedToOutOrInoutParameters) {
  EXPECT_EQ("", validate(forI({callF(i(), j(), j())}), GL_FRAGMENT_SHADER, &symbols_));
  EXPECT_EQ(
      "ERROR: 0:6: 'i' : Loop index cannot be used as argument to a function out or inout parameter\n"
      "ERROR: 0:7: 'i' : Loop index cannot be used as argument to a function out or inout parameter\n",
      validate(forI({callF(i(5), i(6), i(7))}), GL_FRAGMENT_SHADER, &symbols_));
  // An expression containing the index is a copy, not the index itself.
  EXPECT_EQ("", validate(forI({callF(j(), binary(EOpAdd, i(), intConstant(1)), j())}), GL_FRAGMENT_SHADER, &symbols_));
  // Outside loops the index rule does not apply.
  EXPECT_EQ("", validate(sequence({callF(i(), i(), i())}), GL_FRAGMENT_SHADER, &symbols_));
  // A call whose function is not in the table is not judged.
  EXPECT_EQ("", validate(forI({callF(i(), i(), i(), "g(i1;i1;i1;")}), GL_FRAGMENT_SHADER, &symbols_));
}

// A validator that called itself for each level would need stack space in proportion to the 20000
// loops.
TEST_F(LoopBodyTest, DeeplyNestedLoopsAreValidatedWithoutRecursion) {
  // Each level is a valid loop over its own index; the innermost body
  // assigns to the outermost index.
  const int kLevels = 20000;
  // Id 1000 is the index of level 0, the outermost loop. The name x0 differs from the x used in
  // the headers, so the expected message shows that the name is taken from the assigned node.
  TreeNode* body = binary(EOpMove, symbol(1000, "x0", intType()), intConstant(1), 9);
  // Wraps from the inside out: level 19999 goes around the assignment first and level 0 last, so
  // the final body is the outermost loop.
  for (int level = kLevels - 1; level >= 0; --level) {
    int32_t id = 1000 + level;
    auto index = [&] { return symbol(id, "x", intType()); };
    body = loop(ELoopFor, aggregate(EOpDeclaration, {binary(EOpInitialize, index(), intConstant(0))}),
                binary(EOpCompareLessThan, index(), intConstant(2)), unary(EOpPostIncrement, index()), body);
  }
  EXPECT_EQ("ERROR: 0:9: 'x0' : Loop index cannot be statically assigned to within the body of the loop\n",
            validate(body));
}

}  // namespace
}  // namespace esslc
