/*
 * Checks the order, depth and early stops of tree walks made by traverse. A Recorder turns each
 * visit into a short piece of text, the fixture's helpers build small labelled trees, and each
 * test compares the whole walk with one expected string. The walk keeps the current depth in the
 * visitor, and it must be back at 0 when the walk ends. A separate test fixes operator spellings
 * and numbers. The last one walks and removes a very deep tree in a thread with a small stack.
 */
#include <pthread.h>

#include <map>
#include <string>
#include <vector>

#include "tree_fixture.h"

namespace esslc {
namespace {

// Records every visit as "<phase><label>@<depth>", e.g. "<+@0" for the
// pre-visit of the node labelled "+" at depth 0. Leaves are recorded by name.
class Recorder : public TreeVisitor {
 public:
  // The flags choose the phases for nodes with children. Symbols and constants are recorded
  // whatever the flags say, so a post-only walk still lists its leaves.
  Recorder(bool pre, bool in, bool post, bool rtl = false) {
    preVisit = pre;
    inVisit = in;
    postVisit = post;
    rightToLeft = rtl;
  }

  // Labels belong to one recorder and are keyed by node address. A tree walked by a second
  // recorder needs its labels again, or its inner nodes show as "?".
  void label(TreeNode* node, const std::string& text) { labels_[node] = text; }

  void visitSymbol(SymbolNode* node) override { record("", node, node->getName().c_str()); }
  void visitConstantUnion(ConstantNode* node) override { record("", node, "const"); }
  // The answer from step goes back to the walk: false before the children skips them, and false
  // between them ends the in-visits and the post-visit.
  bool visitBinary(VisitPhase phase, BinaryNode* node) override { return step(phase, node); }
  bool visitUnary(VisitPhase phase, UnaryNode* node) override { return step(phase, node); }
  bool visitSelection(VisitPhase phase, SelectionNode* node) override { return step(phase, node); }
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override { return step(phase, node); }
  bool visitLoop(VisitPhase phase, LoopNode* node) override { return step(phase, node); }
  bool visitBranch(VisitPhase phase, BranchNode* node) override { return step(phase, node); }

  // The visit of (phase, node label) that answers false.
  VisitPhase refusePhase = VisitPre;
  // While this is empty no visit is refused, whatever refusePhase holds.
  std::string refuseLabel;

  std::string text() const {
    std::string out;
    for (const std::string& event : events_) out += (out.empty() ? "" : " ") + event;
    return out;
  }

 private:
  // The depth is read at the moment of the visit. An in-visit happens while the walk is still at
  // the children's level, so it shows one more than the same node's pre-visit and post-visit.
  void record(const char* phase, TreeNode* node, const std::string& fallback) {
    auto found = labels_.find(node);
    events_.push_back(std::string(phase) + (found != labels_.end() ? found->second : fallback) + "@" +
                      std::to_string(depth));
  }
  bool step(VisitPhase phase, TreeNode* node) {
    // Indexed by phase, so the order has to be pre, in, post, as in VisitPhase.
    static const char* const kPhase[] = {"<", "|", ">"};
    // Recorded before the answer is worked out, so a refused visit still appears in the text.
    record(kPhase[phase], node, "?");
    return refuseLabel.empty() || !(phase == refusePhase && labels_[node] == refuseLabel);
  }

