/*
 * Checks that a macro call inside a small shader expands in place and leaves the log empty.
 */
#include <gtest/gtest.h>

#include "recording_services.h"

namespace esslc::testing {
namespace {

TEST(PreprocessorSmoke, HandsOverTokens) {
  PreprocessResult r = Preprocess("#define F(x) x+1\nvoid main() { F(2); }\n");
  EXPECT_EQ(r.text(), "void main ( ) { 2 + 1 ; }") << r.log();
  EXPECT_EQ(r.log(), "");
}

}  // namespace
}  // namespace esslc::testing
