// The parse context's diagnostics as whole parses produce them: the grammar
// calls the checks and the preprocessor the services, so the lines and tokens
// are those a user sees.
#include <string>

#include "frontend/parse_strings.h"
#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

constexpr const char* kDerivatives = "GL_OES_standard_derivatives";

class ParseContextDiagnosticsTest : public ParseContextTest {
 protected:
  int parse(const char* source) { return parseStrings(1, &source, nullptr, context()); }

  // Function definitions keep a heap copy of the pragma table until their
  // destructors run, as the compile driver has them run after every parse.
  void removeTree() {
    // Clearing the root after removal makes a second call harmless. That happens after every
    // expectLog test, where the helper removes the tree and TearDown calls this again.
    if (context().treeRoot) builder().removeTree(context().treeRoot);
    context().treeRoot = nullptr;
  }

  // The tree goes first because removeTree() still needs the context and the builder that the base
  // fixture provides.
  void TearDown() override {
    removeTree();
    ParseContextTest::TearDown();
  }

  // The defaults give a GLES2 fragment shader. The whole log is compared, so an unexpected extra
  // message fails the test as well, and an empty expected text demands a silent parse.
  void expectLog(const char* source, const char* expected, ShaderSpec spec = SPEC_GLES2,
                 int kind = GL_FRAGMENT_SHADER) {
    // Every source declares main, and several reuse names such as f or a, so declarations left
    // from the previous case would show up as redefinitions.
    resetSymbols();
    makeContext(kind, spec);
    parse(source);
    // The root is held by the context, so the tree has to be removed before the next call makes a
    // new one.
    removeTree();
    EXPECT_EQ(log(), expected) << "source:\n" << source;
  }
};

TEST_F(ParseContextDiagnosticsTest, ChecksReportAtTheirLines) {
  struct Case {
    const char* source;
    const char* log;
  };
  const Case cases[] = {
      {"precision mediump float;\nuniform float u;\nvoid main() {\n  u = 1.0;\n}\n",
       "ERROR: 0:4: 'assign' :  l-value required \"u\" (can't modify a uniform)\n"},
      {"void main() {\n  float f;\n}\n", "ERROR: 0:2: '' : No precision specified for (float) \n"},
      {"precision mediump float;\nvoid main() {\n  vec4 v;\n  v.xx = vec2(1.0);\n  v.xy = vec2(1.0);\n}\n",
       "ERROR: 0:4: 'assign' :  l-value of swizzle cannot have duplicate components \n"},
      {"precision mediump float;\nvoid g(const out float x) {}\nvoid main() {}\n",
       "ERROR: 0:2: 'const' : qualifier not allowed with  out\n"},
      {"precision mediump float;\nfloat gl_x;\nfloat a__b;\nvoid main() {}\n",
       "ERROR: 0:2: 'gl_' : reserved built-in name \n"
       "WARNING: 0:3: Two consecutive underscores are reserved for future use.\n"},
      {"precision mediump float;\nuniform float u;\nconst float k = u;\nvoid main() {}\n",
       "ERROR: 0:3: '=' :  assigning non-constant to 'const mediump float'\n"},
      {"precision mediump float;\nfloat a[];\nvoid main() { a[3] = 1.0; }\nfloat a[2];\n",
       "ERROR: 0:4: 'a' : higher index value already used for the array \n"},
      {"precision mediump float;\nfloat a[];\nvoid main() { a[3] = 1.0; }\nfloat a[4];\n", ""},
      {"precision mediump float;\nfloat f;\nvec2 f;\nvoid main() {}\n", "ERROR: 0:3: 'f' : redefinition \n"},
      {"precision mediump float;\nvoid main() {\n  const float c;\n}\n",
       "ERROR: 0:3: 'c' : variables with qualifier 'const' must be initialized \n"},
      {"precision mediump float;\nsampler2D s;\nvoid main() {}\n", "ERROR: 0:2: 'sampler2D' : samplers must be uniform \n"},
  };
  for (const Case& c : cases) expectLog(c.source, c.log);
}