  std::map<TreeNode*, std::string> labels_;
  std::vector<std::string> events_;
};

class TraversalTest : public TreeTest {
 protected:
  // (a + b) with the binary node labelled "+".
  BinaryNode* sum(Recorder& recorder, TreeNode* left, TreeNode* right, const char* label = "+") {
    BinaryNode* node = new BinaryNode(EOpAdd);
    node->setLeft(left);
    node->setRight(right);
    recorder.label(node, label);
    return node;
  }
  AggregateNode* list(Recorder& recorder, std::initializer_list<TreeNode*> children, const char* label = "L") {
    AggregateNode* node = new AggregateNode(EOpSequence);
    for (TreeNode* child : children) node->getChildren().push_back(child);
    recorder.label(node, label);
    return node;
  }
  SymbolNode* leaf(const char* name) { return symbol(name, floatType()); }
};

TEST_F(TraversalTest, BinaryPhasesAndDepth) {
  Recorder all(true, true, true);
  BinaryNode* root = sum(all, sum(all, leaf("a"), leaf("b"), "inner"), leaf("c"));
  root->traverse(&all);
  EXPECT_EQ(all.text(), "<+@0 <inner@1 a@2 |inner@2 b@2 >inner@1 |+@1 c@1 >+@0");
  EXPECT_EQ(all.depth, 0);

  Recorder rtl(true, true, true, true);
  // Only the root is labelled for this recorder, hence the "?" for the inner sum. Walking right to
  // left swaps the children but not the phases.
  rtl.label(root, "+");
  root->traverse(&rtl);
  EXPECT_EQ(rtl.text(), "<+@0 c@1 |+@1 <?@1 b@2 |?@2 a@2 >?@1 >+@0");
}

TEST_F(TraversalTest, PostOnlySeesChildrenFirst) {
  Recorder post(false, false, true);
  AggregateNode* root = list(post, {sum(post, leaf("a"), leaf("b")), leaf("c")});
  root->traverse(&post);
  // The depth counts levels even when no pre-visit is asked for: a and b lie two below the list.
  EXPECT_EQ(post.text(), "a@2 b@2 >+@1 c@1 >L@0");
}

TEST_F(TraversalTest, RefusedPreVisitSkipsChildrenAndKeepsDepth) {
  Recorder visitor(true, true, true);
  AggregateNode* root = list(visitor, {leaf("a"), leaf("b")});
  visitor.refuseLabel = "L";
  root->traverse(&visitor);
  // Refusing the pre-visit also cancels the post-visit, though post-visits were requested.
  EXPECT_EQ(visitor.text(), "<L@0");
  EXPECT_EQ(visitor.depth, 0);
}

TEST_F(TraversalTest, AggregateInVisitsBetweenChildrenOnly) {
  Recorder one(true, true, true);
  list(one, {leaf("a")})->traverse(&one);
  // An only child has no gap beside it, so there is no in-visit; three children below give two.
  EXPECT_EQ(one.text(), "<L@0 a@1 >L@0");

  Recorder three(true, true, true);
  list(three, {leaf("a"), leaf("b"), leaf("c")})->traverse(&three);
  EXPECT_EQ(three.text(), "<L@0 a@1 |L@1 b@1 |L@1 c@1 >L@0");

  Recorder backwards(true, true, false, true);
  AggregateNode* root = list(backwards, {leaf("a"), leaf("b"), leaf("c")});
  root->traverse(&backwards);
  EXPECT_EQ(backwards.text(), "<L@0 c@1 |L@1 b@1 |L@1 a@1");
}

TEST_F(TraversalTest, RefusedInVisitStopsInVisitsAndPostVisit) {
  Recorder aggregate(true, true, true);
  aggregate.refusePhase = VisitIn;
  aggregate.refuseLabel = "L";
  list(aggregate, {leaf("a"), leaf("b"), leaf("c")})->traverse(&aggregate);
  // Every child is still walked.
  EXPECT_EQ(aggregate.text(), "<L@0 a@1 |L@1 b@1 c@1");

  Recorder binary(true, true, true);
  binary.refusePhase = VisitIn;
  binary.refuseLabel = "+";
  sum(binary, leaf("a"), leaf("b"))->traverse(&binary);
  // A binary node is stricter than a list: refusing its in-visit also skips the right operand, so
  // b is missing here.
  EXPECT_EQ(binary.text(), "<+@0 a@1 |+@1");
}

TEST_F(TraversalTest, LoopsNeverWalkTheInitialiser) {
  Recorder visitor(true, true, true);
  LoopNode* loop = builder_.AddLoop(ELoopFor, leaf("init"), leaf("cond"), leaf("step"), leaf("body"), 1);
  visitor.label(loop, "for");
  loop->traverse(&visitor);
  // The order is condition, body, step, with no in-visits although they were requested. The
  // initialiser is given to AddLoop but does not show up in the walk.
  EXPECT_EQ(visitor.text(), "<for@0 cond@1 body@1 step@1 >for@0");

  Recorder backwards(true, false, false, true);
  backwards.label(loop, "for");
  loop->traverse(&backwards);
  EXPECT_EQ(backwards.text(), "<for@0 step@1 body@1 cond@1");

  Recorder doWhile(true, false, false);
  LoopNode* loop2 = builder_.AddLoop(ELoopDoWhile, nullptr, leaf("cond"), nullptr, leaf("body"), 1);
  doWhile.label(loop2, "do");
  loop2->traverse(&doWhile);
  // A do-while loop is walked with its condition first as well, not in the order it runs. The null
  // initialiser and step are passed over.
  EXPECT_EQ(doWhile.text(), "<do@0 cond@1 body@1");
}

TEST_F(TraversalTest, SelectionsSkipAbsentBlocks) {
  Recorder visitor(true, true, true);
  SelectionNode* ifOnly = new SelectionNode(leaf("c"), leaf("t"), nullptr);
  visitor.label(ifOnly, "if");
  ifOnly->traverse(&visitor);
  SelectionNode* elseOnly = new SelectionNode(leaf("c"), nullptr, leaf("f"));
  visitor.label(elseOnly, "if2");
  elseOnly->traverse(&visitor);
  // Both walks go to the same recorder, so their texts follow one another. As with loops, no
  // in-visit is made between the parts.
  EXPECT_EQ(visitor.text(), "<if@0 c@1 t@1 >if@0 <if2@0 c@1 f@1 >if2@0");

  Recorder backwards(true, false, false, true);
  SelectionNode* full = new SelectionNode(leaf("c"), leaf("t"), leaf("f"));
  backwards.label(full, "if");
  full->traverse(&backwards);
  EXPECT_EQ(backwards.text(), "<if@0 f@1 t@1 c@1");
}

TEST_F(TraversalTest, BranchOpensALevelOnlyForItsExpression) {
  Recorder visitor(true, true, true);
  BranchNode* bare = builder_.AddBranch(EOpBreak, nullptr, 1);
  BranchNode* ret = builder_.AddBranch(EOpReturn, leaf("x"), 1);
  UnaryNode* negate = new UnaryNode(EOpNegateValue);
  // The negation serves to put the return one level down, so its expression must appear at depth
  // 2.
  negate->setOperand(ret);
  visitor.label(bare, "break");
  visitor.label(ret, "return");
  visitor.label(negate, "-");
  bare->traverse(&visitor);
  negate->traverse(&visitor);
  EXPECT_EQ(visitor.text(), "<break@0 >break@0 <-@0 <return@1 x@2 >return@1 >-@0");
  EXPECT_EQ(visitor.depth, 0);
}

TEST(OperatorTable, SpellingsRangesAndWrites) {
  EXPECT_STREQ(operatorSpelling(EOpLogicalOr), "||");
  EXPECT_STREQ(operatorSpelling(EOpInverseSqrt), "inversesqrt");
  EXPECT_STREQ(operatorSpelling(EOpMatrixMultiplyInto), "*=");
  // An operator without a spelling gives an empty string, not null, and so do the values 115 and
  // -1 below.
  EXPECT_STREQ(operatorSpelling(EOpPow), "");
  EXPECT_STREQ(operatorSpelling(static_cast<Operator>(115)), "");
  EXPECT_STREQ(operatorSpelling(static_cast<Operator>(-1)), "");
  // These numbers fix the enumeration at several points, so an operator inserted ahead of one of
  // them shifts it and fails here.
  EXPECT_EQ(EOpPostIncrement, 10);
  EXPECT_EQ(EOpConvertIntToBool, 14);
  EXPECT_EQ(EOpDirectIndex, 40);
  EXPECT_EQ(EOpKill, 85);
  EXPECT_EQ(EOpConstructInt, 89);
  EXPECT_EQ(EOpMove, 105);

  AggregateNode node(EOpInitialize);
  // Initialising does not count as modifying an operand, whereas a plain move does.
  EXPECT_FALSE(node.modifiesOperand());
  for (Operator op : {EOpMove, EOpPostIncrement, EOpPreDecrement, EOpAddInto, EOpDivideInto}) {
    node.setOp(op);
    EXPECT_TRUE(node.modifiesOperand()) << op;
  }
  node.setOp(EOpConstructStructure);
  EXPECT_TRUE(node.isConstructor());
  EXPECT_FALSE(node.modifiesOperand());
}

// Deep chains: the walk and the removal must fit a small thread stack.
struct DeepWalk {
  // The root and builder go into the thread through its one pointer argument, and the two counts
  // come back the same way.
  TreeNode* root;
  TreeBuilder* builder;
  int32_t leaves = 0;
  int32_t maxDepth = 0;
};

class DepthCounter : public TreeVisitor {
 public:
  // Both phases are switched on so that the deep walk also has to carry out its in-visits and
  // post-visits at every level.
  DepthCounter() { postVisit = true; inVisit = true; }
  void visitSymbol(SymbolNode*) override {
    ++leaves;
    if (depth > maxDepth) maxDepth = depth;
  }
  int32_t leaves = 0;
  int32_t maxDepth = 0;
};

void* walkDeepTree(void* argument) {
  DeepWalk* walk = static_cast<DeepWalk*>(argument);
  DepthCounter counter;
  walk->root->traverse(&counter);
  walk->leaves = counter.leaves;
  walk->maxDepth = counter.maxDepth;
  // Removal happens here and not in the test body, so that it too has to fit the small stack.
  walk->builder->removeTree(walk->root);
  return nullptr;
}

void runOnSmallStack(DeepWalk* walk) {
  pthread_attr_t attributes;
  // A failed assertion returns from this function only. The test body carries on, but the counts
  // are then still 0 and its expectations fail.
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, walkDeepTree, walk), 0);
  // The thread writes into an object on the caller's stack, so it must finish before this function
  // returns; the join also makes the counts ready to read.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

TEST_F(TraversalTest, DeepChainsWalkOnAOneMebibyteStack) {
  constexpr int32_t kDepth = 5000;
  // A left-leaning chain of sums, a chain of negations inside it, and a
  // chain of single-child lists: every node class that nests.
  TreeNode* chain = leaf("x");
  // Each loop wraps the chain left by the one before, so the negations end up deepest, the sums
  // around them and the lists outermost.
  for (int32_t i = 0; i < kDepth; ++i) {
    UnaryNode* negate = new UnaryNode(EOpNegateValue);
    negate->setOperand(chain);
    chain = negate;
  }
  for (int32_t i = 0; i < kDepth; ++i) {
    BinaryNode* node = new BinaryNode(EOpAdd);
    node->setLeft(chain);
    node->setRight(leaf("y"));
    chain = node;
  }
  for (int32_t i = 0; i < kDepth; ++i) {
    AggregateNode* node = new AggregateNode(EOpSequence);
    node->getChildren().push_back(chain);
    chain = node;
  }
  DeepWalk walk{chain, &builder_};
  runOnSmallStack(&walk);
  // Each sum adds one y, and the single x sits at the bottom: 5000 + 1 leaves.
  EXPECT_EQ(walk.leaves, kDepth + 1);
  // x lies below 5000 lists, 5000 sums and 5000 negations, with the root at depth 0. That is 15000
  // levels in 1048576 bytes, or about 69 bytes of stack for each level.
  EXPECT_EQ(walk.maxDepth, 3 * kDepth);
}

}  // namespace
}  // namespace esslc
