/*
 * Checks the builder calls that assemble statements and lists, and the removal of a finished tree.
 * Constant conditions and comma operands let the builder hand back an existing node instead of
 * making a new one, so many checks compare pointers. An aggregate whose operator is still EOpNull
 * is an open list that can grow in place; giving it an operator closes it, and later appends nest
 * it. Where a line argument of 0 is passed, the new aggregate takes its line from the node it
 * wraps.
 */
#include <string>

#include "tree_fixture.h"

namespace esslc {
namespace {

class BuilderListsTest : public TreeTest {};

TEST_F(BuilderListsTest, ConstantConditionsPruneSelections) {
  SymbolNode* thenBlock = symbol("t", floatType());
  SymbolNode* elseBlock = symbol("e", floatType());
  // The chosen block itself is returned, without a wrapper. A false condition with no else block
  // leaves nothing to run, so null is a valid result there and not a failure.
  EXPECT_EQ(builder_.AddIfElse(boolean(false), thenBlock, elseBlock, 1), elseBlock);
  EXPECT_EQ(builder_.AddIfElse(boolean(true), thenBlock, elseBlock, 1), thenBlock);
  EXPECT_EQ(builder_.AddIfElse(boolean(false), thenBlock, nullptr, 1), nullptr);

  TreeNode* kept = builder_.AddIfElse(symbol("c", makeType(EBasicBool)), thenBlock, nullptr, makeLocation(0, 3));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->asSelection(), nullptr);
  EXPECT_EQ(kept->asSelection()->getBasicType(), EBasicVoid);
  EXPECT_EQ(kept->getLine(), makeLocation(0, 3));