TEST_F(ParseContextDiagnosticsTest, WebGlReservesItsPrefixes) {
  const char* source = "precision mediump float;\nfloat webgl_a;\nfloat _webgl_b;\nvoid main() {}\n";
  expectLog(source, "");
  // The same source that was silent under GLES2 now gives two errors. The quoted token is the
  // reserved prefix, not the whole name.
  expectLog(source,
            "ERROR: 0:2: 'webgl_' : reserved built-in name \n"
            "ERROR: 0:3: '_webgl_' : reserved built-in name \n",
            SPEC_WEBGL);
}

TEST_F(ParseContextDiagnosticsTest, DirectivesReportAtTheirOwnLines) {
  struct Case {
    const char* source;
    const char* log;
  };
  const Case cases[] = {
      {"precision mediump float;\n#pragma optimize(on\nvoid main() {}\n",
       "ERROR: 0:2: '' : optimize pragma syntax is incorrect \n"},
      {"\n#pragma debug(yes)\nvoid main() {}\n",
       "ERROR: 0:2: '' : \"on\" or \"off\" expected after '(' for 'debug' pragma \n"},
      {"#pragma optimize[off]\nvoid main() {}\n", "ERROR: 0:1: '' : \"(\" expected after 'optimize' keyword \n"},
      {"#pragma STDGL invariant(all)\nvoid main() {}\n", ""},
      {"#extension GL_OES_standard_derivatives : enable\nvoid main() {}\n",
       "WARNING: 0:1: extension 'GL_OES_standard_derivatives' is not supported\n"},
      {"\n\n#extension GL_foo : require\nvoid main() {}\n", "ERROR: 0:3: '' : extension 'GL_foo' is not supported \n"},
      {"#extension all : enable\nvoid main() {}\n",
       "ERROR: 0:1: '' : extension 'all' cannot have 'require' or 'enable' behavior \n"},
  };
  for (const Case& c : cases) expectLog(c.source, c.log);
}

TEST_F(ParseContextDiagnosticsTest, ExtensionDirectiveChangesOnlyThisCompilesCopy) {
  // The entry has to exist before expectLog makes the context, which works on its own copy of this
  // table. Without an entry the extension is reported as not supported, as in the test above.
  extensions()[PoolString(kDerivatives)] = BehaviorDisable;
  expectLog("#extension GL_OES_standard_derivatives : warn\n#extension x : maybe\nvoid main() {}\n",
            "ERROR: 0:2: '' : behavior 'maybe' is not supported \n"
            "WARNING: 0:2: extension 'x' is not supported\n");
  // The context made inside expectLog is still the current one. It now holds warn, while the table
  // outside keeps disable for later compiles.
  EXPECT_EQ(context().extensionBehavior.at(PoolString(kDerivatives)), BehaviorWarn);
  EXPECT_EQ(extensions().at(PoolString(kDerivatives)), BehaviorDisable);
}

TEST_F(ParseContextDiagnosticsTest, PragmaStateReachesTheFunctionsAfterIt) {
  resetSymbols();
  makeContext(GL_FRAGMENT_SHADER, SPEC_GLES2);
  // This parses directly instead of through expectLog, which would remove the tree before its
  // nodes could be read. TearDown removes it here.
  ASSERT_EQ(parse("void a() {}\n#pragma optimize(off)\n#pragma debug(on)\nvoid b() {}\n#pragma optimize(on)\n"
                  "void main() {}\n"),
            0)
      << log();
  AggregateNode* root = context().treeRoot ? context().treeRoot->asAggregate() : nullptr;
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->getChildren().size(), 3u);
  const bool optimize[] = {true, false, true};
  const bool debug[] = {false, true, true};
  for (int i = 0; i < 3; ++i) {
    AggregateNode* definition = root->getChildren()[i]->asAggregate();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->getOp(), EOpFunctionDefinition);
    EXPECT_EQ(definition->getOptimize(), optimize[i]) << i;
    EXPECT_EQ(definition->getDebug(), debug[i]) << i;
  }
}

}  // namespace
}  // namespace esslc
