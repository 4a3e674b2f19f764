// Built-in sets shared between compilers: which compilers share one, how
// many the cache keeps, and that no compile changes a set another compiler
// reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "compiler/builtin_symbols_cache.h"
#include "compiler/glsl_translator.h"
#include "runtime/thread_state.h"
#include "tree/constant_union.h"

namespace esslc {
namespace {

BuiltInResources defaultResources() {
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  return resources;
}

// Returns null when setUp fails, which also discards the compiler and its info log. A test that
// wants to read that log has to construct the translator itself.
std::unique_ptr<GlslTranslator> makeCompiler(int kind, ShaderSpec spec, const BuiltInResources& resources) {
  std::unique_ptr<GlslTranslator> made(new GlslTranslator(kind, spec));
  if (!made->setUp(resources)) return nullptr;
  return made;
}

// Level 0 of the symbol table holds the built-ins. The tests compare these pointers, not the
// contents: equal addresses mean that two compilers read the very same set. The cast only serves
// to reach the table, and the level comes back as const.
const SymbolLevel* builtInLevel(const ShaderCompiler& compiler) {
  return const_cast<ShaderCompiler&>(compiler).symbolTable().levelAt(0);
}

// Everything a compile could change in a built-in level, as text.
std::string fingerprint(const SymbolLevel& level) {
  // Unique ids are part of the text, so a symbol replaced by an equal one still shows up as a
  // change. The function and variable branches add what a redeclaration, an indexing expression or
  // an assignment could alter: bodies, parameter types, array sizes and constant cells.
  InfoText text;
  level.forEachSymbol([&text](const Symbol& symbol) {
    text << symbol.decoratedName() << " #" << symbol.getUniqueId() << " ";
    symbol.dump(text);
    if (const Function* function = symbol.asFunction()) {
      text << "  op " << static_cast<int32_t>(function->getBuiltInOp()) << " ext '" << function->getExtensionName()
           << "' body " << static_cast<int32_t>(function->hasBody()) << "\n";
      for (std::size_t i = 0; i < function->getParameterCount(); ++i)
        text << "  " << function->getParameter(i).type->completeDescription() << " "
             << function->getParameter(i).type->decoratedName() << "\n";
    }
    if (const Variable* variable = symbol.asVariable()) {
      const Type& type = variable->getType();
      text << "  " << type.completeDescription() << " size " << type.getArraySize() << " max "
           << type.getMaxArraySize() << " linked " << static_cast<int32_t>(variable->getArrayInfoHead() != nullptr)
           << "\n";
      // Constants get one line per cell, so a changed value such as that of gl_MaxDrawBuffers
      // would alter the text; variables without stored values add nothing here.
      if (const ConstantUnion* cells = variable->existingConstantValues()) {
        for (int32_t i = 0; i < type.objectSize(); ++i) text << "  cell " << cells[i].getInt() << "\n";
      }
    }
  });
  return text.str();
}

struct CompileResult {
  bool success;
  std::string log;
  std::string code;
};

// Copies the outcome, log and generated code into strings of its own, so a result stays comparable
// after the same compiler has been used again or destroyed.
CompileResult compile(ShaderCompiler& compiler, const char* source) {
  bool success = compiler.compile(&source, 1, OPT_OBJECT_CODE | OPT_INTERMEDIATE_TREE | OPT_ATTRIBUTES_UNIFORMS);
  return {success, compiler.infoSink().info.str(), compiler.infoSink().obj.str()};
}

// Shaders that declare, redeclare, index, copy or assign built-ins: each
// would leave its mark on a set that compiles wrote into.
const char* const kFragmentShadersTouchingBuiltIns[] = {
    "precision mediump float;\nfloat sin(float x) { return x; }\nvoid main() { gl_FragColor = vec4(sin(1.0)); }\n",
    "precision mediump float;\nvec4 texture2D(sampler2D s, vec2 c);\nvoid main() {}\n",
    "precision mediump float;\nvoid main() { gl_FragData[0] = vec4(1.0); gl_FragData[3] = vec4(0.0); }\n",
    "precision mediump float;\nvec4 gl_FragData[4];\nvoid main() {}\n",
    "precision mediump float;\nconst int c = gl_MaxDrawBuffers;\nvoid main() { gl_FragColor = vec4(float(c)); }\n",
    "precision mediump float;\nvoid main() { gl_MaxDrawBuffers = 2; gl_FragColor[0] = 1.0; }\n",
    "precision lowp float;\nprecision lowp int;\nvoid main() { gl_DepthRangeParameters p = gl_DepthRange; }\n",
    "precision mediump float;\nstruct gl_DepthRangeParameters { float near; };\nvoid main() {}\n",
    "precision mediump float;\nfloat dFdx(float x) { return x; }\nvoid main() { gl_FragColor = vec4(dFdx(1.0)); }\n",
    "#extension GL_OES_standard_derivatives : enable\nprecision mediump float;\n"
    "void main() { gl_FragColor = vec4(fwidth(gl_FragCoord.x)); }\n",
};

// The cache is shared by the whole process, so it is emptied before and after each test. The exact
// counts below rely on that start from zero, and no set is left behind for a later test.
class BuiltInSymbolsCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initializeProcess());
    releaseSharedBuiltIns();
  }
  void TearDown() override { releaseSharedBuiltIns(); }
};

