// The for-loop header rules over hand-built loops: each rule with its exact
// message, location and token, the first failing part winning, and the body
// of a rejected loop left unexamined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "esslc.h"
#include "runtime/info_sink.h"
#include "validation/hand_built_tree.h"
#include "validation/limitations_validator.h"

namespace esslc {
namespace {

// Distinct ids keep j and n from being taken for the loop index, since symbols are told apart by
// id.
constexpr int32_t kIndexId = 10;
constexpr int32_t kOtherId = 11;
constexpr int32_t kUniformId = 12;

// Supplies the parts of a correct header so that a test can replace one and keep the others. The
// parts have fixed lines: 2 for the init, 3 for the condition, 4 for the step and 5 for the bad
// body. A line number in the log therefore tells which part was blamed.
class LoopHeaderTest : public HandBuiltTreeTest {
 protected:
  SymbolNode* i(uint32_t line = 1) { return symbol(kIndexId, "i", intType(), line); }
  SymbolNode* j(uint32_t line = 1) { return symbol(kOtherId, "j", intType(), line); }
  // A uniform is not a constant expression, so n serves wherever a rule asks for a constant and
  // must not get one.
  SymbolNode* n(uint32_t line = 1) { return symbol(kUniformId, "n", intType(EQualUniform), line); }

  // for (int i = 0; i < 10; i++) pieces, at lines 2, 3 and 4.
  AggregateNode* init() { return aggregate(EOpDeclaration, {binary(EOpInitialize, i(2), intConstant(0, 2), 2)}, 2); }
  // Makes new nodes on each call, so the loops of one table do not share parts.
  BinaryNode* condition() { return binary(EOpCompareLessThan, i(3), intConstant(10, 3), 3, Type(EBasicBool)); }
  UnaryNode* expression() { return unary(EOpPostIncrement, i(4), 4); }

  // A body that breaks the indexing rule, to show whether it was examined.
  TreeNode* badBody() {
    // The index j is not a loop index here, so walking this body logs "ERROR: 0:5: '[]' : Index
    // expression must be constant". A log without that line shows that the body was skipped.
    SymbolNode* array = symbol(20, "a", arrayOf(floatType(), 4), 5);
    return sequence({binary(EOpIndirectIndex, array, j(5), 5, floatType())}, 5);
  }

