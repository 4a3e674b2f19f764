// The tree dump over hand-built trees: one line format per node kind, the
// label lines of selections and loops, and the error lines for operators that
// have no text in their node shape (which the grammar never produces).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/info_sink.h"
#include "tree/intermediate.h"
#include "tree/tree_dumper.h"
#include "types/pool_fixture.h"

namespace esslc {
namespace {

const SourceLocation kLine1 = makeLocation(0, 1);
const SourceLocation kLine2 = makeLocation(0, 2);

// Takes raw memory from the current pool and runs no constructor, so a test has to set each cell
// before it is dumped. Nothing is freed here; the memory goes with the pool.
ConstantUnion* cells(int count) {
  return static_cast<ConstantUnion*>(newFromCurrentPool(sizeof(ConstantUnion) * count));
}

class TreeDumpTest : public PoolTest {
 protected:
  // Uses a new sink for each call, so an expected string is the complete output, and an unwanted
  // extra line fails the comparison.
  std::string dump(TreeNode* root) {
    InfoText info;
    dumpTree(root, info);
    return info.str();
  }

  // Returns the node with its own static type, so that creating and placing a node fits inside one
  // expression.
  template <class Node>
  Node* at(Node* node, SourceLocation line) {
    node->setLine(line);
    return node;
  }

  // All symbols share the id 1. That does no harm here, because the dump shows the name and the
  // type but not the id.
  SymbolNode* symbol(const char* name, const Type& type, SourceLocation line = kLine1) {
    return at(new SymbolNode(1, name, type), line);
  }
  SymbolNode* floatSymbol(const char* name) { return symbol(name, Type(EBasicFloat)); }

  // The cell has to live as long as the node, which is why it comes from the pool and not from the
  // stack.
  ConstantNode* floatConstant(float value, SourceLocation line = kLine1) {
    ConstantUnion* cell = cells(1);
    cell->setFloat(value);
    return at(new ConstantNode(cell, Type(EBasicFloat, EPrecNone, EQualConst)), line);
  }
  ConstantNode* boolConstant(bool value) {
    ConstantUnion* cell = cells(1);
    cell->setBool(value);
    return at(new ConstantNode(cell, Type(EBasicBool, EPrecNone, EQualConst)), kLine1);
  }