TEST_F(BuiltInSymbolsCacheTest, CompilersShareASetOnlyWhenKindSpecAndEveryResourceAgree) {
  const BuiltInResources base = defaultResources();
  std::unique_ptr<GlslTranslator> first = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, base);
  std::unique_ptr<GlslTranslator> second = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, base);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(builtInLevel(*first), builtInLevel(*second));
  EXPECT_EQ(cachedBuiltInSetCount(), 1u);

  // One row changes one part of the cache key. A null field means that the row differs in kind or
  // spec and leaves the resources alone.
  struct Variation {
    const char* what;
    int kind;
    ShaderSpec spec;
    int BuiltInResources::*field;
  };
  const Variation variations[] = {
      {"kind", GL_VERTEX_SHADER, SPEC_GLES2, nullptr},
      {"spec", GL_FRAGMENT_SHADER, SPEC_WEBGL, nullptr},
      {"maxVertexAttribs", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxVertexAttribs},
      {"maxVertexUniformVectors", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxVertexUniformVectors},
      {"maxVaryingVectors", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxVaryingVectors},
      {"maxVertexTextureImageUnits", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxVertexTextureImageUnits},
      {"maxCombinedTextureImageUnits", GL_FRAGMENT_SHADER, SPEC_GLES2,
       &BuiltInResources::maxCombinedTextureImageUnits},
      {"maxTextureImageUnits", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxTextureImageUnits},
      {"maxFragmentUniformVectors", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxFragmentUniformVectors},
      {"maxDrawBuffers", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::maxDrawBuffers},
      {"standardDerivatives", GL_FRAGMENT_SHADER, SPEC_GLES2, &BuiltInResources::standardDerivatives},
  };
  for (const Variation& variation : variations) {
    SCOPED_TRACE(variation.what);
    BuiltInResources resources = base;
    // Adding one to the base value is enough to make a different record, whatever the default is.
    if (variation.field) resources.*variation.field += 1;
    std::unique_ptr<GlslTranslator> other = makeCompiler(variation.kind, variation.spec, resources);
    ASSERT_TRUE(other);
    // first stays alive throughout, so its level's address cannot be reused and unequal pointers
    // really mean separate sets.
    EXPECT_NE(builtInLevel(*other), builtInLevel(*first));
  }
  // Eleven rows plus the base set make 12. Each row's compiler is already destroyed here, so the
  // count also shows that the cache holds on to sets by itself. It needs a cache limit of at least
  // 12.
  EXPECT_EQ(cachedBuiltInSetCount(), 1u + std::size(variations));
}

