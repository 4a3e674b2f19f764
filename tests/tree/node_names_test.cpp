// Nodes keep their names by pointer, and the builder shares one copy between
// nodes of the same name: sharing must never hand a node another's name.
#include <string>

#include "tree_fixture.h"

namespace esslc {
namespace {

class NodeNamesTest : public TreeTest {};

TEST_F(NodeNamesTest, SymbolsShareANameOnlyWhenIdAndTextAgree) {
  SymbolNode* first = builder_.AddSymbol(7, "position", floatType(), 1);
  SymbolNode* again = builder_.AddSymbol(7, "position", floatType(), 2);
  EXPECT_EQ(&first->getName(), &again->getName());
  // Ids that meet in the same slot, and an id seen again with another text.
  SymbolNode* collision = builder_.AddSymbol(7 + 64, "normal", floatType(), 3);
  SymbolNode* renamed = builder_.AddSymbol(7, "other", floatType(), 4);
  SymbolNode* unnamed = builder_.AddSymbol(0, "", floatType(), 5);
  EXPECT_EQ(first->getName(), "position");
  EXPECT_EQ(collision->getName(), "normal");
  EXPECT_EQ(renamed->getName(), "other");
  EXPECT_EQ(unnamed->getName(), "");
  EXPECT_EQ(builder_.AddSymbol(7 + 64, "normal", floatType(), 6)->getName(), "normal");
}

TEST_F(NodeNamesTest, KeptNamesFollowTheTextAtTheirSource) {
  PoolString key("f(struct-S-f1-vf41;");
  const PoolString* first = builder_.keptName(key);
  EXPECT_EQ(builder_.keptName(key), first);
  // The same buffer now holding other text of the same length.
  key[0] = 'g';
  const PoolString* changed = builder_.keptName(key);
  EXPECT_EQ(*changed, "g(struct-S-f1-vf41;");
  EXPECT_EQ(*first, "f(struct-S-f1-vf41;");

  AggregateNode call(EOpFunctionCall);
  EXPECT_EQ(call.getName(), "");
  call.setName(changed);
  EXPECT_EQ(&call.getName(), changed);
  call.setName(std::string_view("h("));
  EXPECT_EQ(call.getName(), "h(");
}

}  // namespace
}  // namespace esslc
