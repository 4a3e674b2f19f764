/*
 * Runs checkReservedName on single names under the GLES2 and WebGL rule sets and compares the log,
 * the returned flag and the error count. Reserved prefixes are errors, a double underscore only
 * warns, and nothing is reported while the symbol table has just its first level.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

using ParseContextReservedNamesTest = ParseContextTest;

constexpr const char* kUnderscoreWarning = "WARNING: 0:1: Two consecutive underscores are reserved for future use.\n";

TEST_F(ParseContextReservedNamesTest, NamesUnderBothRuleSets) {
  struct Case {
    const char* name;
    const char* gles2;
    const char* webgl;
  };
  // A prefix error takes the place of the underscore warning: gl__x gives only the error, while
  // webgl__x changes from a warning to an error under WebGL. The prefix counts only at the start,
  // so x_gl_ passes.
  const Case cases[] = {
      {"gl_x", "ERROR: 0:1: 'gl_' : reserved built-in name \n", "ERROR: 0:1: 'gl_' : reserved built-in name \n"},
      {"gl__x", "ERROR: 0:1: 'gl_' : reserved built-in name \n", "ERROR: 0:1: 'gl_' : reserved built-in name \n"},
      {"webgl_x", "", "ERROR: 0:1: 'webgl_' : reserved built-in name \n"},
      {"_webgl_x", "", "ERROR: 0:1: '_webgl_' : reserved built-in name \n"},
      {"a__b", kUnderscoreWarning, kUnderscoreWarning},
      {"webgl__x", kUnderscoreWarning, "ERROR: 0:1: 'webgl_' : reserved built-in name \n"},
      {"x_gl_", "", ""},
      {"gl", "", ""},
      {"a_b_", "", ""},
  };
  for (ShaderSpec ruleSet : {SPEC_GLES2, SPEC_WEBGL}) {
    for (const Case& c : cases) {
      // A new context for each name starts the error count at 0, so the later check can expect
      // exactly 0 or 1.
      makeContext(GL_FRAGMENT_SHADER, ruleSet);
      const char* expected = ruleSet == SPEC_WEBGL ? c.webgl : c.gles2;
      bool reported = context().checkReservedName(kLine, text(c.name));
      EXPECT_EQ(log(), expected) << c.name << (ruleSet == SPEC_WEBGL ? " webgl" : " gles2");
      // rfind with position 0 tests whether the text starts with ERROR. A warning must therefore
      // return false, so the name stays usable.
      EXPECT_EQ(reported, std::string(expected).rfind("ERROR", 0) == 0) << c.name;
      EXPECT_EQ(context().errorCount, reported ? 1 : 0) << c.name;
    }
  }
}

TEST_F(ParseContextReservedNamesTest, NothingIsReportedWhileTheBuiltInsAreParsed) {
  // With one level left, the table looks as it does while the built-ins are declared, and these
  // use gl_ names themselves.
  table().popLevel();
  ASSERT_EQ(table().levelCount(), 1u);
  EXPECT_FALSE(context().checkReservedName(kLine, text("gl_Position")));
  EXPECT_FALSE(context().checkReservedName(kLine, text("a__b")));
  EXPECT_EQ(log(), "");
  // This restores the level popped above, so the fixture ends with the table as it found it.
  table().pushLevel();
}

}  // namespace
}  // namespace esslc