TEST_F(BuiltInSymbolsCacheTest, TheCacheDropsTheLeastRecentlyUsedSetAndItsCompilersKeepIt) {
  BuiltInResources resources = defaultResources();
  const char* const shader =
      "precision mediump float;\nvoid main() { gl_FragColor = vec4(float(gl_MaxVertexAttribs)); }\n";
  // The fragment set is requested first and is therefore the older of the two at the start. Only
  // the repeated request in the loop puts it ahead of the vertex set.
  std::unique_ptr<GlslTranslator> kept = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, resources);
  std::unique_ptr<GlslTranslator> dropped = makeCompiler(GL_VERTEX_SHADER, SPEC_GLES2, resources);
  ASSERT_TRUE(kept && dropped);
  const SymbolLevel* keptLevel = builtInLevel(*kept);
  const SymbolLevel* droppedLevel = builtInLevel(*dropped);
  const CompileResult before = compile(*kept, shader);
  EXPECT_TRUE(before.success) << before.log;

  // Fill the cache with other records; the fragment set is asked for again
  // half-way, so the vertex set is the one used longest ago when room runs out.
  for (std::size_t i = 0; i < kMaxCachedBuiltInSets + 4; ++i) {
    resources.maxVertexAttribs = 100 + static_cast<int>(i);
    ASSERT_TRUE(makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, resources));
    EXPECT_LE(cachedBuiltInSetCount(), kMaxCachedBuiltInSets);
    if (i == kMaxCachedBuiltInSets / 2) {
      // This takes fresh defaults because resources has been changed by now and would ask for
      // another record.
      std::unique_ptr<GlslTranslator> again = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, defaultResources());
      EXPECT_EQ(builtInLevel(*again), keptLevel);
    }
  }
  EXPECT_EQ(cachedBuiltInSetCount(), kMaxCachedBuiltInSets);
  std::unique_ptr<GlslTranslator> vertexAgain = makeCompiler(GL_VERTEX_SHADER, SPEC_GLES2, defaultResources());
  // dropped still owns the old level, so a new one cannot land at the same address. A different
  // pointer therefore proves that the set had left the cache and was built again.
  EXPECT_NE(builtInLevel(*vertexAgain), droppedLevel);
  std::unique_ptr<GlslTranslator> fragmentAgain = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, defaultResources());
  // Building the vertex set again pushed out one more set, and the fragment set has to survive
  // that as well.
  EXPECT_EQ(builtInLevel(*fragmentAgain), keptLevel);

  // A compiler outlives its set's place in the cache, even the cache itself.
  releaseSharedBuiltIns();
  EXPECT_EQ(cachedBuiltInSetCount(), 0u);
  // Both compilers now hold sets that the cache no longer has. Equal log and code show that kept
  // still reads the same values, and dropped, which has not compiled before, must still find its
  // built-ins.
  const CompileResult after = compile(*kept, shader);
  EXPECT_EQ(after.success, before.success);
  EXPECT_EQ(after.log, before.log);
  EXPECT_EQ(after.code, before.code);
  EXPECT_TRUE(compile(*dropped, "void main() { gl_Position = vec4(gl_MaxVertexAttribs); }").success);
}

TEST_F(BuiltInSymbolsCacheTest, BuiltInsThatDoNotParseFailTheConstructionAndAreNotKept) {
  BuiltInResources resources = defaultResources();
  resources.maxDrawBuffers = INT_MIN;  // "-2147483648" overflows the literal
  // Constructed directly instead of through makeCompiler, because the message is read from the
  // compiler whose setUp failed. The count of zero afterwards shows that the failed set took no
  // place in the cache.
  std::unique_ptr<GlslTranslator> made(new GlslTranslator(GL_FRAGMENT_SHADER, SPEC_GLES2));
  EXPECT_FALSE(made->setUp(resources));
  EXPECT_EQ(made->infoSink().info.str(), "INTERNAL ERROR: Unable to parse built-ins\n");
  EXPECT_EQ(cachedBuiltInSetCount(), 0u);
}

TEST_F(BuiltInSymbolsCacheTest, CompilesLeaveTheSharedSetAsTheyFoundIt) {
  BuiltInResources resources = defaultResources();
  resources.standardDerivatives = 1;
  std::unique_ptr<GlslTranslator> writer = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, resources);
  std::unique_ptr<GlslTranslator> reader = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, resources);
  ASSERT_TRUE(writer && reader);
  // Without a shared level the rest would prove nothing, as the writer could then not affect the
  // reader.
  ASSERT_EQ(builtInLevel(*writer), builtInLevel(*reader));
  const std::string original = fingerprint(*builtInLevel(*writer));

  // The reader's results are recorded before the writer compiles anything. Some shaders may be
  // rejected; what counts is that success, log and code come out the same later on.
  std::vector<CompileResult> firstRound;
  for (const char* shader : kFragmentShadersTouchingBuiltIns) firstRound.push_back(compile(*reader, shader));
  // The second round also runs each shader after all the others, so a mark left by a later shader
  // can reach an earlier one.
  for (int round = 0; round < 2; ++round) {
    for (const char* shader : kFragmentShadersTouchingBuiltIns) compile(*writer, shader);
  }
  EXPECT_EQ(fingerprint(*builtInLevel(*writer)), original);
  for (std::size_t i = 0; i < std::size(kFragmentShadersTouchingBuiltIns); ++i) {
    SCOPED_TRACE(kFragmentShadersTouchingBuiltIns[i]);
    const CompileResult again = compile(*reader, kFragmentShadersTouchingBuiltIns[i]);
    EXPECT_EQ(again.success, firstRound[i].success);
    EXPECT_EQ(again.log, firstRound[i].log);
    EXPECT_EQ(again.code, firstRound[i].code);
  }
}