  // Gives the log, and checks that it is empty exactly when the validator reports success. No
  // symbol table is passed, as these trees contain no calls.
  std::string validate(TreeNode* root) {
    InfoText info;
    bool ok = checkLimitations(root, GL_FRAGMENT_SHADER, info, nullptr);
    EXPECT_EQ(ok, info.empty()) << info.str();
    return info.str();
  }
};

// The cases vary the relational operator, the form of the step and the index type. The condition
// need not make sense as a loop: i > 10 starting from 0 passes because only its form is judged. A
// null body is accepted too.
TEST_F(LoopHeaderTest, WellFormedHeadersPass) {
  // Has the same id as the other f nodes in its case, which is what ties the condition and the
  // step to the declared index.
  SymbolNode* f = symbol(kIndexId, "f", floatType(), 2);
  struct Case {
    const char* what;
    LoopNode* loop;
  };
  const Case cases[] = {
      {"i < 10; i++", loop(ELoopFor, init(), condition(), expression(), sequence({}))},
      {"i > 10; ++i",
       loop(ELoopFor, init(), binary(EOpCompareGreaterThan, i(), intConstant(10)), unary(EOpPreIncrement, i()), nullptr)},
      {"i != 0; --i",
       loop(ELoopFor, init(), binary(EOpCompareNotEqual, i(), intConstant(0)), unary(EOpPreDecrement, i()), nullptr)},
      {"i == 3; i -= 1",
       loop(ELoopFor, init(), binary(EOpCompareEqual, i(), intConstant(3)), binary(EOpSubtractInto, i(), intConstant(1)),
            nullptr)},
      {"float f = 0.0; f <= 1.0; f += 0.1",
       loop(ELoopFor, aggregate(EOpDeclaration, {binary(EOpInitialize, f, floatConstant(0.0f))}),
            binary(EOpCompareLessThanOrEqual, symbol(kIndexId, "f", floatType()), floatConstant(1.0f)),
            binary(EOpAddInto, symbol(kIndexId, "f", floatType()), floatConstant(0.1f)), nullptr)},
  };
  for (const Case& c : cases) EXPECT_EQ("", validate(c.loop)) << c.what;
}

TEST_F(LoopHeaderTest, EachRuleReportsItsMessage) {
  SymbolNode* flag = symbol(kIndexId, "b", Type(EBasicBool), 7);
  struct Case {
    const char* what;
    LoopNode* loop;
    const char* log;
  };
  const Case cases[] = {
      {"while loop", loop(ELoopWhile, nullptr, condition(), nullptr, badBody(), 9),
       "ERROR: 0:9: 'while' : This type of loop is not allowed\n"},
      {"do-while loop", loop(ELoopDoWhile, nullptr, condition(), nullptr, badBody(), 9),
       "ERROR: 0:9: 'do' : This type of loop is not allowed\n"},
      // Init.
      {"no init", loop(ELoopFor, nullptr, condition(), expression(), badBody(), 9),
       "ERROR: 0:9: 'for' : Missing init declaration\n"},
      {"init is an assignment", loop(ELoopFor, binary(EOpMove, i(6), intConstant(0), 6), condition(), expression(), badBody(), 9),
       "ERROR: 0:6: 'for' : Invalid init declaration\n"},
      {"two declarators",
       loop(ELoopFor,
            aggregate(EOpDeclaration, {binary(EOpInitialize, i(), intConstant(0)), binary(EOpInitialize, j(), intConstant(0))}, 6),
            condition(), expression(), badBody(), 9),
       "ERROR: 0:6: 'for' : Invalid init declaration\n"},
      {"declared without initialiser", loop(ELoopFor, aggregate(EOpDeclaration, {i()}, 6), condition(), expression(), badBody(), 9),
       "ERROR: 0:6: 'for' : Invalid init declaration\n"},
      {"initialised target is not a symbol",
       loop(ELoopFor, aggregate(EOpDeclaration, {binary(EOpInitialize, intConstant(1), intConstant(0), 7)}, 6), condition(),
            expression(), badBody(), 9),
       "ERROR: 0:7: 'for' : Invalid init declaration\n"},
      {"bool index",
       loop(ELoopFor, aggregate(EOpDeclaration, {binary(EOpInitialize, flag, intConstant(0), 6)}, 6), condition(), expression(),
            badBody(), 9),
       "ERROR: 0:7: 'bool' : Invalid type for loop index\n"},
      {"non-constant initialiser",
       loop(ELoopFor, aggregate(EOpDeclaration, {binary(EOpInitialize, i(7), n(), 6)}, 6), condition(), expression(), badBody(), 9),
       "ERROR: 0:6: 'i' : Loop index cannot be initialized with non-constant expression\n"},
      // Condition.
      {"no condition", loop(ELoopFor, init(), nullptr, expression(), badBody(), 9), "ERROR: 0:9: 'for' : Missing condition\n"},
      {"condition is not binary", loop(ELoopFor, init(), i(3), expression(), badBody(), 9),
       "ERROR: 0:9: 'for' : Invalid condition\n"},
      {"i + 1 < 10",
       loop(ELoopFor, init(), binary(EOpCompareLessThan, binary(EOpAdd, i(), intConstant(1)), intConstant(10), 3), expression(),
            badBody(), 9),
       "ERROR: 0:3: 'for' : Invalid condition\n"},
      {"j < 10", loop(ELoopFor, init(), binary(EOpCompareLessThan, j(8), intConstant(10), 3), expression(), badBody(), 9),
       "ERROR: 0:8: 'j' : Expected loop index\n"},
      {"i < n", loop(ELoopFor, init(), binary(EOpCompareLessThan, i(), n(), 3), expression(), badBody(), 9),
       "ERROR: 0:3: 'i' : Loop index cannot be compared with non-constant expression\n"},
      {"i && n: both condition errors", loop(ELoopFor, init(), binary(EOpLogicalAnd, i(), n(), 3), expression(), badBody(), 9),
       "ERROR: 0:3: '&&' : Invalid relational operator\n"
       "ERROR: 0:3: 'i' : Loop index cannot be compared with non-constant expression\n"},
      // Expression.
      {"no expression", loop(ELoopFor, init(), condition(), nullptr, badBody(), 9), "ERROR: 0:9: 'for' : Missing expression\n"},
      {"expression is a comma list", loop(ELoopFor, init(), condition(), aggregate(EOpComma, {i(), j()}, 4), badBody(), 9),
       "ERROR: 0:4: 'for' : Invalid expression\n"},
      {"expression steps an element",
       loop(ELoopFor, init(), condition(), unary(EOpPostIncrement, binary(EOpDirectIndex, symbol(20, "a", arrayOf(intType(), 4)), intConstant(0)), 4),
            badBody(), 9),
       "ERROR: 0:4: 'for' : Invalid expression\n"},
      {"j++", loop(ELoopFor, init(), condition(), unary(EOpPostIncrement, j(8), 4), badBody(), 9),
       "ERROR: 0:8: 'j' : Expected loop index\n"},
      {"i += n", loop(ELoopFor, init(), condition(), binary(EOpAddInto, i(), n(), 4), badBody(), 9),
       "ERROR: 0:4: 'i' : Loop index cannot be modified by non-constant expression\n"},
      {"i *= 2", loop(ELoopFor, init(), condition(), binary(EOpMultiplyInto, i(), intConstant(2), 4), badBody(), 9),
       "ERROR: 0:4: '*=' : Invalid operator\n"},
      {"i = 2", loop(ELoopFor, init(), condition(), binary(EOpMove, i(), intConstant(2), 4), badBody(), 9),
       "ERROR: 0:4: '=' : Invalid operator\n"},
      {"-i", loop(ELoopFor, init(), condition(), unary(EOpNegateValue, i(), 4), badBody(), 9),
       "ERROR: 0:4: '-' : Invalid operator\n"},
  };
  // The whole log is compared, so an extra message fails a case just as a missing one does.
  for (const Case& c : cases) EXPECT_EQ(c.log, validate(c.loop)) << c.what;
}

// The parts are checked in the order init, condition, expression, and a failure in one stops the
// check of the next. Within the condition two errors can still appear together, as the i && n case
// above shows.
TEST_F(LoopHeaderTest, FirstFailingPartWins) {
  // Init, condition and expression are all wrong; only the init is reported.
  LoopNode* bad = loop(ELoopFor, aggregate(EOpDeclaration, {i()}, 6), binary(EOpLogicalAnd, j(), n()),
                       binary(EOpMultiplyInto, j(), n()), badBody(), 9);
  // The missing "0:5" also shows that the bad body was not walked after the init failed.
  EXPECT_EQ("ERROR: 0:6: 'for' : Invalid init declaration\n", validate(bad));
}

// A wrong relational operator is logged without rejecting the loop, unlike a wrong step operator:
// i *= 2 in the table above leaves the body unexamined. With i && n the body is skipped as well,
// because comparing with a non-constant does reject the loop.
TEST_F(LoopHeaderTest, WrongRelationalOperatorAloneStillLetsTheBodyBeExamined) {
  // i = 5 as the condition: reported once as an operator error, not also as
  // an assignment to the index (the header is not walked).
  LoopNode* looped = loop(ELoopFor, init(), binary(EOpMove, i(), intConstant(5), 3), expression(), badBody(), 9);
  EXPECT_EQ(
      "ERROR: 0:3: '=' : Invalid relational operator\n"
      "ERROR: 0:5: '[]' : Index expression must be constant\n",
      validate(looped));
}

// Rejecting one loop skips its own body but not the loops that follow it in the sequence.
TEST_F(LoopHeaderTest, EveryLoopOfTheTreeIsJudged) {
  AggregateNode* root = sequence({loop(ELoopWhile, nullptr, condition(), nullptr, nullptr, 2),
                                  loop(ELoopFor, init(), condition(), expression(), sequence({}), 3),
                                  loop(ELoopDoWhile, nullptr, condition(), nullptr, nullptr, 4)});
  EXPECT_EQ(
      "ERROR: 0:2: 'while' : This type of loop is not allowed\n"
      "ERROR: 0:4: 'do' : This type of loop is not allowed\n",
      validate(root));
}

}  // namespace
}  // namespace esslc
