// The compiler object from the inside: the states between calls, the pool
// scopes, and what a compile leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/glsl_translator.h"
#include "compiler/pool_scope.h"
#include "runtime/thread_state.h"

namespace esslc {
namespace {

// Drives one compiler object through set-up, compiles and resets, and checks what each step leaves
// behind. A fixture builds a fresh fragment shader translator for each of its tests, after the
// process-wide initialization has succeeded, and most tests compare the pool, symbol table or info
// sink after a compile with a known state. A small subclass whose translation step refuses shows
// how a failure travels back through the compile. The last test works on a pool of its own, with
// no compiler around it.
const char* const kFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D s;\n"
    "varying vec2 v;\n"
    "void main() { gl_FragColor = texture2D(s, v); }\n";

// Adds up the in-use and the free list, so a page that only moves from one to the other when a
// scope is popped leaves the sum unchanged.
std::size_t pageCount(const PoolAllocator& pool) {
  std::size_t count = 0;
  for (const PoolAllocator::PageHeader* page = pool.inUsePages(); page; page = page->next) ++count;
  for (const PoolAllocator::PageHeader* page = pool.freePages(); page; page = page->next) ++count;
  return count;
}

class ShaderCompilerTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use the compiler without
  // a null check of their own.
  void SetUp() override {
    ASSERT_TRUE(initializeProcess());
    BuiltInResources resources;
    ShInitBuiltInResources(&resources);
    compiler.reset(make(GL_FRAGMENT_SHADER, SPEC_GLES2, resources));
    ASSERT_NE(compiler, nullptr);
  }

  // The caller owns the result. A translator whose setUp fails is deleted here and comes back as
  // null, so a half-built one never reaches a test.
  static GlslTranslator* make(int kind, ShaderSpec spec, const BuiltInResources& resources) {
    auto* made = new GlslTranslator(kind, spec);
    if (!made->setUp(resources)) {
      delete made;
      return nullptr;
    }
    return made;
  }

  bool compile(const char* source, int options) { return compiler->compile(&source, 1, options); }

  // The state every public call leaves: no pool current, the lifetime scope
  // only, the built-in level only.
  void expectSetUpState() {
    // These are EXPECT checks, so one wrong value does not hide the other two.
    EXPECT_EQ(currentPool(), nullptr);
    EXPECT_EQ(compiler->pool().scopeDepth(), 1u);
    EXPECT_EQ(compiler->symbolTable().levelCount(), 1u);
  }

