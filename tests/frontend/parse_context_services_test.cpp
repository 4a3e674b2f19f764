/*
 * Exercises the services that the preprocessor calls on the parse context: the current location,
 * messages at that location and the pending message text. The location holds a string number and a
 * line number, and each setter or step has to leave the other half alone. Messages take their
 * position from it, so it must be set before they are reported.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

using ParseContextServicesTest = ParseContextTest;

TEST_F(ParseContextServicesTest, ContextServesThePreprocessor) {
  // The calls go through the interface and the results are read from the context, which shows that
  // both work on the same location.
  PreprocessorServices& services = context();
  services.setStringNumber(2);
  services.setLineNumber(40);
  EXPECT_EQ(context().currentLocation, makeLocation(2, 40));
  EXPECT_EQ(services.stringNumber(), 2);
  EXPECT_EQ(services.lineNumber(), 40);
}

TEST_F(ParseContextServicesTest, EachSetterKeepsTheOtherHalf) {
  context().currentLocation = makeLocation(3, 17);
  context().setLineNumber(5);
  EXPECT_EQ(context().currentLocation, makeLocation(3, 5));
  context().setStringNumber(9);
  EXPECT_EQ(context().currentLocation, makeLocation(9, 5));
  // Values above 65535 show that neither half is limited to 16 bits, and the -1 below shows that a
  // negative string number does not spill into the line.
  context().setLineNumber(70000);
  EXPECT_EQ(context().currentLocation, makeLocation(9, 70000));
  context().setStringNumber(70001);
  EXPECT_EQ(context().stringNumber(), 70001);
  EXPECT_EQ(context().lineNumber(), 70000u);
  context().setStringNumber(-1);
  EXPECT_EQ(context().stringNumber(), -1);
  EXPECT_EQ(context().lineNumber(), 70000u);
}

TEST_F(ParseContextServicesTest, LineStepsWrapWithoutTouchingTheString) {
  context().currentLocation = makeLocation(4, 65535);
  context().nextLine();
  EXPECT_EQ(context().currentLocation, makeLocation(4, 65536));
  // The line is unsigned, so stepping past its largest value gives 0 and stepping back returns to
  // the maximum. Neither may carry or borrow into string 4.
  context().currentLocation = makeLocation(4, 0xFFFFFFFFu);
  context().nextLine();
  EXPECT_EQ(context().currentLocation, makeLocation(4, 0));
  context().previousLine();
  EXPECT_EQ(context().currentLocation, makeLocation(4, 0xFFFFFFFFu));
  context().setLineNumber(10);
  context().nextLine();
  context().nextLine();
  context().previousLine();
  EXPECT_EQ(context().currentLocation, makeLocation(4, 11));
}

TEST_F(ParseContextServicesTest, ErrorsAndWarningsAtTheCurrentLocation) {
  context().currentLocation = makeLocation(1, 6);
  context().preprocessorWarning("unexpected tokens following the directive");
  EXPECT_EQ(context().errorCount, 0);
  EXPECT_FALSE(context().errorRecoveryUsed);
  // Unlike a plain error(), this also sets the recovery flag, as the preprocessor has no grammar
  // action to do it.
  context().preprocessorError("#error user text");
  EXPECT_EQ(context().errorCount, 1);
  EXPECT_TRUE(context().errorRecoveryUsed);
  EXPECT_EQ(log(),
            "WARNING: 1:6: '' : unexpected tokens following the directive \n"
            "ERROR: 1:6: '' : #error user text \n");
}

TEST_F(ParseContextServicesTest, PendingMessageIsBuiltFromBlankPrefixedParts) {
  EXPECT_STREQ(context().pendingMessageText(), "");
  context().appendPendingMessage("Macro Redefined");
  context().appendPendingMessage("FOO");
  EXPECT_STREQ(context().pendingMessageText(), " Macro Redefined FOO");
  // The text has to be reported before it is cleared. Its leading blank follows the separator, so
  // the log shows two blanks.
  context().preprocessorError(context().pendingMessageText());
  context().clearPendingMessage();
  EXPECT_STREQ(context().pendingMessageText(), "");
  EXPECT_EQ(log(), "ERROR: 0:1: '' :  Macro Redefined FOO \n");
}

TEST_F(ParseContextServicesTest, FormatCharactersInPreprocessorTextArePrintedAsTheyAre) {
  // The text comes from the shader and must be passed as the reason, not as a format.
  context().preprocessorError("%s%s%n");
  EXPECT_EQ(log(), "ERROR: 0:1: '' : %s%s%n \n");
}

}  // namespace
}  // namespace esslc