  // The condition and both branches are constant, so the selection reduces to the chosen constant.
  EXPECT_EQ(cellsText(builder_.AddConditional(boolean(true), ints({1}), ints({2}), 1)), "i:1");
  EXPECT_EQ(cellsText(builder_.AddConditional(boolean(false), ints({1}), ints({2}), 1)), "i:2");
  // A variable branch keeps the selection, typed like the branches.
  TypedNode* selection = builder_.AddConditional(boolean(true), symbol("a", floatType(2)), floats({1, 2}), 1);
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(selection->asSelection(), nullptr);
  EXPECT_EQ(selection->getType().completeDescription(), "2-component vector of float");
  // The branches must agree in type; int against float is refused rather than converted.
  EXPECT_EQ(builder_.AddConditional(symbol("c", makeType(EBasicBool)), ints({1}), floats({2}), 1), nullptr);
}

TEST_F(BuilderListsTest, CommaOfConstantsIsTheRightOperand) {
  // The right constant is returned as the same node, not as a copy, and the left one is dropped.
  ConstantNode* right = ints({2});
  EXPECT_EQ(builder_.AddComma(ints({1}), right, 1), right);

  SymbolNode* a = symbol("a", floatType());
  // The comma takes its type from the right operand, but the expected description shows no
  // qualifier although b is a uniform.
  SymbolNode* b = symbol("b", makeType(EBasicInt, 3, false, EQualUniform));
  TypedNode* comma = builder_.AddComma(a, b, makeLocation(0, 4));
  ASSERT_NE(comma, nullptr);
  AggregateNode* aggregate = comma->asAggregate();
  ASSERT_NE(aggregate, nullptr);
  EXPECT_EQ(aggregate->getOp(), EOpComma);
  ASSERT_EQ(aggregate->getChildren().size(), 2u);
  EXPECT_EQ(aggregate->getChildren()[0], a);
  EXPECT_EQ(aggregate->getChildren()[1], b);
  EXPECT_EQ(comma->getType().completeDescription(), "3-component vector of int");
  EXPECT_EQ(comma->getLine(), makeLocation(0, 4));
}

TEST_F(BuilderListsTest, AggregatesGrowAndTakeOperators) {
  SymbolNode* a = symbol("a", floatType());
  SymbolNode* b = symbol("b", floatType());
  SymbolNode* c = symbol("c", floatType());
  EXPECT_EQ(builder_.AppendToAggregate(nullptr, nullptr, 1), nullptr);
  AggregateNode* list = builder_.AppendToAggregate(a, b, 0);
  // The list has no operator yet, so it is extended in place from two to three children and the
  // same pointer comes back. A line other than 0 replaces the one it had.
  EXPECT_EQ(builder_.AppendToAggregate(list, c, makeLocation(0, 8)), list);
  EXPECT_EQ(list->getChildren().size(), 3u);
  EXPECT_EQ(list->getLine(), makeLocation(0, 8));

  // A list that already has an operator is not extended but nested.
  AggregateNode* sequence = builder_.SetAggregateOperator(list, EOpSequence, 0);
  EXPECT_EQ(sequence, list);
  AggregateNode* outer = builder_.AppendToAggregate(sequence, a, 0);
  EXPECT_NE(outer, sequence);
  EXPECT_EQ(outer->getChildren().size(), 2u);

  c->setLine(makeLocation(0, 6));
  AggregateNode* wrapped = builder_.SetAggregateOperator(c, EOpConstructVec2, 0);
  EXPECT_EQ(wrapped->getOp(), EOpConstructVec2);
  EXPECT_EQ(wrapped->getLine(), makeLocation(0, 6));
  // With no node an empty aggregate is still made, so the caller gets a node to add to.
  // WrapInAggregate differs and returns null for null.
  AggregateNode* empty = builder_.SetAggregateOperator(nullptr, EOpFunctionParameters, makeLocation(0, 2));
  EXPECT_TRUE(empty->getChildren().empty());
  EXPECT_EQ(empty->getLine(), makeLocation(0, 2));

  EXPECT_EQ(builder_.WrapInAggregate(nullptr, 1), nullptr);
  AggregateNode* single = builder_.WrapInAggregate(c, 0);
  // The wrapper is left without an operator, so it is still an open list that AppendToAggregate
  // can extend.
  EXPECT_EQ(single->getOp(), EOpNull);
  EXPECT_EQ(single->getLine(), makeLocation(0, 6));
}

TEST_F(BuilderListsTest, SwizzleIsASequenceOfIntConstants) {
  // The count of 3 decides how many offsets are used, so the fourth entry, 1, is left out. The
  // offsets 2, 0, 3 are those of v.zxw.
  AggregateNode* swizzle = builder_.AddSwizzle(SwizzleFields{{2, 0, 3, 1}, 3}, makeLocation(0, 5));
  EXPECT_EQ(swizzle->getOp(), EOpSequence);
  std::string offsets;
  for (TreeNode* child : swizzle->getChildren()) {
    offsets += cellsText(child) + " ";
    EXPECT_EQ(child->getLine(), makeLocation(0, 5));
    EXPECT_EQ(child->asConstant()->getQualifier(), EQualConst);
  }
  EXPECT_EQ(offsets, "i:2 i:0 i:3 ");
}

TEST_F(BuilderListsTest, PostProcessMarksOnlyABareList) {
  // Appending null to a single node gives an open list with one child. Such a root becomes
  // EOpSequence, while an aggregate that has an operator keeps it. Any other node and a null root
  // are accepted without change to the result.
  AggregateNode* root = builder_.AppendToAggregate(symbol("a", floatType()), nullptr, 0);
  EXPECT_TRUE(builder_.postProcess(root));
  EXPECT_EQ(root->getOp(), EOpSequence);
  AggregateNode* call = new AggregateNode(EOpFunctionCall);
  EXPECT_TRUE(builder_.postProcess(call));
  EXPECT_EQ(call->getOp(), EOpFunctionCall);
  EXPECT_TRUE(builder_.postProcess(symbol("x", floatType())));
  EXPECT_TRUE(builder_.postProcess(nullptr));
}

TEST_F(BuilderListsTest, BranchesAndLoopsCarryTheirLine) {
  BranchNode* branch = builder_.AddBranch(EOpReturn, symbol("x", floatType()), makeLocation(0, 9));
  EXPECT_EQ(branch->getOp(), EOpReturn);
  EXPECT_EQ(branch->getLine(), makeLocation(0, 9));
  LoopNode* loop = builder_.AddLoop(ELoopWhile, nullptr, boolean(true), nullptr, branch, makeLocation(0, 10));
  EXPECT_EQ(loop->getLoopType(), ELoopWhile);
  // The fifth argument of AddLoop is the body, and it is stored as the same node.
  EXPECT_EQ(loop->getBody(), branch);
  EXPECT_EQ(loop->getLine(), makeLocation(0, 10));
}

// A node whose destructor leaves a mark, to see the removal order.
std::string* destroyed = nullptr;
// The destructor writes through the pointer above, so that must point to a live string whenever
// one of these nodes is destroyed.
class MarkedSymbol : public SymbolNode {
 public:
  MarkedSymbol(const char* name) : SymbolNode(0, name, Type()) {}
  ~MarkedSymbol() override { *destroyed += getName().c_str(); }
};

TEST_F(BuilderListsTest, RemoveTreeRunsEveryDestructorOnce) {
  std::string order;
  // Must be set before the tree is removed, and is reset at the end because the string is local to
  // this test.
  destroyed = &order;
  AggregateNode* function = new AggregateNode(EOpFunctionDefinition);
  function->addToPragmaTable(PragmaTable{{"optimize", "off"}});
  // The second call must add to the table the first one made; the lookup of debug below fails if
  // it is dropped.
  function->addToPragmaTable(PragmaTable{{"debug", "on"}});
  ASSERT_NE(function->getPragmaTable(), nullptr);
  EXPECT_EQ(function->getPragmaTable()->at("debug"), "on");
  function->getChildren().push_back(new MarkedSymbol("a"));
  BinaryNode* sum = new BinaryNode(EOpAdd);
  sum->setLeft(new MarkedSymbol("b"));
  sum->setRight(new MarkedSymbol("c"));
  function->getChildren().push_back(builder_.AddBranch(EOpReturn, sum, 1));
  function->getChildren().push_back(
      builder_.AddLoop(ELoopFor, new MarkedSymbol("never"), new MarkedSymbol("d"), nullptr, nullptr, 1));
  // The expected letters follow the walk: the first child a, then b and c as left and right of the
  // returned sum, then d from the loop. A node destroyed twice would repeat its letter, and a
  // skipped one would be missing.
  builder_.removeTree(function);
  // The for-loop initialiser is not part of the walk.
  EXPECT_EQ(order, "abcd");
  // A null tree is accepted and does nothing.
  builder_.removeTree(nullptr);
  destroyed = nullptr;
}

}  // namespace
}  // namespace esslc