  std::unique_ptr<GlslTranslator> compiler;
};

TEST_F(ShaderCompilerTest, ConstructionLeavesTheSetUpState) {
  expectSetUpState();
  EXPECT_EQ(compiler->shaderKind(), GL_FRAGMENT_SHADER);
  EXPECT_EQ(compiler->spec(), SPEC_GLES2);
  EXPECT_TRUE(compiler->infoSink().info.empty());
  EXPECT_EQ(compiler->extensionBehavior().size(), 0u);
}

TEST_F(ShaderCompilerTest, StandardDerivativesEnterTheirExtension) {
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  resources.standardDerivatives = 1;
  std::unique_ptr<GlslTranslator> withDerivatives(make(GL_FRAGMENT_SHADER, SPEC_GLES2, resources));
  ASSERT_NE(withDerivatives, nullptr);
  // Must be fatal: the next line dereferences begin(), which is not allowed on an empty container.
  ASSERT_EQ(withDerivatives->extensionBehavior().size(), 1u);
  EXPECT_EQ(withDerivatives->extensionBehavior().begin()->first, "GL_OES_standard_derivatives");
}

TEST_F(ShaderCompilerTest, EveryCompileReturnsToTheSetUpState) {
  // One valid shader, one that fails from its first words, one with the error inside a function
  // body, and an empty string. The result of the compile is ignored because only the state
  // afterwards matters here.
  for (const char* source : {kFragmentShader, "this is not a shader", "void main() { int x = ; }", ""}) {
    compile(source, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS | OPT_INTERMEDIATE_TREE);
    // Names the source in a failure message; the checks in the helper report the same lines for
    // each source.
    SCOPED_TRACE(source);
    expectSetUpState();
  }
  // Zero strings with a null array count as a successful compile, not as an error.
  EXPECT_TRUE(compiler->compile(nullptr, 0, OPT_OBJECT_CODE));
  expectSetUpState();
}

TEST_F(ShaderCompilerTest, RepeatedCompilesReuseTheirPages) {
  // The first compile may have to take new pages, so the baseline is counted after it. If each
  // later compile kept just one page, the count would end 20 higher.
  compile(kFragmentShader, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS);
  const std::size_t pages = pageCount(compiler->pool());
  for (int i = 0; i < 20; ++i) compile(kFragmentShader, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS);
  EXPECT_EQ(pageCount(compiler->pool()), pages);
}

TEST_F(ShaderCompilerTest, RepeatedCompilesGiveIdenticalResults) {
  const bool first = compile(kFragmentShader, OPT_OBJECT_CODE | OPT_INTERMEDIATE_TREE);
  // Both texts are copied into strings of their own, because the second compile writes to the same
  // sink.
  const std::string log = compiler->infoSink().info.str();
  const std::string code = compiler->infoSink().obj.str();
  EXPECT_EQ(compile(kFragmentShader, OPT_OBJECT_CODE | OPT_INTERMEDIATE_TREE), first);
  EXPECT_EQ(compiler->infoSink().info.str(), log);
  EXPECT_EQ(compiler->infoSink().obj.str(), code);
}

TEST_F(ShaderCompilerTest, ALeftOverScopeIsReportedAndCleared) {
  {
    // With false no pool scope is pushed, so the symbol table level is the only thing left over:
    // the table holds two levels instead of one when the block ends.
    PoolScope scope(compiler->pool(), false);
    compiler->symbolTable().pushLevel();
  }
  compile(kFragmentShader, 0);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test; whatever the compile logs after the message is allowed.
  EXPECT_EQ(compiler->infoSink().info.str().rfind("INTERNAL ERROR: Wrong symbol table level\n", 0), 0u)
      << compiler->infoSink().info.str();
  expectSetUpState();
}

TEST_F(ShaderCompilerTest, ResetResultsEmptiesEverything) {
  compiler->infoSink().info << "log";
  compiler->infoSink().obj << "code";
  compiler->resetResults();
  EXPECT_TRUE(compiler->infoSink().info.empty());
  EXPECT_TRUE(compiler->infoSink().obj.empty());
  EXPECT_TRUE(compiler->attributes().empty());
  EXPECT_TRUE(compiler->uniforms().empty());
}

// A translator whose output cannot be handed out.
class FailingTranslator : public ShaderCompiler {
 public:
  FailingTranslator() : ShaderCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2) {}
  // The logged line also proves to the test that this step ran.
  bool translate(TreeNode*, int, TranslationSurvey&) override {
    infoSink().info << "translation failed\n";
    return false;
  }
};

TEST(ShaderCompilerPassesTest, AFailedTranslationFailsTheCompileAndSkipsTheCollection) {
  ASSERT_TRUE(initializeProcess());
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  std::unique_ptr<FailingTranslator> compiler(new FailingTranslator());
  ASSERT_TRUE(compiler->setUp(resources));
  const char* source = kFragmentShader;
  EXPECT_FALSE(compiler->compile(&source, 1, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS));
  // An exact match: nothing else may be logged. The uniforms stay empty although the source
  // declares one and their collection was asked for.
  EXPECT_EQ(compiler->infoSink().info.str(), "translation failed\n");
  EXPECT_TRUE(compiler->uniforms().empty());

  // Without the object code the translation does not run.
  EXPECT_TRUE(compiler->compile(&source, 1, OPT_ATTRIBUTES_UNIFORMS));
  // The one entry is the sampler s; the varying v is not listed. Using the same object also shows
  // that the earlier failure does not stick.
  EXPECT_EQ(compiler->uniforms().size(), 1u);
}

TEST(PoolScopeTest, PushesWhenAskedAndLeavesNoPoolCurrent) {
  ASSERT_TRUE(initializeProcess());
  PoolAllocator pool(8192, 16);
  {
    PoolScope scope(pool, true);
    EXPECT_EQ(currentPool(), &pool);
    EXPECT_EQ(pool.scopeDepth(), 1u);
    // Gives the scope something to release when it ends.
    pool.allocate(100);
  }
  EXPECT_EQ(currentPool(), nullptr);
  EXPECT_EQ(pool.scopeDepth(), 0u);
  {
    // Without the push the depth stays at 0, and leaving the block must not pop a scope that was
    // never pushed.
    PoolScope scope(pool, false);
    EXPECT_EQ(pool.scopeDepth(), 0u);
  }
  EXPECT_EQ(currentPool(), nullptr);
}

}  // namespace
}  // namespace esslc
