/*
 * Runs small shader sources through the preprocessor and compares the tokens it hands over, joined
 * by blanks, and the messages it reports. Table cases give source, expected text and expected log
 * in that order, and ExpectCase judges them. Tests that need predefined names, generated sources
 * or several parses in a row call Preprocess directly. It sets up and tears down the preprocessor
 * around a parse, so macros of one case must not show in the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_table.h"

namespace esslc::testing {
namespace {

class MacroCases : public ::testing::TestWithParam<Case> {};
TEST_P(MacroCases, ExpandsAndReports) { ExpectCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(ObjectLike, MacroCases, ::testing::Values(
    Case{"#define A 1 + 2\nA * A", "1 + 2 * 1 + 2", ""},
    Case{"#define G (x) x\nG", "( x ) x", ""},
    Case{"#define E\na E b", "a b", ""},
    Case{"#define SELF SELF + 1\nSELF", "SELF + 1", ""},
    Case{"#define A B\n#define B A\nA B", "A B", ""},
    Case{"#define H 0x1F\nH 017", "0x1F 017", ""},
    Case{"#define N 1.5e3 \"s\" <<=\nN", "1.5e3 <string-const> <<=", ""},
    Case{"GL_ES GL_FRAGMENT_PRECISION_HIGH __VERSION__", "1 1 100", ""},
    Case{"a\nb __LINE__\n__FILE__", "a b 2 0", ""},
    Case{"#define L __LINE__\n\nL", "3", ""}));

// After an argument count error the expansion still goes on: F(1,2) drops the 2 and gives 1 + 1,
// F() gives + 1. F(,) passes two empty arguments and is no error. A call cut off by the end of
// input hands over nothing. F from its own body is not expanded again even when "(2)" follows, but
// F inside an argument is. A call over several lines takes __LINE__ from the line of its ")",
// hence 3 3.
INSTANTIATE_TEST_SUITE_P(FunctionLike, MacroCases, ::testing::Values(
    Case{"#define F(x) x+1\nF(2)", "2 + 1", ""},
    Case{"#define F(x) x+1\nF", "F", ""},
    Case{"#define F(x) x+1\nF ;", "F ;", ""},
    // The token read to look for "(" comes back whole, a number with its text.
    Case{"#define F(x) x+1\nF 1.5e3 F 0x1F F", "F 1.5e3 F 0x1F F", ""},
    Case{"#define F(x) x+1\nF (2)", "2 + 1", ""},
    Case{"#define F(x, y) y x y\nF((a, b), c)", "c ( a , b ) c", ""},
    // Only parentheses protect a comma.
    Case{"#define F(x, y) y x\nF([a, b], c)", "b ] [ a", "ERROR: 0:2:  Too many args in Macro  F\n"},
    Case{"#define F(x, y) x y\nF(,)", "", ""},
    Case{"#define F(x) x+1\nF(1,2)", "1 + 1", "ERROR: 0:2:  Too many args in Macro  F\n"},
    Case{"#define F(x) x+1\nF()", "+ 1", "ERROR: 0:2:  Too few args in Macro  F\n"},
    Case{"#define F(x, y) x y\nF(1)", "1", "ERROR: 0:2:  Too few args in Macro  F\n"},
    Case{"#define Z() z\nZ() Z(1)", "z z", "ERROR: 0:2:  Too many args in Macro  Z\n"},
    Case{"#define F(x) x\nF(1", "", "ERROR: 0:2:  EOF in Macro  F\n"},
    Case{"#define F(x) x\nF(1,2", "", "ERROR: 0:2:  EOF in Macro  F\n"},
    Case{"#define F(x) [x]\nF(F(1))", "[ [ 1 ] ]", ""},
    Case{"#define F(x) x F\nF(1)(2)", "1 F ( 2 )", ""},
    Case{"#define ID(x) x\n#define TWO 2\nID(TWO)", "2", ""},
    Case{"#define F(a) a\n#define G F(\nG 7)", "7", ""},
    Case{"#define F(x) x\nF(a\nb)\n__LINE__", "a b 4", ""},
    Case{"#define F(x) __LINE__ x\nF(\n__LINE__)", "3 3", ""}));

// A differing redefinition is reported but still replaces the old body, so A gives 2. Bodies x and
// y count as equal and pass silently, yet the new one holds; a changed parameter name is a
// difference. A backslash voids its whole #define: A stays undefined and the 2 on the next line is
// ordinary text.
INSTANTIATE_TEST_SUITE_P(DefineAndUndef, MacroCases, ::testing::Values(
    Case{"#define A 1\n#define A 2\nA", "2", "ERROR: 0:2:  Macro Redefined A\n"},
    Case{"#define A 1\n#define A 1\nA", "1", ""},
    Case{"#define A x\n#define A y\nA", "y", ""},
    Case{"#define F(x) x\n#define F(y) y\n", "", "ERROR: 0:2:  Macro Redefined F\n"},
    // Identifiers compare by kind, "(" by the blank before it.
    Case{"#define F(x) (x)\n#define F(x) ( y)\n", "", ""},
    Case{"#define F(x) (x)\n#define F(x)(x)\n", "", "ERROR: 0:2:  Macro Redefined F\n"},
    // Names beginning with GL_ and the predefined names are the
    // implementation's: neither #undef nor #define touches them.
    Case{"#undef GL_ES\n#ifdef GL_ES\nno\n#endif\n#define GL_ES 2\nGL_ES", "no 1",
         "ERROR: 0:1:  #undef of a name beginning with GL_, which is reserved: GL_ES\n"
         "ERROR: 0:5:  #define of a name beginning with GL_, which is reserved: GL_ES\n"},
    Case{"#define GL_MINE\n#define __LINE__ 7\n#undef __VERSION__\n__LINE__", "4",
         "ERROR: 0:1:  #define of a name beginning with GL_, which is reserved: GL_MINE\n"
         "ERROR: 0:2:  #define of a predefined macro: __LINE__\n"
         "ERROR: 0:3:  #undef of a predefined macro: __VERSION__\n"},
    Case{"#define A 1\n#undef A\nA", "A", ""},
    Case{"#undef NEVER\nx", "x", ""},
    Case{"#undef\nx", "x", "ERROR: 0:1: #undef\n"},
    Case{"#undef A B\nx", "x", "ERROR: 0:1: #undef\n"},
    Case{"#define\nx", "x", "ERROR: 0:1: #define\n"},
    Case{"#define 3 4\nx", "x", "ERROR: 0:1: #define\n"},
    Case{"#define F(x,) x\nx", "x", "ERROR: 0:1: #define\n"},
    Case{"#define F(x y) x\nx", "x", "ERROR: 0:1: #define\n"},
    Case{"#define A 1 \\\n2\nA", "2 A",
         "ERROR: 0:1: The line continuation character (\\) is not part of the OpenGL ES Shading Language\n"},
    Case{"#define A 1", "", "ERROR: 0:1: unexpected end of input in #define preprocessor directive - expected a newline\n"}));

INSTANTIATE_TEST_SUITE_P(InConditions, MacroCases, ::testing::Values(
    Case{"\n\n#if __LINE__ == 3\nyes\n#endif\n", "yes", ""},
    Case{"#if defined(__LINE__) || defined __FILE__ || defined(__VERSION__)\nno\n#else\nyes\n#endif\n", "yes", ""},
    Case{"#define F(a, b) a + b\n#if F(1, 2) == 3\nyes\n#endif\n", "yes", ""},
    Case{"#if __VERSION__ == 100 && GL_ES\nyes\n#endif\n", "yes", ""}));

TEST(Macros, PredefinedExtensionMacros) {
  // The one-string overload takes no predefined names, so the source has to be given as a vector.
  PreprocessResult r = Preprocess(std::vector<std::string>{"#ifdef GL_OES_standard_derivatives\nyes\n#endif\nGL_OES_standard_derivatives"},
                                  {"GL_OES_standard_derivatives"});
  EXPECT_EQ(r.text(), "yes 1") << r.log();
  EXPECT_EQ(r.log(), "");
}

// A macro keeps its first 64 parameters; the later ones are plain names in
// its body, and a call gives arguments to the kept ones only.
TEST(Macros, SixtyFourParametersAreKept) {
  std::string params, arguments;
  for (int i = 0; i < 66; ++i) {
    params += (i ? ",p" : "p") + std::to_string(i);
    // 66 parameters are declared but only a0 to a63 are passed, which fills the kept ones exactly.
    if (i < 64) arguments += (i ? ",a" : "a") + std::to_string(i);
  }
  std::string define = "#define F(" + params + ") p0 p63 p64 p65\n";
  PreprocessResult all = Preprocess(define + "F(" + arguments + ")");
  EXPECT_EQ(all.text(), "a0 a63 p64 p65");
  EXPECT_EQ(all.log(), "");
  // A 65th argument is one too many, although the #define lists 66 parameters.
  PreprocessResult more = Preprocess(define + "F(" + arguments + ",x)");
  EXPECT_EQ(more.text(), "a0 a63 p64 p65");
  EXPECT_EQ(more.log(), "ERROR: 0:2:  Too many args in Macro  F\n");
}

// A thread keeps its preprocessor state from one parse to the next: nothing
// a parse defined, left half expanded or predefined may be seen by the next.
TEST(Macros, NextParseOnTheThreadStartsClean) {
  std::string many;
  for (int i = 0; i < 400; ++i) {
    // Bodies of a few hundred bytes each: the macro pool outgrows its first chunk.
    many += "#define M" + std::to_string(i) + " " + std::string(300, 'b') + std::to_string(i) + "\n";
  }
  many += "#undef M7\n#define F(x) x\n#define OPEN F(\nOPEN 1";
  PreprocessResult first = Preprocess(many);
  EXPECT_EQ(first.log(), "ERROR: 0:404:  EOF in Macro  F\n");

  // Names from the first parse must come back as plain text, M7 as well as those never undefined.
  // GL_ES still gives 1 because it belongs to every parse, and __LINE__ counts from 1 again.
  PreprocessResult second =
      Preprocess("#ifdef M7\nno\n#endif\nM0 M7 F(2) OPEN GL_ES GL_OES_standard_derivatives __LINE__");
  EXPECT_EQ(second.text(), "M0 M7 F ( 2 ) OPEN 1 GL_OES_standard_derivatives 4") << second.log();
  EXPECT_EQ(second.log(), "");

  PreprocessResult extension = Preprocess(std::vector<std::string>{"GL_OES_standard_derivatives"},
                                          {"GL_OES_standard_derivatives"});
  EXPECT_EQ(extension.text(), "1");
  EXPECT_EQ(Preprocess("GL_OES_standard_derivatives").text(), "GL_OES_standard_derivatives");
  // Macros redefined in one parse count as new in the next.
  EXPECT_EQ(Preprocess("#define M0 other\nM0").log(), "");
}

}  // namespace
}  // namespace esslc::testing
