/*
 * Exercises evaluateConstructor, which writes the value of a constructor node into cells supplied
 * by the caller and returns true on failure. The construct helper builds the node, sizes the cells
 * from the type and returns either their text or a failure mark. The tests go from plain constants
 * through partly filled matrices to nodes that cannot be evaluated. Messages pile up in
 * sink_.info, so the failure test clears it between cases to compare each log by itself.
 */
#include <string>

#include "tree_fixture.h"

namespace esslc {
namespace {

class EvaluatorTest : public TreeTest {
 protected:
  // Builds op(arguments...) as the parse context does and evaluates it;
  // the cells, or "<failed>".
  std::string construct(Operator op, const Type& type, std::initializer_list<TreeNode*> arguments) {
    AggregateNode* constructor = new AggregateNode(op);
    for (TreeNode* argument : arguments) constructor->getChildren().push_back(argument);
    constructor->setType(type);
    // This location differs from those given to the bad arguments below, so a logged position
    // shows that the argument is blamed and not the constructor.
    constructor->setLine(makeLocation(0, 2));
    const int32_t count = type.objectSize();
    ConstantUnion* cells = newConstantCells(count);
    // The last argument says whether there is a single argument. One float then fills a whole vec4
    // or the diagonal of a matrix, whereas two floats given to a mat2 leave its other cells zero.
    const bool failed = builder_.evaluateConstructor(1, constructor, cells, op, type, arguments.size() == 1);
    return failed ? "<failed>" : cellsText(cells, count);
  }
};

TEST_F(EvaluatorTest, CellsOfConstantConstructors) {
  EXPECT_EQ(construct(EOpConstructVec4, floatType(4), {floats({2})}), "f:2 f:2 f:2 f:2");
  // A single argument with too many cells is cut to the target's size, here from four to two.
  EXPECT_EQ(construct(EOpConstructIVec2, makeType(EBasicInt, 2), {ints({1, 2, 3, 4})}), "i:1 i:2");
  EXPECT_EQ(construct(EOpConstructVec3, floatType(3), {floats({1, 2}), floats({7})}), "f:1 f:2 f:7");
  // Surplus argument cells are dropped.
  EXPECT_EQ(construct(EOpConstructVec2, floatType(2), {floats({1}), floats({2}), floats({3})}), "f:1 f:2");
  // A lone scalar goes to the diagonal, cells 0, 4 and 8 of a mat3, and the others become 0.
  EXPECT_EQ(construct(EOpConstructMat3, matType(3), {floats({1})}),
            "f:1 f:0 f:0 f:0 f:1 f:0 f:0 f:0 f:1");
  EXPECT_EQ(construct(EOpConstructMat2, matType(2), {floats({2})}), "f:2 f:0 f:0 f:2");
  EXPECT_EQ(log(), "");
}

TEST_F(EvaluatorTest, MatrixCellsTheArgumentsLeaveOpen) {
  // A vector fills column by column.
  EXPECT_EQ(construct(EOpConstructMat2, matType(2), {floats({1, 2, 3, 4})}), "f:1 f:2 f:3 f:4");
  // A matrix gives its overlap and the identity elsewhere.
  EXPECT_EQ(construct(EOpConstructMat3, matType(3), {floats({1, 2, 3, 4}, matType(2, EQualConst))}),
            "f:1 f:2 f:0 f:3 f:4 f:0 f:0 f:0 f:1");
  // The source columns are (1,2,3), (4,5,6) and (7,8,9), so the cell at column c and row r is read
  // at 3c + r. Copying the first four cells in a run would give 1 2 3 4.
  EXPECT_EQ(construct(EOpConstructMat2, matType(2), {floats({1, 2, 3, 4, 5, 6, 7, 8, 9}, matType(3, EQualConst))}),
            "f:1 f:2 f:4 f:5");
  // Several arguments that do not fill the matrix leave zeros.
  EXPECT_EQ(construct(EOpConstructMat2, matType(2), {floats({1}), floats({2})}), "f:1 f:2 f:0 f:0");
}

TEST_F(EvaluatorTest, NonConstantsFailTheEvaluation) {
  const std::string nonConstant = "ERROR: 0:3: 'constructor' : assigning non-constant to 3-component vector of float\n";
  UnaryNode* negate = new UnaryNode(EOpNegateValue);
  negate->setOperand(symbol("x", floatType()));
  negate->setLine(makeLocation(0, 3));
  EXPECT_EQ(construct(EOpConstructVec3, floatType(3), {negate}), "<failed>");
  EXPECT_EQ(log(), nonConstant);
  sink_.info.clear();

  // The node has no operands, so its own qualifier has to decide the outcome: an error here, and
  // just an internal message once it is const.
  BinaryNode* sum = new BinaryNode(EOpAdd);
  sum->setLine(makeLocation(0, 3));
  EXPECT_EQ(construct(EOpConstructVec3, floatType(3), {sum}), "<failed>");
  EXPECT_EQ(log(), nonConstant);
  sink_.info.clear();

  // A const binary node is only noted.
  sum->setQualifier(EQualConst);
  // Only the message is checked here and in the symbol case below; the result of construct is
  // ignored.
  construct(EOpConstructFloat, floatType(), {sum, floats({1})});
  EXPECT_EQ(log(), "INTERNAL ERROR: 0:3: Binary Node found in constant constructor\n");
  sink_.info.clear();

  SymbolNode* x = symbol("x", floatType());
  x->setLine(makeLocation(0, 4));
  construct(EOpConstructFloat, floatType(), {x, floats({1})});
  EXPECT_EQ(log(), "INTERNAL ERROR: 0:4: Symbol Node found in constant constructor\n");
  sink_.info.clear();

  AggregateNode* call = new AggregateNode(EOpFunctionCall);
  call->setLine(makeLocation(0, 5));
  call->getChildren().push_back(floats({1}));
  // Called directly so that the function call is itself the root. Its one argument is constant,
  // yet the evaluation fails, and the message takes its type from the type passed in.
  EXPECT_EQ(builder_.evaluateConstructor(1, call, newConstantCells(1), EOpConstructFloat, floatType(), true), true);
  EXPECT_EQ(log(), "ERROR: 0:5: 'constructor' : assigning non-constant to float\n");
  sink_.info.clear();

  // Even a constant condition with constant arms is not evaluated.
  SelectionNode* selection = new SelectionNode(boolean(true), floats({1}), floats({2}), floatType());
  selection->setLine(makeLocation(0, 6));
  LoopNode* loop = builder_.AddLoop(ELoopWhile, nullptr, nullptr, nullptr, nullptr, makeLocation(0, 7));
  BranchNode* branch = builder_.AddBranch(EOpReturn, nullptr, makeLocation(0, 8));
  // All three bad arguments are reported, in order, so the walk goes on after the first one.
  EXPECT_EQ(construct(EOpConstructVec3, floatType(3), {selection, loop, branch}), "<failed>");
  EXPECT_EQ(log(),
            "INTERNAL ERROR: 0:6: Selection Node found in constant constructor\n"
            "INTERNAL ERROR: 0:7: Loop Node found in constant constructor\n"
            "INTERNAL ERROR: 0:8: Branch Node found in constant constructor\n");
  sink_.info.clear();

  // No children: failed without a message.
  EXPECT_EQ(construct(EOpConstructVec2, floatType(2), {}), "<failed>");
  EXPECT_EQ(log(), "");
  // A null constructor, unlike one without children, counts as no failure, and the null cells are
  // left alone.
  EXPECT_FALSE(builder_.evaluateConstructor(1, nullptr, nullptr, EOpConstructFloat, floatType(), false));
}

TEST_F(EvaluatorTest, CommaKeepsOnlyItsLastOperand) {
  AggregateNode* comma = new AggregateNode(EOpComma);
  comma->getChildren().push_back(floats({1, 2}));
  comma->getChildren().push_back(floats({5, 6}));
  AggregateNode* constructor = new AggregateNode(EOpConstructVec2);
  constructor->getChildren().push_back(comma);
  constructor->setType(floatType(2));
  ConstantUnion* cells = newConstantCells(2);
  // Had the first operand's cells been kept, they would have filled the vec2 with 1 2 and pushed
  // out 5 6 as surplus.
  EXPECT_FALSE(builder_.evaluateConstructor(1, constructor, cells, EOpConstructVec2, floatType(2), false));
  EXPECT_EQ(cellsText(cells, 2), "f:5 f:6");
}

}  // namespace
}  // namespace esslc
