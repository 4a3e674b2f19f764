/*
 * Feeds handlePragma token lists of the kind the preprocessor would deliver and checks what each
 * leaves behind in the parse context: the optimize, debug and invariantAll flags, the log text and
 * the error state. The two table-driven tests call makeContext for every row, because the flags
 * and error count live in the context and the log in the fixture's sink, so one row's outcome
 * would otherwise carry into the next. The last test uses the context that SetUp made and moves
 * its location before the call.
 */
#include <string>
#include <vector>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

using PragmaDirectivesTest = ParseContextTest;

std::string joined(const std::vector<const char*>& texts) {
  std::string result;
  for (const char* t : texts) result += std::string(t) + " ";
  return result;
}

TEST_F(PragmaDirectivesTest, OptimizeAndDebug) {
  struct Case {
    std::vector<const char*> texts;
    bool optimize;
    bool debug;
    const char* expected;
  };
  const Case cases[] = {
      {{"optimize", "(", "off", ")"}, false, false, ""},
      {{"optimize", "(", "on", ")"}, true, false, ""},
      {{"debug", "(", "on", ")"}, true, true, ""},
      {{"debug", "(", "off", ")"}, true, false, ""},
      {{"optimize", "(", "on"}, true, false, "ERROR: 0:1: '' : optimize pragma syntax is incorrect \n"},
      {{"optimize", "(", "off", ")", ";"}, true, false, "ERROR: 0:1: '' : optimize pragma syntax is incorrect \n"},
      {{"optimize"}, true, false, "ERROR: 0:1: '' : optimize pragma syntax is incorrect \n"},
      {{"optimize", "[", "off", "]"}, true, false, "ERROR: 0:1: '' : \"(\" expected after 'optimize' keyword \n"},
      {{"optimize", "(", "yes", ")"}, true, false,
       "ERROR: 0:1: '' : \"on\" or \"off\" expected after '(' for 'optimize' pragma \n"},
      // The flag is set before the closing parenthesis is looked at.
      {{"optimize", "(", "off", "]"}, false, false, "ERROR: 0:1: '' : \")\" expected to end 'optimize' pragma \n"},
      {{"debug", "(", "on"}, true, false, "ERROR: 0:1: '' : debug pragma syntax is incorrect \n"},
      {{"debug", "{", "on", ")"}, true, false, "ERROR: 0:1: '' : \"(\" expected after 'debug' keyword \n"},
      {{"debug", "(", "yes", ")"}, true, false,
       "ERROR: 0:1: '' : \"on\" or \"off\" expected after '(' for 'debug' pragma \n"},
      {{"debug", "(", "on", "on"}, true, true, "ERROR: 0:1: '' : \")\" expected to end 'debug' pragma \n"},
      {{"STDGL", "invariant", "(", "all", ")"}, true, false, ""},
      {{"Optimize", "(", "off", ")"}, true, false, ""},
  };
  for (const Case& c : cases) {
    makeContext(GL_FRAGMENT_SHADER, SPEC_GLES2);
    context().handlePragma(c.texts.data(), static_cast<int>(c.texts.size()));
    EXPECT_EQ(log(), c.expected) << joined(c.texts);
    EXPECT_EQ(context().optimize, c.optimize) << joined(c.texts);
    EXPECT_EQ(context().debug, c.debug) << joined(c.texts);
    // An empty expected text stands for no error; any message must come with exactly one counted
    // error.
    EXPECT_EQ(context().errorCount, *c.expected ? 1 : 0) << joined(c.texts);
  }
}

// Only the exact pragma, and only in a vertex shader: a fragment shader's
// varyings are inputs, which it leaves as they are.
TEST_F(PragmaDirectivesTest, InvariantAllInVertexShadersOnly) {
  // Each false row departs from the matching first row in one respect: shader kind, argument, an
  // extra token or letter case. None of them may log anything.
  const struct {
    std::vector<const char*> texts;
    int kind;
    bool invariantAll;
  } cases[] = {
      {{"STDGL", "invariant", "(", "all", ")"}, GL_VERTEX_SHADER, true},
      {{"STDGL", "invariant", "(", "all", ")"}, GL_FRAGMENT_SHADER, false},
      {{"STDGL", "invariant", "(", "none", ")"}, GL_VERTEX_SHADER, false},
      {{"STDGL", "invariant", "(", "all", ")", ";"}, GL_VERTEX_SHADER, false},
      {{"stdgl", "invariant", "(", "all", ")"}, GL_VERTEX_SHADER, false},
  };
  for (const auto& c : cases) {
    makeContext(c.kind, SPEC_GLES2);
    context().handlePragma(c.texts.data(), static_cast<int>(c.texts.size()));
    EXPECT_EQ(context().invariantAll, c.invariantAll) << joined(c.texts) << " kind " << c.kind;
    EXPECT_EQ(log(), "") << joined(c.texts);
  }
}

TEST_F(PragmaDirectivesTest, MessagesCarryTheCurrentLine) {
  const char* texts[] = {"debug", "(", "maybe", ")"};
  context().currentLocation = makeLocation(3, 12);
  context().handlePragma(texts, 4);
  EXPECT_EQ(log(), "ERROR: 3:12: '' : \"on\" or \"off\" expected after '(' for 'debug' pragma \n");
  EXPECT_TRUE(context().errorRecoveryUsed);
}

}  // namespace
}  // namespace esslc
