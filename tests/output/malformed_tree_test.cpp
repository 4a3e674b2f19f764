// Trees the front end should never build still write without crashing: the
// writer reads only what is there.
#include <functional>

#include "tree_fixture.h"

namespace esslc {
namespace {

class MalformedTreeTest : public TreeTest {};

TEST_F(MalformedTreeTest, MissingPartsWriteWhatIsPresent) {
  struct Case {
    const char* expected;
    std::function<TreeNode*()> build;
  };
  SymbolNode* x = symbol("x", scalar(EBasicFloat));
  const Case cases[] = {
      {"( + )", [&] { return binary(EOpAdd, nullptr, nullptr); }},
      {"(-)", [&] { return unary(EOpNegateValue, nullptr); }},
      {"", [&] { return unary(EOpConvertIntToFloat, nullptr); }},
      {"", [&] { return new ConstantNode(nullptr, vec(3)); }},
      {"x.", [&] { return binary(EOpVectorSwizzle, x, x); }},
      {"x.", [&] { return binary(EOpVectorSwizzle, x, aggregate(EOpSequence, {nullptr, x})); }},
      {" ", [&] { return aggregate(EOpDeclaration, {}); }},
      // The in-visits follow the shared walk: none after an absent child, and
      // none after a child that is the very node at the end of the list.
      {" x", [&] { return aggregate(EOpDeclaration, {nullptr, x}); }},
      {"f(x, )", [&] { return aggregate(EOpFunctionCall, {x, nullptr}, Type(), "f("); }},
      {"f(xx)", [&] { return aggregate(EOpFunctionCall, {x, x}, Type(), "f("); }},
      {"void f{\n}\n", [&] { return aggregate(EOpFunctionDefinition, {}, scalar(EBasicVoid), "f"); }},
      {"(float x)", [&] { return aggregate(EOpFunctionParameters, {nullptr, x, binary(EOpAdd, x, x)}); }},
      {"if ()\n{\n}\n", [&] { return new SelectionNode(nullptr, nullptr, nullptr); }},
      {"((x) ? () : ())", [&] { return new SelectionNode(x, nullptr, nullptr, scalar(EBasicFloat)); }},
      {"", [&] { return new LoopNode(static_cast<LoopType>(7), nullptr, x, nullptr, x); }},
      {"x", [&] { return new BranchNode(EOpAdd, x); }},
      {"x", [&] { return aggregate(static_cast<Operator>(500), {x}); }},
      {"S()", [&] { return constant(Type(nullptr, "S"), {}); }},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.build()), c.expected);
}

}  // namespace
}  // namespace esslc
