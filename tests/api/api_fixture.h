// Shared set-up of the public-interface tests: the library is initialised
// once for the process, and every test gets a fresh fragment compiler.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "esslc.h"

namespace esslc_test {

constexpr int kUntouched = -12345;

class ApiTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ShInitialize(), 1);
    ShInitBuiltInResources(&resources);
    handle = ShConstructCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, &resources);
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override {
    ShDestruct(handle);
    ASSERT_EQ(ShInitialize(), 1);  // tests that finalise leave the library ready again
  }

  int info(int selector) const {
    int value = kUntouched;
    ShGetInfo(handle, selector, &value);
    return value;
  }
  std::string infoLog() const {
    std::vector<char> buffer(static_cast<std::size_t>(info(GL_INFO_LOG_LENGTH)));
    ShGetInfoLog(handle, buffer.data());
    return buffer.data();
  }
  std::string objectCode() const {
    std::vector<char> buffer(static_cast<std::size_t>(info(GL_SHADER_SOURCE_LENGTH)));
    ShGetObjectCode(handle, buffer.data());
    return buffer.data();
  }
  int compile(const std::vector<const char*>& strings, int options) {
    return ShCompile(handle, strings.data(), static_cast<int>(strings.size()), options);
  }
  void expectEmptyResults() const {
    EXPECT_EQ(info(GL_INFO_LOG_LENGTH), 1);
    EXPECT_EQ(info(GL_SHADER_SOURCE_LENGTH), 1);
    EXPECT_EQ(info(GL_ACTIVE_UNIFORMS), 0);
    EXPECT_EQ(info(GL_ACTIVE_UNIFORM_MAX_LENGTH), 1);
    EXPECT_EQ(info(GL_ACTIVE_ATTRIBUTES), 0);
    EXPECT_EQ(info(GL_ACTIVE_ATTRIBUTE_MAX_LENGTH), 1);
  }

  BuiltInResources resources{};
  CompilerHandle handle = nullptr;
};

}  // namespace esslc_test
