/*
 * Checks how a parse context reacts to extension directives: which behaviour a word stands for,
 * how a directive changes the context's table, and what is logged when an extension function is
 * called. Tests that need a supported extension enter it in the compiler's map and then build the
 * context, which works on its own copy. They then apply directives straight to the context,
 * without parsing a shader, and compare the table, the error count and the exact log.
 */
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

constexpr const char* kDerivatives = "GL_OES_standard_derivatives";

class ExtensionDirectivesTest : public ParseContextTest {
 protected:
  // A compiler that supports the derivatives extension, initially disabled.
  void supportDerivatives() {
    // The entry has to be in the map before makeContext runs, since a context already built would
    // not see it.
    extensions()[PoolString(kDerivatives)] = BehaviorDisable;
    makeContext(GL_FRAGMENT_SHADER, SPEC_GLES2);
  }
  // Uses at(), which throws for a name without an entry, so this may only be asked about supported
  // extensions.
  ExtensionBehaviorKind behavior(const char* name) { return context().extensionBehavior.at(PoolString(name)); }
};

// Words are matched with their case, so "Enable" is as unknown as "maybe". An unknown word logs an
// error and falls back to disable.
TEST_F(ExtensionDirectivesTest, BehaviourWords) {
  struct Case {
    const char* word;
    ExtensionBehaviorKind behavior;
    const char* expected;
  };
  const Case cases[] = {
      {"require", BehaviorRequire, ""},
      {"enable", BehaviorEnable, ""},
      {"warn", BehaviorWarn, ""},
      {"disable", BehaviorDisable, ""},
      {"maybe", BehaviorDisable, "ERROR: 0:1: '' : behavior 'maybe' is not supported \n"},
      {"Enable", BehaviorDisable, "ERROR: 0:1: '' : behavior 'Enable' is not supported \n"},
  };
  for (const Case& c : cases) {
    clearLog();
    EXPECT_EQ(context().behaviorFromWord(c.word), c.behavior) << c.word;
    EXPECT_EQ(log(), c.expected) << c.word;
  }
}

TEST_F(ExtensionDirectivesTest, SupportedExtensionTakesTheBehaviour) {
  supportDerivatives();
  for (const char* word : {"enable", "warn", "require", "disable"}) {
    context().handleExtension(kDerivatives, word);
    // The four words are valid, so asking behaviorFromWord again logs nothing and the empty log
    // expected below still holds.
    EXPECT_EQ(behavior(kDerivatives), context().behaviorFromWord(word)) << word;
  }
  EXPECT_EQ(log(), "");
  // The compiler's own map is untouched: each compile works on a copy.
  context().handleExtension(kDerivatives, "enable");
  EXPECT_EQ(extensions().at(PoolString(kDerivatives)), BehaviorDisable);
}

TEST_F(ExtensionDirectivesTest, UnknownWordDisablesTheExtension) {
  supportDerivatives();
  // Enabled first, so that ending up disabled shows that the bad word changed the entry.
  context().handleExtension(kDerivatives, "enable");
  context().currentLocation = makeLocation(0, 4);
  context().handleExtension(kDerivatives, "maybe");
  EXPECT_EQ(behavior(kDerivatives), BehaviorDisable);
  EXPECT_EQ(log(), "ERROR: 0:4: '' : behavior 'maybe' is not supported \n");
  EXPECT_EQ(context().errorCount, 1);
  EXPECT_TRUE(context().errorRecoveryUsed);
}

// supportDerivatives is not called here, so the context knows no extension. Asking for an unknown
// one with "enable" only warns, while "require" is an error; neither adds an entry to the table.
TEST_F(ExtensionDirectivesTest, UnsupportedExtension) {
  context().currentLocation = makeLocation(0, 2);
  context().handleExtension(kDerivatives, "enable");
  EXPECT_EQ(log(), "WARNING: 0:2: extension 'GL_OES_standard_derivatives' is not supported\n");
  EXPECT_EQ(context().errorCount, 0);

  clearLog();
  context().handleExtension("GL_foo", "require");
  EXPECT_EQ(log(), "ERROR: 0:2: '' : extension 'GL_foo' is not supported \n");
  EXPECT_EQ(context().errorCount, 1);
  EXPECT_TRUE(context().extensionBehavior.empty());
}

TEST_F(ExtensionDirectivesTest, AllExtensions) {
  // Added before supportDerivatives builds the context, so that "all" has two entries to change.
  extensions()[PoolString("GL_a")] = BehaviorEnable;
  supportDerivatives();
  context().handleExtension("all", "warn");
  EXPECT_EQ(behavior("GL_a"), BehaviorWarn);
  EXPECT_EQ(behavior(kDerivatives), BehaviorWarn);
  EXPECT_EQ(log(), "");

  // A refused word has to leave the earlier "warn" in place.
  for (const char* word : {"enable", "require"}) {
    clearLog();
    context().handleExtension("all", word);
    EXPECT_EQ(log(), "ERROR: 0:1: '' : extension 'all' cannot have 'require' or 'enable' behavior \n") << word;
    EXPECT_EQ(behavior("GL_a"), BehaviorWarn) << word;
  }

  context().handleExtension("all", "disable");
  EXPECT_EQ(behavior("GL_a"), BehaviorDisable);
  EXPECT_EQ(behavior(kDerivatives), BehaviorDisable);
}

// checkExtension returns true when the use is an error. "warn" logs a message but lets the call
// through.
TEST_F(ExtensionDirectivesTest, CallsOfExtensionFunctionsFollowTheBehaviour) {
  supportDerivatives();
  const PoolString name(kDerivatives);
  struct Case {
    const char* word;
    bool reported;
    const char* expected;
  };
  const Case cases[] = {
      {"disable", true, "ERROR: 0:1: 'GL_OES_standard_derivatives' : extension is disabled\n"},
      {"warn", false, "WARNING: 0:1: extension GL_OES_standard_derivatives is being used\n"},
      {"enable", false, ""},
      {"require", false, ""},
  };
  for (const Case& c : cases) {
    clearLog();
    context().handleExtension(kDerivatives, c.word);
    EXPECT_EQ(context().checkExtension(kLine, name), c.reported) << c.word;
    EXPECT_EQ(log(), c.expected) << c.word;
  }
  clearLog();
  // A name without an entry is reported as not supported, which is a different message from that
  // of a known but disabled extension.
  EXPECT_TRUE(context().checkExtension(kLine, text("GL_other")));
  EXPECT_EQ(log(), "ERROR: 0:1: 'GL_other' : extension is not supported\n");
}

}  // namespace
}  // namespace esslc
