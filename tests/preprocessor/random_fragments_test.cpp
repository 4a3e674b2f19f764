// Sources glued at random from the pieces that steer the preprocessor. None
// may crash it or trip the sanitizers, and every parse must end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "recording_services.h"

namespace esslc::testing {
namespace {

constexpr const char* kPieces[] = {
    "#define ", "#define F(x, y) ", "#define G(a) a a G ", "#define E ", "#undef ", "#if ", "#ifdef ", "#ifndef ",
    "#elif ", "#else", "#endif", "#line ", "#pragma ", "#error ", "#version ", "#extension ", "#include ", "#",
    "F", "G", "E", "GL_ES", "__LINE__", "__FILE__", "__VERSION__", "defined", "(", ")", ",", "1", "0x",
    "0x7FFFFFFF", "017", "1e", "1.5", "/", "%", "-", "+", "*", "<<", ">>", "&&", "||", "!", "~", ":", "enable",
    "\n", "\n", "\n", " ", " ", "/*", "*/", "//", "\"", "\\", "..", ".", "\xFF", "\xC3\xA9", "x", "y", "\t", "\r",
};

TEST(RandomFragments, NeverCrashAndAlwaysEnd) {
  // The fixed seed repeats the same sources on each run with the same standard library.
  std::mt19937 random(20261222);
  // Both bounds are inclusive, hence the minus one.
  std::uniform_int_distribution<std::size_t> piece(0, sizeof kPieces / sizeof kPieces[0] - 1);
  std::uniform_int_distribution<int> length(1, 120);
  for (int round = 0; round < 3000; ++round) {
    // Rounds take one, two and three strings in turn, so tokens and directives also run across
    // string ends.
    std::vector<std::string> strings(1 + round % 3);
    for (std::string& text : strings) {
      for (int i = length(random); i > 0; --i) text += kPieces[piece(random)];
    }
    PreprocessResult result = Preprocess(strings);
    // Reported errors are expected here and not checked; only text after the end fails the round.
    ASSERT_EQ(std::count(result.messages.begin(), result.messages.end(), "FILL AFTER END RETURNED TEXT"), 0)
        << strings[0];
  }
}

}  // namespace
}  // namespace esslc::testing
