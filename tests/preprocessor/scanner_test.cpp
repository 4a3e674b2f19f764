#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "case_table.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_tokens.h"

namespace esslc::testing {
namespace {

class ScannerCases : public ::testing::TestWithParam<Case> {};
TEST_P(ScannerCases, HandsOverTextAndReports) { ExpectCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Numbers, ScannerCases, ::testing::Values(
    Case{"0x1F 017 0 00 42", "0x1F 017 0 00 42", ""},
    Case{"0x", "0x", "ERROR: 0:1: HEX CONSTANT INVALID\n"},
    Case{"0x\ny", "0x y", "ERROR: 0:2: HEX CONSTANT INVALID\n"},
    Case{"0xFFFFFFFF", "0xFFFFFFFF", ""},
    Case{"0x123456789", "0x12345678", "ERROR: 0:1: HEX CONSTANT OVERFLOW\n"},
    Case{"037777777777 0777777777777", "037777777777 07777777777", "ERROR: 0:1: OCT CONSTANT OVERFLOW\n"},
    Case{"2147483647", "2147483647", ""},
    Case{"4294967295", "4294967295", "ERROR: 0:1: INTEGER CONSTANT OVERFLOW\n"},
    Case{"1e3 1. .5 1.5e+3 1.e5 017.5", "1e3 1. .5 1.5e+3 1.e5 017.5", ""},
    Case{"1e", "1e", "ERROR: 0:1: EXPONENT INVALID\n"},
    Case{"1e+;", "1e+ ;", "ERROR: 0:1: EXPONENT INVALID\n"},
    Case{"1e\nx", "1e x", "ERROR: 0:2: EXPONENT INVALID\n"},
    // Out of range is a warning: the literal is an infinity.
    Case{"1e39 -1e39 1e-50", "1e39 - 1e39 1e-50", "WARNING: 0:1: FLOAT CONSTANT OVERFLOW\nWARNING: 0:1: FLOAT CONSTANT OVERFLOW\n"},
    Case{"3f 2h 5x 1.0f", "3 f 2 h 5 x 1.0 f", ""},
    // Octal digits stop at 8; the rest is a second number.
    Case{"08 0789", "08 07 89", ""},
    Case{".e5", ". e5", ""},
    // Short decimal numbers, and what stops them.
    Case{"7 0 5a 1.0f 017.5 08.5 123456789 1234567890 0.25; 1.5.", "7 0 5 a 1.0 f 017.5 08.5 123456789 1234567890 0.25 ; 1.5 .", ""}));

INSTANTIATE_TEST_SUITE_P(Operators, ScannerCases, ::testing::Values(
    Case{"a<<=b>>=c&&d||e^^f", "a <<= b >>= c && d || e ^^ f", ""},
    Case{"+= -= *= /= %= &= |= ^= ++ -- == != <= >=", "+= -= *= /= %= &= |= ^= ++ -- == != <= >=", ""},
    Case{"<% %> <: :> < > ! ~ ? ; , ( ) [ ] { }", "<% %> <: :> < > ! ~ ? ; , ( ) [ ] { }", ""},
    // A character that is no token is handed over as its atom's text.
    Case{"a $ b", "a <undefined> b", ""},
    Case{"\"str\" x", "<string-const> x", ""},
    Case{"\"open\nx", "<undefined> x", "ERROR: 0:2: EOL IN STRING\n"},
    Case{"\"a\\b\" x",
         "", "ERROR: 0:1: The line continuation character (\\) is not part of the OpenGL ES Shading Language\n"},
    Case{"a \xC3\xA9 b", "a", "ERROR: 0:1: preprocessor encountered non-ASCII character in shader source\n"},
    // 0xFF reads as a character, never as the end of the input.
    Case{"a \xFF b", "a", "ERROR: 0:1: preprocessor encountered non-ASCII character in shader source\n"}));

INSTANTIATE_TEST_SUITE_P(CommentsAndDots, ScannerCases, ::testing::Values(
    Case{"a/**/b /* x */ c // rest\nd", "a b c d", ""},
    // A comment over several lines reads as a newline, so "#" may follow it.
    Case{"a /* one\ntwo\nthree */ #define X 1\nX", "a 1", ""},
    Case{"/* one\ntwo */\n#define X 1\nX", "1", ""},
    Case{"a /* open", "a", "ERROR: 0:1: EOF IN COMMENT\n"},
    Case{"a..b", "a", "ERROR: 0:1: unexpected '..': the rest of the shader source is ignored\n"},
    Case{"void main() {}\n.. int junk;", "void main ( ) { }",
         "ERROR: 0:2: unexpected '..': the rest of the shader source is ignored\n"},
    Case{"1..2", "1. .2", ""},
    Case{"a # b", "a", "ERROR: 0:1: preprocessor command must not be preceded by any other statement in that line\n"}));

TEST(Scanner, CountsLinesOverComments) {
  PreprocessResult r = Preprocess("a\n/* x\n y */ b // c\n\n  d");
  EXPECT_EQ(r.text(), "a b d");
  EXPECT_EQ(r.tokenLocations, (std::vector<std::string>{"0:1", "0:3", "0:5"})) << r.log();
}

TEST(Scanner, SecondStringStartsAtLineOneOfStringOne) {
  PreprocessResult r = Preprocess(std::vector<std::string>{"a\nb\n", "", "c 0x"});
  EXPECT_EQ(r.text(), "a b c 0x");
  EXPECT_EQ(r.tokenLocations, (std::vector<std::string>{"0:1", "0:2", "2:1", "2:1"}));
  EXPECT_EQ(r.log(), "ERROR: 2:1: HEX CONSTANT INVALID\n");
}

TEST(Scanner, StringsAreReadAsOneText) {
  PreprocessResult r = Preprocess(std::vector<std::string>{"ab", "cd"});
  EXPECT_EQ(r.text(), "abcd") << r.log();
}

// Names, operators and blanks are read in place within a string; where one
// reaches a string's end, the next string goes on with it.
TEST(Scanner, TokensGoOnAcrossStringEnds) {
  struct Split {
    std::vector<std::string> strings;
    const char* text;
  };
  const Split cases[] = {
      {{"a +", "= b"}, "a += b"},
      {{"a=", "=b"}, "a == b"},
      {{"x <", "<= 1"}, "x <<= 1"},
      {{"c >", ">"}, "c >>"},
      {{"x.", "5"}, "x .5"},
      {{"v.", "xy"}, "v . xy"},
      {{"a /", "/ c\nd"}, "a d"},
      {{"a /", "* c */ d"}, "a d"},
      {{"a // x", "y\nb"}, "a b"},
      {{"a /* x", " y */ b"}, "a b"},
      {{"a /* x *", "/ b"}, "a b"},
      {{"ab  ", "  cd"}, "ab cd"},
      {{"n", "ame1 x"}, "name1 x"},
      {{"f(x", ")"}, "f ( x )"},
      {{"1", "2"}, "12"},
      {{"1.", "5"}, "1.5"},
      {{"0", "x1F"}, "0x1F"},
      {{"a", "", "b"}, "ab"},
  };
  for (const Split& split : cases) {
    PreprocessResult r = Preprocess(split.strings);
    EXPECT_EQ(r.text(), split.text) << split.strings[0];
    EXPECT_EQ(r.log(), "") << split.strings[0];
  }
}

TEST(Scanner, HonoursLengthsWhenGiven) {
  const char* strings[] = {"abc junk", "def"};
  int lengths[] = {3, -1};
  RecordingServices services;
  ASSERT_TRUE(SetUpPreprocessor());
  StartStrings(2, strings, lengths, &services);
  char buffer[64];
  std::string text;
  for (int n = fillBuffer(buffer, sizeof buffer); n > 0; n = fillBuffer(buffer, sizeof buffer)) {
    text += std::string(buffer, n) + "|";
  }
  TearDownPreprocessor();
  EXPECT_EQ(text, "abcdef|");
}

// A string that ends right after its zero byte is never read beyond it,
// whatever token stands before the end (the sanitizer run checks the reads).
TEST(Scanner, ReadsNothingAfterAStringsZeroByte) {
  for (const char* source : {"a+", "a", "a ", "+", "1.5", "x.y"}) {
    std::size_t size = std::strlen(source) + 1;
    std::unique_ptr<char[]> exact(new char[size]);
    std::memcpy(exact.get(), source, size);
    const char* strings[] = {exact.get()};
    RecordingServices services;
    ASSERT_TRUE(SetUpPreprocessor());
    StartStrings(1, strings, nullptr, &services);
    char buffer[64];
    int count = 0;
    while (fillBuffer(buffer, sizeof buffer) > 0) ++count;
    TearDownPreprocessor();
    EXPECT_GT(count, 0) << source;
    EXPECT_TRUE(services.messages.empty()) << source;
  }
}

// A length that cuts an operator or a name in two, and a zero byte before
// the length, end the string there.
TEST(Scanner, ALengthOrAZeroByteEndsAStringInsideAToken) {
  const char text[] = "ab+=c\0de";
  const char* strings[] = {text, "=d", text};
  int lengths[] = {3, -1, 9};
  RecordingServices services;
  ASSERT_TRUE(SetUpPreprocessor());
  StartStrings(3, strings, lengths, &services);
  char buffer[64];
  std::string joined;
  for (int n = fillBuffer(buffer, sizeof buffer); n > 0; n = fillBuffer(buffer, sizeof buffer)) {
    joined += std::string(buffer, n) + "|";
  }
  TearDownPreprocessor();
  EXPECT_EQ(joined, "ab|+=|dab|+=|c|");
}

// The token hand-over gives what fillBuffer copies, with the scanner's kind,
// atom and value; a replayed macro body hands its tokens over the same way.
TEST(Scanner, HandsOverKindAtomTextAndValue) {
  const char* strings[] = {"#define M(x) x 2.5\nname += M(name) 0x1F \"s\""};
  RecordingServices services;
  ASSERT_TRUE(SetUpPreprocessor());
  StartStrings(1, strings, nullptr, &services);
  std::vector<PreprocessedToken> tokens;
  std::vector<std::string> texts;
  for (PreprocessedToken token; NextPreprocessedToken(&token);) {
    tokens.push_back(token);
    texts.emplace_back(token.text, token.length);
  }
  EXPECT_FALSE(NextPreprocessedToken(&tokens.emplace_back()));
  tokens.pop_back();
  EXPECT_EQ(texts, (std::vector<std::string>{"name", "+=", "name", "2.5", "0x1F", "<string-const>"}));
  ASSERT_EQ(tokens.size(), 6u);
  std::vector<int> codes;
  for (const PreprocessedToken& token : tokens) codes.push_back(token.code);
  EXPECT_EQ(codes, (std::vector<int>{TOKEN_IDENT, TOKEN_ADD_ASSIGN, TOKEN_IDENT, TOKEN_FLOAT_CONST, TOKEN_INT_CONST,
                                     TOKEN_STRING_CONST}));
  EXPECT_EQ(tokens[0].atom, tokens[2].atom);
  EXPECT_LT(tokens[0].atom, AtomCount());
  EXPECT_EQ(tokens[3].floatValue, 2.5f);
  EXPECT_STREQ(FixedTokenText(TOKEN_ADD_ASSIGN), "+=");
  EXPECT_STREQ(FixedTokenText(';'), ";");
  TearDownPreprocessor();
  EXPECT_TRUE(services.messages.empty());
}

TEST(Scanner, ATokenThatDoesNotFitTheRoomEndsTheInput) {
  const char* strings[] = {"ab abcdef cd"};
  RecordingServices services;
  ASSERT_TRUE(SetUpPreprocessor());
  StartStrings(1, strings, nullptr, &services);
  char buffer[4];
  EXPECT_EQ(fillBuffer(buffer, sizeof buffer), 2);
  EXPECT_EQ(fillBuffer(buffer, sizeof buffer), 0);
  EXPECT_EQ(fillBuffer(buffer, sizeof buffer), 0);
  TearDownPreprocessor();
}

TEST(Scanner, LongTextsKeepTheirFirst1023Characters) {
  // A name of exactly the buffer's length passes whole and silently.
  PreprocessResult fits = Preprocess(std::string(kMaxTokenText, 'b') + " end");
  ASSERT_EQ(fits.tokens.size(), 2u) << fits.log();
  EXPECT_EQ(fits.tokens[0], std::string(kMaxTokenText, 'b'));
  EXPECT_EQ(fits.log(), "");

  std::string identifier(kMaxTokenText + 1, 'a');
  std::string digits(kMaxTokenText + 100, '7');
  std::string literal = "\"" + std::string(600, 's') + "\"";
  PreprocessResult r = Preprocess(identifier + " " + digits + " 1." + digits + " " + literal + " end");
  ASSERT_EQ(r.tokens.size(), 5u) << r.log();
  EXPECT_EQ(r.tokens[0], std::string(kMaxTokenText, 'a'));
  EXPECT_EQ(r.tokens[1], std::string(kMaxTokenText, '7'));
  EXPECT_EQ(r.tokens[2], "1." + std::string(kMaxTokenText - 2, '7'));
  EXPECT_EQ(r.tokens[3], "<string-const>");
  EXPECT_EQ(r.log(),
            "ERROR: 0:1: BUFFER OVERFLOW\n"
            "ERROR: 0:1: BUFFER OVERFLOW\n"
            "ERROR: 0:1: INTEGER CONSTANT OVERFLOW\n"
            "ERROR: 0:1: BUFFER OVERFLOW\n"
            "ERROR: 0:1: BUFFER OVERFLOW\n");
}

TEST(Scanner, LongHexAndOctalTextsStayBounded) {
  std::string hex = "0x" + std::string(kMaxTokenText + 100, '0') + "1";
  std::string octal = "0" + std::string(kMaxTokenText + 100, '0') + "1";
  PreprocessResult r = Preprocess(hex + " " + octal);
  ASSERT_EQ(r.tokens.size(), 2u) << r.log();
  EXPECT_EQ(r.tokens[0].size(), static_cast<std::size_t>(kMaxTokenText));
  EXPECT_EQ(r.tokens[1].size(), static_cast<std::size_t>(kMaxTokenText));
  EXPECT_EQ(r.log(), "ERROR: 0:1: HEX CONSTANT OVERFLOW\nERROR: 0:1: OCT CONSTANT OVERFLOW\n");
}

// Finds or makes a locale whose decimal separator is a comma.
bool UseCommaDecimalLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) return true;
  }
  if (std::system("localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1") == 0) {
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  return false;
}