// Threads construct with twice as many records as the cache keeps, so sets
// are dropped while other threads' compilers still read them, and a set may
// be parsed by two threads at once.
TEST_F(BuiltInSymbolsCacheTest, ConstructionsOnManyThreadsGiveTheSerialResults) {
  constexpr int kThreads = 8;
  // Every record is used for both kinds, which makes four times as many distinct sets as the cache
  // holds.
  constexpr int kRecords = static_cast<int>(2 * kMaxCachedBuiltInSets);
  constexpr int kRounds = 2;
  const char* const shaders[] = {
      "precision mediump float;\n"
      "void main() { gl_FragData[gl_MaxDrawBuffers - 1] = vec4(float(gl_MaxDrawBuffers)); }\n",
      "void main() { gl_Position = vec4(float(gl_MaxVertexAttribs)); }\n",
  };
  // Both values differ for every record, and each of the two shaders prints one of them into its
  // code. Record 0 has one draw buffer, so its fragment shader writes gl_FragData[0]; record 1
  // writes gl_FragData[1].
  auto resourcesFor = [](int record) {
    BuiltInResources resources = defaultResources();
    resources.maxDrawBuffers = 1 + record;
    resources.maxVertexAttribs = 8 + record;
    return resources;
  };
  auto compileRecord = [&](int record, int kind) {
    std::unique_ptr<GlslTranslator> compiler = makeCompiler(kind, SPEC_GLES2, resourcesFor(record));
    // Every serial result is required to succeed, so this failed result is bound to count as a
    // mismatch.
    if (!compiler) return CompileResult{false, "no compiler", ""};
    // The comparison yields 0 for fragment and 1 for vertex, in step with the order of shaders.
    return compile(*compiler, shaders[kind == GL_VERTEX_SHADER]);
  };
  const int kinds[] = {GL_FRAGMENT_SHADER, GL_VERTEX_SHADER};

  // Results are stored in pairs, fragment then vertex, so record r and kind index k are found at
  // 2r + k. Entries 0 and 2 are thus the fragment results of records 0 and 1.
  std::vector<CompileResult> serial;
  for (int record = 0; record < kRecords; ++record)
    for (int kind : kinds) serial.push_back(compileRecord(record, kind));
  for (const CompileResult& result : serial) ASSERT_TRUE(result.success) << result.log;
  // Each record shows in the code, so a compiler given another's set fails.
  ASSERT_NE(serial[0].code, serial[2].code);
  // Made before the release, so this compiler keeps a set that the cache gives up before the
  // threads start.
  std::unique_ptr<GlslTranslator> longLived = makeCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, resourcesFor(0));
  ASSERT_TRUE(longLived);
  // Emptying the cache makes the threads parse the sets themselves instead of picking up those
  // left by the serial pass.
  releaseSharedBuiltIns();

  // Each thread writes only its own slot, so the counts need no lock, and they are read after all
  // joins.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    // thread is captured by value because the loop variable moves on while the new thread runs.
    threads.emplace_back([&, thread] {
      ASSERT_TRUE(setUpThread());
      for (int n = 0; n < kRounds * kRecords; ++n) {
        // Starting points lie five records apart, so threads work on different records at one
        // moment and still meet on the same ones. Over the whole loop each thread visits every
        // record kRounds times.
        const int record = (thread * 5 + n) % kRecords;
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
          const CompileResult result = compileRecord(record, kinds[k]);
          // For record 5 and the vertex kind this is entry 5 * 2 + 1 = 11.
          const CompileResult& expected = serial[static_cast<std::size_t>(record) * std::size(kinds) + k];
          if (result.success != expected.success || result.log != expected.log || result.code != expected.code)
            ++mismatches[static_cast<std::size_t>(thread)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int thread = 0; thread < kThreads; ++thread) EXPECT_EQ(mismatches[static_cast<std::size_t>(thread)], 0);
  EXPECT_LE(cachedBuiltInSetCount(), kMaxCachedBuiltInSets);

  // By now the cache has been emptied and refilled by other threads, yet this compiler must still
  // give the result of record 0.
  const CompileResult late = compile(*longLived, shaders[0]);
  EXPECT_EQ(late.log, serial[0].log);
  EXPECT_EQ(late.code, serial[0].code);
}

}  // namespace
}  // namespace esslc
