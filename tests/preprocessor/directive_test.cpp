/*
 * Runs sources with directives through the preprocessor and compares both the tokens that reach
 * the lexer and the complete message log. Most inputs are rows of tables, which the two
 * parameterised suites hand to ExpectCase; sources too long to write out, with deep nesting or
 * very many #elif lines, are built in tests of their own. An empty third member means that no
 * message at all may appear. Messages give their place as string number, then line.
 */
#include <gtest/gtest.h>

#include "case_table.h"

namespace esslc::testing {
namespace {

// One body serves two tables, Conditions for groups that are chosen properly and Errors for
// malformed or unfinished ones.
class ConditionalCases : public ::testing::TestWithParam<Case> {};
TEST_P(ConditionalCases, TakesTheRightGroups) { ExpectCase(GetParam()); }

// The conditions hold operators of different rank, so a wrong precedence changes the outcome: 1 +
// 2 * 3 must be 7. A right shift keeps the sign, and a shift count uses only its low five bits: 33
// acts as 1, so 1 << 33 is 2. Any non-zero value takes a group, as #elif 2 shows, and once a group
// is taken the later #elif and #else groups are skipped even if their condition holds. Nested
// conditionals in a skipped group must be paired, or their #else would end the skip too early.
// GL_ES and GL_FRAGMENT_PRECISION_HIGH are defined without any #define.
INSTANTIATE_TEST_SUITE_P(Conditions, ConditionalCases, ::testing::Values(
    Case{"#if 1 + 2 * 3 == 7\nyes\n#endif\n", "yes", ""},
    Case{"#if -1 >> 1 == -1\nyes\n#endif\n", "yes", ""},
    Case{"#if (1 | 2) == 3 && !0 && ~0 == -1 && 7 % 4 == 3 && 1 << 33 == 2\nyes\n#endif\n", "yes", ""},
    Case{"#if 2 > 1 && 1 >= 1 && 1 < 2 && 2 <= 2 && (5 ^ 1) == 4 && (6 & 3) == 2 && 0 || 1\nyes\n#endif\n", "yes", ""},
    Case{"#if 0\nno\n#else\nyes\n#endif\n", "yes", ""},
    Case{"#if 0\nno\n#elif 1\nyes\n#else\nno\n#endif\n", "yes", ""},
    Case{"#if 0\nno\n#elif 0\nno\n#elif 2\nyes\n#elif 1\nno\n#endif\nafter", "yes after", ""},
    Case{"#if 1\nyes\n#elif 1\nno\n#else\nno\n#endif\nafter", "yes after", ""},
    Case{"#if 1\nyes\n#else\n#if 1\nno\n#else\nno\n#endif\nno\n#endif\nafter", "yes after", ""},
    Case{"#if 0\n#if 1\nno\n#else\nno\n#endif\n#else\nyes\n#endif\n", "yes", ""},
    Case{"#ifdef GL_ES\na\n#endif\n#ifndef GL_ES\nb\n#endif\n#ifdef NOPE\nc\n#else\nd\n#endif\n", "a d", ""},
    Case{"#if defined X && !defined(Y) || defined GL_ES\nyes\n#endif\n", "yes", ""},
    Case{"#ifdef X\nno\n#elif defined(GL_FRAGMENT_PRECISION_HIGH)\nyes\n#endif\n", "yes", ""},
    Case{"#define A 2\n#if A * A == 4\nyes\n#endif\n", "yes", ""},
    Case{"#if 0\n#bogus directive\n#endif\nok", "ok", ""},
    // The newline after the broken exponent has been read when it is reported.
    Case{"#if 0\n1e\n#endif\nok", "ok", "ERROR: 0:3: EXPONENT INVALID\n"},
    // A byte of 128 or more stops the skip: at the start of a line the rest
    // of that line is dropped and the group is read from the next line on;
    // within a line it counts as the end of the input.
    Case{"#if 0\n\xC3\xA9 no\nread\n#endif\nx", "read x", ""},
    Case{"#if 0\nno \xC3\xA9 no\n#endif\nx", "",
         "ERROR: 0:2: unexpected end of input in #else preprocessor directive - expected a newline\n"
         "ERROR: 0:2: preprocessor encountered non-ASCII character in shader source\n"}));

INSTANTIATE_TEST_SUITE_P(Errors, ConditionalCases, ::testing::Values(
    Case{"#if (1\nyes\n#endif\n", "yes", "ERROR: 0:1: incorrect preprocessor directive\n"},
    Case{"#if X\nyes\n#endif\n", "yes",
         "ERROR: 0:1: incorrect preprocessor directive\n"
         "WARNING: 0:1: unexpected tokens following #if preprocessor directive - expected a newline\n"},
    Case{"#if 1.0\nyes\n#endif\n", "yes",
         "ERROR: 0:1: incorrect preprocessor directive\n"
         "WARNING: 0:1: unexpected tokens following #if preprocessor directive - expected a newline\n"},
    Case{"#if\nyes\n#endif\n", "yes", "ERROR: 0:1: incorrect preprocessor directive\n"},
    Case{"#if 1 2\nyes\n#endif\n", "yes",
         "WARNING: 0:1: unexpected tokens following #if preprocessor directive - expected a newline\n"},
    Case{"#endif\nx", "x", "ERROR: 0:1: #endif mismatch\n"},
    // After a mismatch the rest of the line reaches the lexer.
    Case{"#elif 1\nx", "1 x", "ERROR: 0:1: #elif mismatch\n"},
    Case{"#else\nx", "x", "ERROR: 0:1: #else mismatch\n"},
    Case{"#if 1\n#else\n#else\n#endif\nx", "x", "ERROR: 0:3: #else after a #else\n"},
    Case{"#if 1\nx\n", "x", "ERROR: 0:3: #endif missing!! Compilation stopped\n"},
    Case{"#if 1\n#else junk\n#endif\nx", "x",
         "WARNING: 0:2: unexpected tokens following #else preprocessor directive - expected a newline\n"},
    Case{"#ifdef 3\n#endif\nx", "x", "ERROR: 0:1: ifdef\n"},
    Case{"#ifndef\n#endif\nx", "x", "ERROR: 0:1: ifndef\n"},
    Case{"#ifdef GL_ES junk\nx\n#endif\n", "x",
         "WARNING: 0:1: unexpected tokens following #ifdef preprocessor directive - expected a newline\n"},
    // The end of the input where the newline belongs: warned, then reported.
    Case{"#if 1", "",
         "WARNING: 0:1: unexpected tokens following #if preprocessor directive - expected a newline\n"
         "ERROR: 0:1: unexpected end of input in #if preprocessor directive - expected a newline\n"
         "ERROR: 0:1: #endif missing!! Compilation stopped\n"},
    Case{"#ifndef GL_ES", "",
         "WARNING: 0:1: unexpected tokens following #ifdef preprocessor directive - expected a newline\n"
         "ERROR: 0:1: unexpected end of input in #ifdef preprocessor directive - expected a newline\n"
         "ERROR: 0:1: #endif missing!! Compilation stopped\n"},
    Case{"#if 1\n#else", "",
         "WARNING: 0:2: unexpected tokens following #else preprocessor directive - expected a newline\n"
         "ERROR: 0:2: unexpected end of input in #ifdef preprocessor directive - expected a newline\n"
         "ERROR: 0:2: #endif missing!! Compilation stopped\n"},
    Case{"#if 0\n#else", "",
         "WARNING: 0:2: unexpected tokens following #else preprocessor directive - expected a newline\n"
         "ERROR: 0:2: unexpected end of input following #else preprocessor directive - expected a newline\n"
         "ERROR: 0:2: #endif missing!! Compilation stopped\n"},
    Case{"#if 0\nskipped", "",
         "ERROR: 0:2: unexpected end of input in #else preprocessor directive - expected a newline\n"
         "ERROR: 0:2: #endif missing!! Compilation stopped\n"}));

TEST(Conditionals, SixtyThreeLevelsNestButNotSixtyFour) {
  std::string nested;
  for (int i = 0; i < 63; ++i) nested += "#if 1\n";
  nested += "deep\n";
  for (int i = 0; i < 63; ++i) nested += "#endif\n";
  // The trailing "after" shows that all 63 groups were closed and that reading goes on normally.
  PreprocessResult ok = Preprocess(nested + "after");
  EXPECT_EQ(ok.text(), "deep after");
  EXPECT_EQ(ok.log(), "");

  // One more #if in front makes 64 levels. It has no #endif of its own and other messages may
  // follow, so the log is searched for the nesting error and not compared whole.
  PreprocessResult bad = Preprocess("#if 1\n" + nested);
  EXPECT_NE(bad.log().find("mismatched #if/#endif statements"), std::string::npos) << bad.log();
}

TEST(Conditionals, ManyElifsInARowDoNotRecurse) {
  std::string source = "#if 0\n";
  // With one call per #elif, 100000 failing ones would use up the stack. The single true one at
  // the end proves that the scan got through them all.
  for (int i = 0; i < 100000; ++i) source += "#elif 0\n";
  source += "#elif 1\nyes\n#endif\n";
  PreprocessResult r = Preprocess(source);
  EXPECT_EQ(r.text(), "yes");
  EXPECT_EQ(r.log(), "");
}

// Shared by the tables for #version, #line and the remaining directives, which have no groups to
// choose.
class DirectiveCases : public ::testing::TestWithParam<Case> {};
TEST_P(DirectiveCases, ReportsAndHandsOver) { ExpectCase(GetParam()); }

// Comments and blank lines may come before #version, but a #define or a token may not. After each
// error the rest of the source is still read, so "x" is expected in every row. The word "es" alone
// gives two errors, for not being a number and then for the unsupported version, while "100 es"
// gives only the first kind because 100 itself is accepted.
INSTANTIATE_TEST_SUITE_P(Version, DirectiveCases, ::testing::Values(
    Case{"#version 100\nx", "x", ""},
    Case{"// comment\n\n  /* c */ #version 100\nx", "x", ""},
    Case{"#define A\n#version 100\nx", "x", "ERROR: 0:2: #version must occur before any other statement in the program\n"},
    Case{"x\n#version 100\n", "x", "ERROR: 0:2: #version must occur before any other statement in the program\n"},
    Case{"#version 110\nx", "x", "ERROR: 0:1: Version number not supported by ESSL\n"},
    Case{"#version\nx", "x", "ERROR: 0:1: #version\n"},
    Case{"#version es\nx", "x", "ERROR: 0:1: #version\nERROR: 0:1: Version number not supported by ESSL\n"},
    Case{"#version 100 es\nx", "x", "ERROR: 0:1: #version\n"}));

INSTANTIATE_TEST_SUITE_P(Line, DirectiveCases, ::testing::Values(
    Case{"#line 10\n__LINE__ __FILE__", "11 0", ""},
    Case{"#line 10 2\n__LINE__ __FILE__", "11 2", ""},
    Case{"#line\nx", "x", "ERROR: 0:1: #line\n"},
    Case{"#line x\ny", "y", "ERROR: 0:1: #line\n"},
    Case{"#line 5 6 7\n__LINE__", "6", "ERROR: 6:5: #line\n"}));

INSTANTIATE_TEST_SUITE_P(ErrorPragmaExtension, DirectiveCases, ::testing::Values(
    Case{"\n#error bad thing 42 + \"s\"\nx", "x", "ERROR: 0:2:  bad thing 42 + <string-const>\n"},
    Case{"#error at end", "", "ERROR: 0:1: unexpected end of input in #error preprocessor directive - expected a newline\n"},
    Case{"#include \"f\"\nx", "x", "ERROR: 0:1:  Invalid Directive include\n"},
    Case{"#\n# \nx", "x", ""},
    Case{"#pragma optimize(off)\nx", "x", "PRAGMA: 0:1: optimize ( off )\n"},
    Case{"\n#pragma STDGL invariant(all) 2.5\nx", "x", "PRAGMA: 0:2: STDGL invariant ( all ) 2.5\n"},
    Case{"#pragma\nx", "x", "ERROR: 0:1: #pragma\n"},
    Case{"#pragma debug(on)", "", "ERROR: 0:1: #pragma directive must end with a newline\n"},
    Case{"#extension GL_OES_standard_derivatives : enable\nx", "x",
         "EXTENSION: 0:1: GL_OES_standard_derivatives enable\n"},
    Case{"#extension all warn\nx", "x", "ERROR: 0:1: ':' missing after extension name\n"},
    Case{"#extension\nx", "x", "ERROR: 0:1: extension name not specified\n"},
    Case{"#extension all :\nx", "x", "ERROR: 0:1: behavior for extension not specified\n"},
    Case{"#extension 7 : warn x\ny", "y", "ERROR: 0:1: #extension\nEXTENSION: 0:1: 7 warn\nERROR: 0:1: #extension\n"}));

}  // namespace
}  // namespace esslc::testing
