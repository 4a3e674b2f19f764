/*
 * Checks the exact text that the context writes to the log, and which state each kind of message
 * changes. A line is made of the severity, string and line number, the quoted token, the reason,
 * one blank and then the formatted further text. Errors raise the count but leave the recovery
 * flag to recover(), and warnings change neither the count nor the verdict of the compile.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

using ParseContextMessagesTest = ParseContextTest;

TEST_F(ParseContextMessagesTest, ErrorWritesTheSeparatingBlankEvenWithoutFurtherText) {
  context().error(makeLocation(0, 3), "undeclared identifier", "foo", "");
  EXPECT_EQ(log(), "ERROR: 0:3: 'foo' : undeclared identifier \n");
  EXPECT_EQ(context().errorCount, 1);
  EXPECT_FALSE(context().errorRecoveryUsed);
}

TEST_F(ParseContextMessagesTest, ErrorFormatsTheFurtherText) {
  // With an empty reason, its surrounding blanks meet, which is why two stand after the colon.
  // Other tests' expected texts depend on the same spacing.
  context().error(makeLocation(2, 7), "", "[", "array index out of range '%d'", 5);
  EXPECT_EQ(log(), "ERROR: 2:7: '[' :  array index out of range '5'\n");
}

TEST_F(ParseContextMessagesTest, MissingLineIsPrintedAsQuestionMark) {
  context().error(makeLocation(1, 0), "reason", "", "");
  EXPECT_EQ(log(), "ERROR: 1:? : '' : reason \n");
}

TEST_F(ParseContextMessagesTest, WarningDoesNotCount) {
  context().warning(kLine, "Unknown char", "$", "");
  EXPECT_EQ(log(), "WARNING: 0:1: '$' : Unknown char \n");
  EXPECT_EQ(context().errorCount, 0);
}

TEST_F(ParseContextMessagesTest, FurtherTextIsCutTo511Characters) {
  std::string longText(2000, 'x');
  context().error(kLine, "r", "t", "%s", longText.c_str());
  // The limit applies to the formatted further text alone; the reason "r" and its blank are not
  // counted in the 511.
  EXPECT_EQ(log(), "ERROR: 0:1: 't' : r " + std::string(511, 'x') + "\n");
}

TEST_F(ParseContextMessagesTest, UserTextAsReasonOrTokenIsNeverFormatted) {
  // Only the fourth argument is a format string. Shader text reaches the reason and the token, and
  // a %n used as a format there would write to memory.
  context().error(kLine, "100%s %n", "%d%n", "");
  EXPECT_EQ(log(), "ERROR: 0:1: '%d%n' : 100%s %n \n");
}

TEST_F(ParseContextMessagesTest, RecoverOnlySetsTheFlag) {
  context().recover();
  EXPECT_TRUE(context().errorRecoveryUsed);
  EXPECT_EQ(context().errorCount, 0);
  EXPECT_EQ(log(), "");
}

TEST_F(ParseContextMessagesTest, AssignErrorNamesRightTypeFirst) {
  // In these texts a precision appears only next to a printed qualifier: the temporary vector
  // shows neither, while the const int prints mediump although its precision is unset. The
  // arguments go in as left, right, but the message reads from right to left.
  Type left(EBasicFloat, EPrecNone, EQualTemporary, 3);
  Type right(EBasicInt, EPrecNone, EQualConst, 1);
  context().reportAssignError(kLine, "assign", left, right);
  EXPECT_EQ(log(), "ERROR: 0:1: 'assign' :  cannot convert from 'const mediump int' to '3-component vector of float'\n");
}

TEST_F(ParseContextMessagesTest, UnaryError) {
  context().reportUnaryError(kLine, "-", Type(EBasicBool));
  EXPECT_EQ(log(),
            "ERROR: 0:1: '-' :  wrong operand type no operation '-' exists that takes an operand of type bool "
            "(or there is no acceptable conversion)\n");
}

TEST_F(ParseContextMessagesTest, BinaryError) {
  context().reportBinaryError(kLine, "+", Type(EBasicFloat), Type(EBasicInt, EPrecHigh, EQualUniform));
  EXPECT_EQ(log(),
            "ERROR: 0:1: '+' :  wrong operand types  no operation '+' exists that takes a left-hand operand of "
            "type 'float' and a right operand of type 'uniform highp int' (or there is no acceptable conversion)\n");
}

TEST_F(ParseContextMessagesTest, ContextIsCurrentForTheThread) {
  EXPECT_EQ(currentParseContext(), &context());
  // Clearing the pointer leaves the context object itself alive; only the lookup for this thread
  // changes.
  setCurrentParseContext(nullptr);
  EXPECT_EQ(currentParseContext(), nullptr);
}

TEST_F(ParseContextMessagesTest, InitialState) {
  const ParseContext& c = context();
  EXPECT_EQ(c.treeRoot, nullptr);
  EXPECT_EQ(c.errorCount, 0);
  EXPECT_FALSE(c.errorRecoveryUsed);
  EXPECT_FALSE(c.typeSeen);
  EXPECT_FALSE(c.inParentheses);
  EXPECT_EQ(c.loopDepth, 0);
  EXPECT_EQ(c.currentReturnType, nullptr);
  EXPECT_FALSE(c.valueReturned);
  EXPECT_EQ(c.scanner, nullptr);
  EXPECT_TRUE(c.pendingMessage.empty());
  EXPECT_FALSE(c.reachedEnd);
  EXPECT_TRUE(c.optimize);
  EXPECT_FALSE(c.debug);
  EXPECT_TRUE(c.pragmaTable.empty());
  EXPECT_EQ(c.shaderKind, GL_FRAGMENT_SHADER);
  EXPECT_EQ(c.spec, SPEC_GLES2);
}

}  // namespace
}  // namespace esslc
