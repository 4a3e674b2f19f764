/*
 * Checks the public Sh* calls at the edges of a compiler's life: default resources, fresh handles,
 * null or out-of-range arguments, finalising, and use from other threads. The tests work on the
 * handle and resources of the ApiTest fixture and read results through its helpers. Outputs are
 * preset to kUntouched or a known text, so an unwanted write becomes visible. A test that destroys
 * the fixture's handle sets it to null afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "api_fixture.h"
#include "esslc.h"

namespace esslc_test {
namespace {

const char* const kValidFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D s;\n"
    "varying vec2 v;\n"
    "void main() { gl_FragColor = texture2D(s, v); }\n";

TEST_F(ApiTest, DefaultResources) {
  BuiltInResources defaults;
  // The filling makes a field that the call forgets stand out; without it, stale zeros could pass
  // for the two limits expected to be 0.
  std::memset(&defaults, 0x55, sizeof defaults);
  ShInitBuiltInResources(&defaults);
  EXPECT_EQ(defaults.maxVertexAttribs, 8);
  EXPECT_EQ(defaults.maxVertexUniformVectors, 128);
  EXPECT_EQ(defaults.maxVaryingVectors, 8);
  EXPECT_EQ(defaults.maxVertexTextureImageUnits, 0);
  EXPECT_EQ(defaults.maxCombinedTextureImageUnits, 8);
  EXPECT_EQ(defaults.maxTextureImageUnits, 8);
  EXPECT_EQ(defaults.maxFragmentUniformVectors, 16);
  EXPECT_EQ(defaults.maxDrawBuffers, 1);
  EXPECT_EQ(defaults.standardDerivatives, 0);
}

TEST_F(ApiTest, FreshHandleHasEmptyResults) {
  expectEmptyResults();
  EXPECT_EQ(infoLog(), "");
  EXPECT_EQ(objectCode(), "");
}

TEST_F(ApiTest, ValuesThatAreNotSelectorsWriteNothing) {
  // The last entry is a real GL constant, but it names a shader kind and not a piece of
  // information.
  for (int selector : {0, -1, 0x8B83, 0x8B85, 0x8B8B, 0x1406, GL_FRAGMENT_SHADER}) {
    EXPECT_EQ(info(selector), kUntouched) << "selector " << std::hex << selector;
  }
  ShGetInfo(handle, GL_INFO_LOG_LENGTH, nullptr);  // a null output is ignored
}

TEST_F(ApiTest, NullHandleIsIgnoredEverywhere) {
  const char* source = kValidFragmentShader;
  EXPECT_EQ(ShCompile(nullptr, &source, 1, OPT_OBJECT_CODE), 0);
  ShDestruct(nullptr);

  int value = kUntouched;
  ShGetInfo(nullptr, GL_INFO_LOG_LENGTH, &value);
  EXPECT_EQ(value, kUntouched);

  // Even a lone terminator written to the buffer would turn "xyz" into an empty string and fail
  // the comparison.
  char buffer[4] = {'x', 'y', 'z', '\0'};
  ShGetInfoLog(nullptr, buffer);
  ShGetObjectCode(nullptr, buffer);
  EXPECT_STREQ(buffer, "xyz");
  ShGetInfoLog(handle, nullptr);
  ShGetObjectCode(handle, nullptr);

  int length = kUntouched, size = kUntouched, type = kUntouched;
  ShGetActiveAttrib(nullptr, 0, &length, &size, &type, buffer);
  ShGetActiveUniform(nullptr, 0, &length, &size, &type, buffer);
  EXPECT_EQ(length, kUntouched);
  EXPECT_EQ(size, kUntouched);
  EXPECT_EQ(type, kUntouched);
  EXPECT_STREQ(buffer, "xyz");
}

TEST_F(ApiTest, ActiveVariableIndexOutOfRangeLeavesOutputsUntouched) {
  // Nothing has been compiled, so both lists are empty and index 0 is already one past the end.
  for (int index : {-1, 0, 1}) {
    int length = kUntouched, size = kUntouched, type = kUntouched;
    char name[4] = {'x', 'y', 'z', '\0'};
    ShGetActiveUniform(handle, index, &length, &size, &type, name);
    ShGetActiveAttrib(handle, index, &length, &size, &type, name);
    EXPECT_EQ(length, kUntouched) << "index " << index;
    EXPECT_EQ(size, kUntouched) << "index " << index;
    EXPECT_EQ(type, kUntouched) << "index " << index;
    EXPECT_STREQ(name, "xyz") << "index " << index;
  }
}

TEST_F(ApiTest, CompilingNoStringsSucceedsAndEmptiesEarlierResults) {
  // The failed compile comes first so that the handle has an error log to lose; otherwise the
  // check for empty results would prove little.
  EXPECT_EQ(compile({"this is not a shader"}, OPT_OBJECT_CODE), 0);
  // A null array is accepted here because the count is 0. The same null with a count of 1 fails in
  // the next test.
  EXPECT_EQ(ShCompile(handle, nullptr, 0, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS), 1);
  expectEmptyResults();
}

TEST_F(ApiTest, UnusableStringArraysFailWithoutReadingThem) {
  // The first string is usable, so with a count of 2 it is the null second entry that makes the
  // call fail.
  const char* missing[] = {"void main() {}", nullptr};
  EXPECT_EQ(ShCompile(handle, missing, 2, 0), 0);
  EXPECT_EQ(ShCompile(handle, nullptr, 1, 0), 0);
  EXPECT_EQ(ShCompile(handle, missing, -1, 0), 0);
  expectEmptyResults();
}

TEST_F(ApiTest, SourcePathAloneLeavesNothingToParse) {
  // With this option the first string is a path, so no source remains. That gives 0, unlike a call
  // with no strings at all, which gives 1.
  EXPECT_EQ(compile({"void main() {}"}, OPT_SOURCE_PATH), 0);
}

TEST_F(ApiTest, NullResourcesGiveNoCompiler) {
  EXPECT_EQ(ShConstructCompiler(GL_VERTEX_SHADER, SPEC_GLES2, nullptr), nullptr);
  ShInitBuiltInResources(nullptr);
}

TEST_F(ApiTest, AnyShaderKindAndSpecValueIsAccepted) {
  // A kind that is neither vertex nor fragment gets only the resource
  // constants as built-ins, so its construction cannot fail on them.
  CompilerHandle other = ShConstructCompiler(0x1234, static_cast<ShaderSpec>(0), &resources);
  ASSERT_NE(other, nullptr) << "the built-ins of an unknown shader kind did not parse";
  int length = kUntouched;
  ShGetInfo(other, GL_INFO_LOG_LENGTH, &length);
  // The length counts the terminator, so an empty log has length 1.
  EXPECT_EQ(length, 1);
  ShDestruct(other);
}

TEST_F(ApiTest, FinaliseTwiceAndConstructionNeedsInitialise) {
  EXPECT_EQ(ShInitialize(), 1);  // repeating is harmless
  EXPECT_EQ(ShFinalize(), 1);
  EXPECT_EQ(ShFinalize(), 1);
  // After finalising, construction gives null and compiling with an older handle returns 0.
  EXPECT_EQ(ShConstructCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, &resources), nullptr);
  const char* source = kValidFragmentShader;
  EXPECT_EQ(ShCompile(handle, &source, 1, 0), 0);
  // Results stay readable, and a handle made before finalising can still go.
  EXPECT_EQ(info(GL_INFO_LOG_LENGTH), 1);

  ASSERT_EQ(ShInitialize(), 1);
  // Finalising is not permanent: a new initialise makes construction work again.
  CompilerHandle again = ShConstructCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, &resources);
  EXPECT_NE(again, nullptr);
  ShDestruct(again);
}

TEST_F(ApiTest, DestroyingAfterFinaliseIsSafe) {
  ASSERT_EQ(ShFinalize(), 1);
  ShDestruct(handle);
  // The handle is gone, and null is a value that ShDestruct ignores.
  handle = nullptr;
}

TEST_F(ApiTest, CompileOnAThreadThatNeverInitialised) {
  const char* source = kValidFragmentShader;
  const int onMainThread = ShCompile(handle, &source, 1, OPT_OBJECT_CODE);
  EXPECT_EQ(onMainThread, 1) << infoLog();
  const std::string mainCode = objectCode();
  const std::string mainLog = infoLog();

  // A compile returns 0 or 1, so -1 would show that the thread stored no result.
  int onOtherThread = -1;
  // Joining at once keeps the captured locals alive and ensures that the two threads do not use
  // the handle at the same time.
  std::thread([&] { onOtherThread = ShCompile(handle, &source, 1, OPT_OBJECT_CODE); }).join();
  EXPECT_EQ(onOtherThread, onMainThread);
  EXPECT_EQ(objectCode(), mainCode);
  EXPECT_EQ(infoLog(), mainLog);
}

TEST_F(ApiTest, ConstructOnAThreadThatNeverInitialised) {
  CompilerHandle made = nullptr;
  // The compiler is made on one thread and destroyed on another, so it must not depend on the
  // thread that made it.
  std::thread([&] { made = ShConstructCompiler(GL_VERTEX_SHADER, SPEC_WEBGL, &resources); }).join();
  ASSERT_NE(made, nullptr);
  ShDestruct(made);
}

// A thread that never made a library call has no place for a current pool:
// destruction must not need one.
TEST_F(ApiTest, DestroyOnAThreadThatNeverMadeALibraryCall) {
  const char* source = kValidFragmentShader;
  // Compiling first gives the handle object code and variable lists, so the destruction on the
  // other thread has results to release.
  ShCompile(handle, &source, 1, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS);
  std::thread([this] { ShDestruct(handle); }).join();
  handle = nullptr;
}

}  // namespace
}  // namespace esslc_test