  // The type is not worked out from the operands: it is float unless the test passes another, so a
  // comparison needs an explicit bool.
  BinaryNode* binary(Operator op, TreeNode* left, TreeNode* right, const Type& type = Type(EBasicFloat)) {
    BinaryNode* node = at(new BinaryNode(op), kLine1);
    node->setLeft(left);
    node->setRight(right);
    node->setType(type);
    return node;
  }
  UnaryNode* unary(Operator op, TreeNode* operand, const Type& type = Type(EBasicFloat)) {
    UnaryNode* node = at(new UnaryNode(op), kLine1);
    node->setOperand(operand);
    node->setType(type);
    return node;
  }
  // Children are dumped in the order given. The type is set even for operators whose line does not
  // print it, such as a sequence.
  AggregateNode* aggregate(Operator op, std::initializer_list<TreeNode*> children, const Type& type = Type(EBasicFloat)) {
    AggregateNode* node = at(new AggregateNode(op), kLine1);
    for (TreeNode* child : children) node->getChildren().push_back(child);
    node->setType(type);
    return node;
  }
};

TEST_F(TreeDumpTest, NullRootWritesNothing) { EXPECT_EQ("", dump(nullptr)); }

// A constant has no line of its own: each cell becomes a line at the node's depth and with the
// node's location.
TEST_F(TreeDumpTest, ConstantCellsEachGetALineAtTheSameDepth) {
  ConstantUnion* pair = cells(2);
  pair[0].setFloat(1.5f);
  pair[1].setFloat(2.0f);
  ConstantNode* vec2 = at(new ConstantNode(pair, Type(EBasicFloat, EPrecNone, EQualConst, 2)), kLine2);
  EXPECT_EQ("0:2: 1.5 (const float)\n0:2: 2.0 (const float)\n", dump(vec2));

  // The node's type says int for all three cells, yet the second and third print as const bool.
  // The text and the type name therefore come from the tag of each cell, not from the node.
  ConstantUnion* mixed = cells(3);
  mixed[0].setInt(-7);
  mixed[1].setBool(true);
  mixed[2].setBool(false);
  ConstantNode* node = at(new ConstantNode(mixed, Type(EBasicInt, EPrecNone, EQualConst, 3)), kLine1);
  EXPECT_EQ("0:1: -7 (const int)\n0:1: true (const bool)\n0:1: false (const bool)\n", dump(node));
}

TEST_F(TreeDumpTest, ConstantCellWithAnUnknownTagWritesAnInternalError) {
  ConstantUnion* cell = cells(1);
  cell->setInt(0);
  // Only a corrupted cell can carry another tag; forge one byte by byte.
  BasicType tag = EBasicStruct;
  // Offset 4 has to be where ConstantUnion keeps its tag, behind a four-byte value. If the layout
  // of the cell changes, this offset must change too, or the test overwrites something else.
  std::memcpy(reinterpret_cast<char*>(cell) + 4, &tag, sizeof tag);
  ConstantNode* node = at(new ConstantNode(cell, Type(EBasicInt, EPrecNone, EQualConst)), kLine1);
  // The location appears twice because the dump writes its usual line prefix first and the error
  // message then adds its own.
  EXPECT_EQ("0:1: INTERNAL ERROR: 0:1: Unknown constant\n", dump(node));
}

// A null cell pointer must be noticed before the cell count of the type is used, since that count
// is still 1 here.
TEST_F(TreeDumpTest, ConstantWithoutCellsWritesNothing) {
  ConstantNode* node = at(new ConstantNode(nullptr, Type(EBasicInt, EPrecNone, EQualConst)), kLine1);
  EXPECT_EQ("", dump(node));
}

TEST_F(TreeDumpTest, FloatFormat) {
  struct Case {
    float value;
    const char* text;
  };
  // Each value gets only as many digits as are needed to tell it from its neighbours. The float
  // nearest to 1234.5678 is about 1234.56775, and 1234.5677 is the closest eight-digit text for
  // it. Values without a fraction gain ".0" so that they still read as floats. The last entry
  // passes the largest float, about 3.4e38, and becomes infinity, which gets no ".0".
  const Case cases[] = {
      {1.5f, "1.5"},
      {2.0f, "2.0"},
      {-3.0f, "-3.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {0.1f, "0.1"},
      {1.5e-20f, "1.5e-20"},
      {0.333333333f, "0.33333334"},
      {1234.5678f, "1234.5677"},
      {-0.375f, "-0.375"},
      // Integral values never switch to exponent notation; the digits are
      // those of the float nearest to the literal.
      {123456789.0f, "123456792.0"},
      {1e20f, "100000002004087734272.0"},
      {1e38f * 10.0f, "inf"},
  };
  // Comparing text rather than numbers is what tells -0.0 from 0.0, as the two are equal as
  // floats.
  for (const Case& c : cases) EXPECT_EQ(c.text, formatDumpFloat(c.value)) << "value " << c.value;
}

// The location is 1:12, from the arguments 1 and 12, and the type reads qualifier, precision,
// size, basic type. Other tests leave the precision out and show that an unset one prints nothing.
TEST_F(TreeDumpTest, SymbolLineNamesTheSymbolAndItsCompleteType) {
  SymbolNode* pos = symbol("pos", Type(EBasicFloat, EPrecMedium, EQualUniform, 4), makeLocation(1, 12));
  EXPECT_EQ("1:12: 'pos' (uniform mediump 4-component vector of float)\n", dump(pos));
}

TEST_F(TreeDumpTest, MissingLineNumberPrintsAQuestionMark) {
  SymbolNode* x = symbol("x", Type(EBasicFloat), makeLocation(0, 0));
  EXPECT_EQ("0:? : 'x' (float)\n", dump(x));
}

// Indentation is two spaces per level and comes after the location, so the prefixes stay aligned
// at the left edge while the operands move in.
TEST_F(TreeDumpTest, BinaryOperatorsAndTheirChildrenOneLevelDeeper) {
  Type vec2(EBasicFloat, EPrecNone, EQualTemporary, 2);
  EXPECT_EQ(
      "0:1: add (2-component vector of float)\n"
      "0:1:   'a' (float)\n"
      "0:1:   'b' (float)\n",
      dump(binary(EOpAdd, floatSymbol("a"), floatSymbol("b"), vec2)));

  struct Case {
    Operator op;
    const char* text;
  };
  // The line depends on the operator alone. One without a binary text gets a placeholder, but its
  // type and both operands are still written, so the rest of the tree is not lost.
  const Case cases[] = {
      {EOpCompareGreaterThanOrEqual, "Compare Greater Than or Equal"},
      {EOpVectorTimesMatrixInto, "matrix mult second child into first child"},
      {EOpInitialize, "initialize first child with second child"},
      {EOpDirectIndexForStructure, "direct index for structure"},
      {EOpLogicalXor, "logical-xor"},
      // Operators that never form a binary node.
      {EOpVectorEqual, "<unknown op>"},
      {EOpNegateValue, "<unknown op>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string("0:1: ") + c.text + " (float)\n0:1:   'a' (float)\n0:1:   'b' (float)\n",
              dump(binary(c.op, floatSymbol("a"), floatSymbol("b"))));
  }
}

TEST_F(TreeDumpTest, UnaryOperators) {
  EXPECT_EQ("0:1: Negate conditional (bool)\n0:1:   true (const bool)\n",
            dump(unary(EOpVectorLogicalNot, boolConstant(true), Type(EBasicBool))));
  EXPECT_EQ("0:1: inverse sqrt (float)\n0:1:   'a' (float)\n", dump(unary(EOpInverseSqrt, floatSymbol("a"))));
  // The operand is a float although the operator converts from int: the dump names the operator
  // and does not check it against its operand.
  EXPECT_EQ("0:1: Convert int to float (float)\n0:1:   'a' (float)\n",
            dump(unary(EOpConvertIntToFloat, floatSymbol("a"))));
}

// The error text ends with its own line break and the type is appended after it as for other
// operators. The type therefore starts a line that has no location, and the operand follows as
// usual.
TEST_F(TreeDumpTest, UnaryOperatorWithoutTextPutsTheTypeOnTheNextLine) {
  Type vec2(EBasicFloat, EPrecMedium, EQualTemporary, 2);
  EXPECT_EQ(
      "0:1: ERROR: Bad unary op\n"
      " (2-component vector of float)\n"
      "0:1:   'v' (2-component vector of float)\n",
      dump(unary(EOpDFdx, symbol("v", vec2), vec2)));
}

// Definitions, calls, constructors and built-in functions end with their type. Sequence, Comma and
// Function Parameters do not, even though the helper gave those nodes the type float.
TEST_F(TreeDumpTest, AggregateLines) {
  Type voidType(EBasicVoid);
  AggregateNode* parameters = aggregate(EOpFunctionParameters, {});
  AggregateNode* body = aggregate(EOpSequence, {});
  AggregateNode* main = aggregate(EOpFunctionDefinition, {parameters, body}, voidType);
  // The name is printed exactly as stored, with the open bracket and, for the call below, the
  // encoded parameter list. The space after it belongs to the type suffix.
  main->setName("main(");
  AggregateNode* call = aggregate(EOpFunctionCall, {floatSymbol("x")});
  call->setName("f(f1;");
  AggregateNode* root = aggregate(EOpSequence, {main, aggregate(EOpComma, {call, floatConstant(3.0f)})});
  EXPECT_EQ(
      "0:1: Sequence\n"
      "0:1:   Function Definition: main( (void)\n"
      "0:1:     Function Parameters: \n"
      "0:1:     Sequence\n"
      "0:1:   Comma\n"
      "0:1:     Function Call: f(f1; (float)\n"
      "0:1:       'x' (float)\n"
      "0:1:     3.0 (const float)\n",
      dump(root));

  Type vec3(EBasicFloat, EPrecNone, EQualTemporary, 3);
  EXPECT_EQ("0:1: Construct vec3 (3-component vector of float)\n0:1:   1.0 (const float)\n",
            dump(aggregate(EOpConstructVec3, {floatConstant(1.0f)}, vec3)));
  // With no children, an aggregate is just its own line; the dump does not check the number of
  // arguments.
  EXPECT_EQ("0:1: smoothstep (float)\n", dump(aggregate(EOpSmoothStep, {})));
  EXPECT_EQ("0:1: arc tangent (float)\n", dump(aggregate(EOpArcTangent, {})));
}

// An aggregate still marked EOpNull gets a line with neither location nor type. Other operators
// without an aggregate text get a location, the error and then the type on a line of its own. In
// both cases the children follow one level deeper.
TEST_F(TreeDumpTest, AggregateErrorLinesStillDumpTheChildren) {
  EXPECT_EQ("ERROR: node is still EOpNull!\n0:1:   'a' (float)\n", dump(aggregate(EOpNull, {floatSymbol("a")})));
  Type uniformFloat(EBasicFloat, EPrecHigh, EQualUniform);
  EXPECT_EQ(
      "0:1: ERROR: Bad aggregation op\n"
      " (uniform highp float)\n"
      "0:1:   'u' (uniform highp float)\n",
      dump(aggregate(EOpDeclaration, {symbol("u", uniformFloat)}, uniformFloat)));
  EXPECT_EQ("0:1: ERROR: Bad aggregation op\n (float)\n", dump(aggregate(EOpCompareEqual, {})));
}

TEST_F(TreeDumpTest, SelectionLabelsAreOneLevelDeeperThanTheSelection) {
  SelectionNode* ifOnly = at(new SelectionNode(boolConstant(true), floatSymbol("t"), nullptr), kLine2);
  EXPECT_EQ(
      "0:1: Sequence\n"
      "0:2:   Test condition and select (void)\n"
      "0:2:     Condition\n"
      "0:1:     true (const bool)\n"
      "0:2:     true case\n"
      "0:1:     't' (float)\n",
      dump(aggregate(EOpSequence, {ifOnly})));

  // The two cases are treated differently when absent: a missing true case is reported in words,
  // whereas a missing false case writes nothing at all.
  SelectionNode* elseOnly = at(new SelectionNode(boolConstant(false), nullptr, floatSymbol("f")), kLine2);
  EXPECT_EQ(
      "0:2: Test condition and select (void)\n"
      "0:2:   Condition\n"
      "0:1:   false (const bool)\n"
      "0:2:   true case is null\n"
      "0:2:   false case\n"
      "0:1:   'f' (float)\n",
      dump(elseOnly));

  // With both cases absent, the report on the true case is the last line, and no false label may
  // follow it.
  SelectionNode* empty = at(new SelectionNode(boolConstant(false), nullptr, nullptr), kLine2);
  EXPECT_EQ(
      "0:2: Test condition and select (void)\n"
      "0:2:   Condition\n"
      "0:1:   false (const bool)\n"
      "0:2:   true case is null\n",
      dump(empty));
}

TEST_F(TreeDumpTest, NestedSelectionsKeepTheirOwnLabels) {
  // a ? (b ? x : y) : z, with the inner selection as the true case.
  Type f(EBasicFloat);
  SelectionNode* inner = at(new SelectionNode(floatSymbol("b"), floatSymbol("x"), floatSymbol("y"), f), kLine2);
  SelectionNode* outer = at(new SelectionNode(floatSymbol("a"), inner, floatSymbol("z"), f), kLine2);
  EXPECT_EQ(
      "0:2: Test condition and select (float)\n"
      "0:2:   Condition\n"
      "0:1:   'a' (float)\n"
      "0:2:   true case\n"
      "0:2:   Test condition and select (float)\n"
      "0:2:     Condition\n"
      "0:1:     'b' (float)\n"
      "0:2:     true case\n"
      "0:1:     'x' (float)\n"
      "0:2:     false case\n"
      "0:1:     'y' (float)\n"
      "0:2:   false case\n"
      "0:1:   'z' (float)\n",
      dump(outer));
}

TEST_F(TreeDumpTest, ForLoopDumpsConditionBodyAndExpressionButNotTheInit) {
  // The init is a complete declaration, so its absence from the expected text shows that the dump
  // skips it even when there is something to print.
  AggregateNode* init = aggregate(EOpDeclaration, {binary(EOpInitialize, floatSymbol("i"), floatConstant(0.0f))});
  TreeNode* condition = binary(EOpCompareLessThan, floatSymbol("i"), floatConstant(4.0f), Type(EBasicBool));
  TreeNode* expression = unary(EOpPostIncrement, floatSymbol("i"));
  AggregateNode* body = aggregate(EOpSequence, {});
  // The constructor takes the expression before the body, but the dump writes the body first, in
  // the order in which the loop runs them.
  LoopNode* loop = at(new LoopNode(ELoopFor, init, condition, expression, body), kLine2);
  EXPECT_EQ(
      "0:2: Loop with condition tested first\n"
      "0:2:   Loop Condition\n"
      "0:1:   Compare Less Than (bool)\n"
      "0:1:     'i' (float)\n"
      "0:1:     4.0 (const float)\n"
      "0:2:   Loop Body\n"
      "0:1:   Sequence\n"
      "0:2:   Loop Terminal Expression\n"
      "0:1:   Post-Increment (float)\n"
      "0:1:     'i' (float)\n",
      dump(loop));
}

TEST_F(TreeDumpTest, LoopsWithoutParts) {
  // A missing condition or body is reported in words, while a missing terminal expression leaves
  // no trace. The first line depends on the loop kind alone: do-while is the one described as not
  // tested first.
  LoopNode* doWhile = at(new LoopNode(ELoopDoWhile, nullptr, boolConstant(true), nullptr, nullptr), kLine2);
  EXPECT_EQ(
      "0:2: Loop with condition not tested first\n"
      "0:2:   Loop Condition\n"
      "0:1:   true (const bool)\n"
      "0:2:   No loop body\n",
      dump(doWhile));

  LoopNode* bare = at(new LoopNode(ELoopFor, nullptr, nullptr, nullptr, floatSymbol("b")), kLine2);
  EXPECT_EQ(
      "0:2: Loop with condition tested first\n"
      "0:2:   No loop condition\n"
      "0:2:   Loop Body\n"
      "0:1:   'b' (float)\n",
      dump(bare));
}

TEST_F(TreeDumpTest, Branches) {
  struct Case {
    Operator op;
    const char* text;
  };
  // An operator that is no branch still gets a line, with a fallback text, so a wrong node stays
  // visible in the dump.
  const Case cases[] = {
      {EOpKill, "0:2: Branch: Kill\n"},
      {EOpReturn, "0:2: Branch: Return\n"},
      {EOpBreak, "0:2: Branch: Break\n"},
      {EOpContinue, "0:2: Branch: Continue\n"},
      {EOpNull, "0:2: Branch: Unknown Branch\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, dump(at(new BranchNode(c.op, nullptr), kLine2)));
  // The expression adds "with expression" to the line and is dumped one level deeper with its own
  // location.
  EXPECT_EQ("0:2: Branch: Return with expression\n0:1:   2.0 (const float)\n",
            dump(at(new BranchNode(EOpReturn, floatConstant(2.0f)), kLine2)));
}

TEST_F(TreeDumpTest, DeeplyNestedLoopsDumpWithoutRecursion) {
  // Every level is a loop whose body is the next level; labels must pair up
  // with the right loop all the way down and back.
  const int kLevels = 400;
  TreeNode* inner = floatSymbol("x");
  // Builds from the inside out: each new loop takes the tree so far as its body, so the last one
  // made is the root.
  for (int i = 0; i < kLevels; ++i) inner = at(new LoopNode(ELoopWhile, nullptr, nullptr, nullptr, inner), kLine2);
  std::string text = dump(inner);
  // Each loop puts its body one level deeper, so the symbol is at depth 400 and has 800 spaces
  // before it.
  std::string deepest = "0:1: " + std::string(2 * kLevels, ' ') + "'x' (float)\n";
  EXPECT_NE(std::string::npos, text.find(deepest));
  // Each of the loops has a body, so this text could only come from a label that was matched with
  // the wrong loop.
  EXPECT_EQ(std::string::npos, text.find("No loop body"));
  EXPECT_EQ(static_cast<size_t>(kLevels), [&] {
    size_t count = 0;
    // The search goes on one character past each hit, so an occurrence is counted once. Capital
    // letters keep "No loop body" out of the count.
    for (size_t at = text.find("Loop Body\n"); at != std::string::npos; at = text.find("Loop Body\n", at + 1)) ++count;
    return count;
  }());
}

TEST_F(TreeDumpTest, QuadraticallyLargeDumpIsCutShortWithAWarning) {
  // x + x + ... + x parses into a left-deep chain; its indentation alone
  // would be some hundreds of megabytes.
  TreeNode* chain = floatSymbol("x");
  // The chain so far becomes the left operand, so the depth grows by one with each step. A line at
  // depth d starts with 2d spaces, and 20000 such lines add up to about 400 million.
  for (int i = 0; i < 20000; ++i) chain = binary(EOpAdd, chain, floatSymbol("x"));
  InfoText info;
  // The sink already holds text, to show that the dump appends to the log and neither clears it
  // nor loses it when it is cut short.
  info << "earlier log text\n";
  dumpTree(chain, info);
  const std::string& text = info.str();
  // The cap is 16 MiB; the last line written may pass it a little.
  EXPECT_GT(text.size(), size_t{16} << 20);
  // The left operand is written first, so the cap is met on the way down, about 4000 levels deep.
  // A line there is some 8 KB long, which makes one mebibyte of slack ample for the last line and
  // the warning.
  EXPECT_LT(text.size(), size_t{17} << 20);
  EXPECT_EQ(0u, text.find("earlier log text\n0:1: add (float)\n0:1:   add (float)\n"));
  const std::string warning = "WARNING: tree dump cut short: the dump of this tree is too large\n";
  // Has to stop the test, because with a shorter text the subtraction below would wrap round and
  // substr would throw.
  ASSERT_GE(text.size(), warning.size());
  EXPECT_EQ(warning, text.substr(text.size() - warning.size()));
}

}  // namespace
}  // namespace esslc
