// Table-driven cases: a source, the token texts handed to the lexer (joined
// by blanks) and the full message log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "recording_services.h"

namespace esslc {
namespace testing {

struct Case {
  const char* source;
  const char* text;
  const char* log;
};

inline void ExpectCase(const Case& c) {
  PreprocessResult r = Preprocess(c.source);
  EXPECT_EQ(r.text(), c.text) << "source:\n" << c.source << "\nlog:\n" << r.log();
  EXPECT_EQ(r.log(), c.log) << "source:\n" << c.source << "\ntokens: " << r.text();
}

}  // namespace testing
}  // namespace esslc