TEST(Scanner, TextAsDoubleIgnoresTheProcessLocale) {
  if (!UseCommaDecimalLocale()) GTEST_SKIP() << "no comma-decimal locale (de_DE) is installed or can be made";
  ASSERT_EQ(*std::localeconv()->decimal_point, ',');
  EXPECT_EQ(TextAsDouble("1.5"), 1.5);
  EXPECT_EQ(TextAsDouble(".25e2"), 25.0);
  EXPECT_EQ(TextAsDouble("3"), 3.0);
  // Too many digits for the exact shortcut: the library conversion.
  EXPECT_EQ(TextAsDouble("0.12345678901234567"), 0.12345678901234567);
  std::setlocale(LC_ALL, "C");
}

// Short decimals are converted without the library, which must not change a
// single bit: every form the scanner hands over, around the edges of the
// shortcut (15 and 16 digits, 10^22 and 10^23, leading and trailing zeros).
TEST(Scanner, TextAsDoubleGivesTheLibraryConversionBitForBit) {
  std::vector<std::string> texts = {"0", "0.", ".0", "000.000", "1e", "1e+", "0e999", "0e-999", "7e22", "7e23",
                                    "7e-22", "7e-23", "123456789012345", "1234567890123456", "0.000123456789012345",
                                    "1.e5", "2.5E-1", "9007199254740993", "1e-50", "1e39", "3.4028235e38"};
  uint32_t seed = 16;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 20000; ++i) {
    std::string text = std::to_string(next() % 100000000u);
    text = text.substr(0, 1 + next() % text.size());
    if (next() % 4) text.insert(next() % (text.size() + 1), ".");
    if (next() % 3 == 0) text += "e" + std::string(next() % 2 ? "-" : "") + std::to_string(next() % 40);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = std::strtod(text.c_str(), nullptr);
    double actual = TextAsDouble(text.c_str());
    ASSERT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0) << text;
  }
}

}  // namespace
}  // namespace esslc::testing
