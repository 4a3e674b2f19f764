// The lexer over preprocessed text: literals, keywords and reserved words,
// type names, field selections and the characters that end the input.
#include <clocale>
#include <cmath>
#include <cstring>

#include "glsl_parser.h"
#include "grammar_test_fixture.h"
#include "frontend/lexer.h"
#include "preprocessor/preprocessor.h"

namespace esslc {
namespace {

// One token as the tests see it, with a copy of its text so that it can be compared as a
// std::string. The text stays empty for a token whose value carries none.
struct Scanned {
  int kind;
  TokenValue value;
  std::string text;  // identifier or field text
};

// Runs the lexer directly over preprocessed text, with no grammar pulling the tokens, so a test
// sees the raw sequence. The messages are kept per scan: a test that scans twice must read log()
// before the second scan.
class LexerTest : public GrammarTest {
 protected:
  // Every token of source up to the end of the input.
  // structureName, when given, is declared as a structure type first.
  std::vector<Scanned> scan(const std::string& source, const char* structureName = nullptr) {
    parse("");  // builds a fresh context; its empty parse leaves it ready
    sinkText_.clear();
    // Taken only after parse(), which replaces the context; a reference obtained earlier would
    // refer to the previous one.
    ParseContext& parseContext = context();
    if (structureName) {
      // The structure has an empty field list, which is enough here because the lexer is asked
      // only whether the name is a type. The list comes from the current pool, so nothing here
      // frees it.
      TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
      parseContext.symbolTable.insert(new Variable(structureName, Type(fields, structureName), true));
    }
    // Drops whatever the empty parse logged, so that log() shows messages of this scan alone.
    parseContext.infoSink.info.clear();
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_TRUE(SetUpPreprocessor());
    Lexer lexer(parseContext);
    // The context points to a local object from here on, so the pointer is reset below before the
    // lexer goes out of scope.
    parseContext.scanner = &lexer;
    lexer.beginInput();
    const char* text = source.c_str();
    StartStrings(1, &text, nullptr, &parseContext);
    std::vector<Scanned> tokens;
    // The bound turns a lexer that fails to reach the end into a failing test instead of a hang.
    // It also cuts a source of more than 1000 tokens short without a message.
    for (int guard = 0; guard < 1000; ++guard) {
      Scanned token;
      token.kind = lexer.nextToken(token.value);
      // Kind 0 comes at the real end and also after an error that ends the input. The tests tell
      // the two apart by the token count and log().
      if (token.kind == 0) break;
      if (token.value.text) token.text = token.value.text->c_str();
      tokens.push_back(token);
    }
    parseContext.scanner = nullptr;
    TearDownPreprocessor();
    sinkText_ = parseContext.infoSink.info.str();
    return tokens;
  }

  // Messages of the latest scan, copied out of the context's sink after the preprocessor was torn
  // down.
  const std::string& log() const { return sinkText_; }

 private:
  std::string sinkText_;
};

// A leading 0 selects octal, so 017 is 1 * 8 + 7 = 15. Values above INT32_MAX saturate: 0xFFFFFFFF
// gives 2147483647, not -1, and 99999999999 gives the same.
TEST_F(LexerTest, IntegerLiteralsTakeTheirBaseFromThePrefix) {
  struct Case {
    const char* source;
    int32_t value;
  } cases[] = {{"0x1F", 31}, {"0X1f", 31}, {"017", 15}, {"0", 0}, {"00", 0}, {"65535", 65535},
               {"0xFFFFFFFF", 2147483647}, {"2147483647", 2147483647}, {"123456789", 123456789},
               {"1234567890", 1234567890}, {"99999999999", 2147483647}};
  for (const Case& c : cases) {
    std::vector<Scanned> tokens = scan(c.source);
    ASSERT_EQ(tokens.size(), 1u) << c.source;
    EXPECT_EQ(tokens[0].kind, TOK_INTCONSTANT) << c.source;
    EXPECT_EQ(tokens[0].value.intValue, c.value) << c.source;
  }
}

// "0789" never reaches the lexer whole: the preprocessor ends an octal
// number at the 8 and hands over 07 and 89.
TEST_F(LexerTest, OctalLiteralWithEightOrNineEndsTheInput) {
  // In "x 08 y" only x comes back: the bad literal logs its error and ends the input, so y is not
  // reached.
  for (const char* source : {"08", "09", "089"}) {
    std::vector<Scanned> tokens = scan(std::string("x ") + source + " y");
    ASSERT_EQ(tokens.size(), 1u) << source;
    EXPECT_EQ(log(), std::string("ERROR: 0:1: '") + source + "' : Invalid Octal number. \n");
  }
}

// A leading 0 does not make a float octal: 017.5 is 17.5, and 08.5 is valid although 08 alone is
// an error. Values are compared exactly; 1234567.125 needs all 24 significant bits of a float, so
// a conversion that loses precision shows up.
TEST_F(LexerTest, FloatLiteralsAreOneTokenEach) {
  struct Case {
    const char* source;
    float value;
  } cases[] = {{"1e3", 1000.0f}, {"1.", 1.0f}, {".5", 0.5f}, {"1.5e+3", 1500.0f}, {"1.e5", 100000.0f},
               {"2.5E-1", 0.25f}, {"0.25", 0.25f}, {"017.5", 17.5f}, {"08.5", 8.5f},
               {"1234567.125", 1234567.125f}};
  for (const Case& c : cases) {
    std::vector<Scanned> tokens = scan(c.source);
    ASSERT_EQ(tokens.size(), 1u) << c.source;
    EXPECT_EQ(tokens[0].kind, TOK_FLOATCONSTANT) << c.source;
    EXPECT_EQ(tokens[0].value.floatValue, c.value) << c.source;
  }
}

// German writes the decimal separator as a comma, so a conversion that follows the locale would
// stop at the dot and read 1.5 as 1.
TEST_F(LexerTest, FloatLiteralsIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied, because a later setlocale call may overwrite the string that the returned pointer
  // refers to.
  std::string saved = previous ? previous : "C";
  // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
  if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no German locale installed";
  std::vector<Scanned> tokens = scan("1.5");
  // Restored before the assertions, since a failing ASSERT leaves the test at once and later tests
  // would run under the German locale.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].value.floatValue, 1.5f);
}

// 1e39 lies above the largest float, about 3.4e38. The literal is still one token, with an
// infinite value.
TEST_F(LexerTest, FloatBeyondTheFloatRangeBecomesInfinity) {
  std::vector<Scanned> tokens = scan("1e39");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_TRUE(std::isinf(tokens[0].value.floatValue));
}

// With no digit next to the dot there is no number, so e5 is read as a field name and not as an
// exponent.
TEST_F(LexerTest, DotBeforeExponentIsAFieldSelection) {
  std::vector<Scanned> tokens = scan(".e5");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].kind, TOK_DOT);
  EXPECT_EQ(tokens[1].kind, TOK_FIELD_SELECTION);
  EXPECT_EQ(tokens[1].text, "e5");
}

// A name is matched whole: flatten, sampler3DX and precision_ begin with a reserved word or
// keyword but are plain identifiers.
TEST_F(LexerTest, KeywordsReservedWordsAndIdentifiers) {
  struct Case {
    const char* source;
    int kind;
  } cases[] = {{"float", TOK_FLOAT_TYPE},   {"floatx", TOK_IDENTIFIER}, {"mat2x2", TOK_IDENTIFIER},
               {"flatten", TOK_IDENTIFIER}, {"sampler3DX", TOK_IDENTIFIER}, {"precision_", TOK_IDENTIFIER},
               {"samplerCube", TOK_SAMPLERCUBE}, {"invariant", TOK_INVARIANT}, {"true", TOK_BOOLCONSTANT},
               {"uint", TOK_IDENTIFIER}};
  for (const Case& c : cases) {
    std::vector<Scanned> tokens = scan(c.source);
    ASSERT_EQ(tokens.size(), 1u) << c.source;
    EXPECT_EQ(tokens[0].kind, c.kind) << c.source;
  }
  EXPECT_TRUE(scan("true")[0].value.boolValue);
  EXPECT_FALSE(scan("false")[0].value.boolValue);
}

// Of "a asm b" only a is delivered. The reserved word yields no token of its own, and b is not
// reached.
TEST_F(LexerTest, ReservedWordEndsTheInputWithAnError) {
  for (const char* word : {"asm", "dvec3", "using", "half", "flat", "superp", "sampler3D", "sampler2DRectShadow"}) {
    std::vector<Scanned> tokens = scan(std::string("a ") + word + " b");
    EXPECT_EQ(tokens.size(), 1u) << word;
    EXPECT_EQ(log(), std::string("ERROR: 0:1: '") + word + "' : Illegal use of reserved word \n");
  }
}

TEST_F(LexerTest, DigraphsAreBracesAndBrackets) {
  std::vector<Scanned> tokens = scan("<% %> <: :>");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].kind, TOK_LEFT_BRACE);
  EXPECT_EQ(tokens[1].kind, TOK_RIGHT_BRACE);
  EXPECT_EQ(tokens[2].kind, TOK_LEFT_BRACKET);
  EXPECT_EQ(tokens[3].kind, TOK_RIGHT_BRACKET);
}

TEST_F(LexerTest, OperatorsWithoutGrammarRulesAreStillTokens) {
  std::vector<Scanned> tokens = scan("~ % << >> & | ^ %= <<= >>= &= ^= |=");
  std::vector<int> expected = {TOK_TILDE,   TOK_PERCENT,    TOK_LEFT_OP,     TOK_RIGHT_OP,    TOK_AMPERSAND,
                               TOK_VERTICAL_BAR, TOK_CARET, TOK_MOD_ASSIGN,  TOK_LEFT_ASSIGN, TOK_RIGHT_ASSIGN,
                               TOK_AND_ASSIGN, TOK_XOR_ASSIGN, TOK_OR_ASSIGN};
  // Must hold before the loop, which indexes both vectors by the expected length.
  ASSERT_EQ(tokens.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(tokens[i].kind, expected[i]) << i;
}

TEST_F(LexerTest, FieldSelectionAfterBlanks) {
  std::vector<Scanned> tokens = scan("v . xyz");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[2].kind, TOK_FIELD_SELECTION);
  EXPECT_EQ(tokens[2].text, "xyz");
}

// After a dot the lexer accepts only a field name, so a parenthesis that is a token elsewhere is
// an error here. The tokens v and the dot were already delivered.
TEST_F(LexerTest, DotBeforeAnythingButALetterIsAnUnknownChar) {
  std::vector<Scanned> tokens = scan("v . ( x");
  EXPECT_EQ(tokens.size(), 2u);
  EXPECT_EQ(log(), "ERROR: 0:1: '(' : Unknown char \n");
}

// The message shows <undefined> in place of the character itself, unlike the parenthesis after a
// dot, which is named.
TEST_F(LexerTest, CharactersThatAreNoTokenEndTheInputWithAnError) {
  for (const char* character : {"$", "@", "`", "\\", "'"}) {
    std::vector<Scanned> tokens = scan(std::string("a ") + character + " b");
    EXPECT_EQ(tokens.size(), 1u) << character;
    EXPECT_EQ(log(), "ERROR: 0:1: '<undefined>' : Unknown char \n") << character;
  }
}

// Reduces a scan to its kinds, so that one comparison covers both the order and the number of
// tokens.
std::vector<int> kinds(const std::vector<Scanned>& tokens) {
  std::vector<int> result;
  for (const Scanned& token : tokens) result.push_back(token.kind);
  return result;
}

// Once a type has been seen, the same name is an identifier: in "S a, S;" the second S is a
// declarator. Inside a parameter list the comma makes a type possible again, and after = the name
// S is a constructor's type. The keyword struct counts as a type, so the name after it is an
// identifier.
TEST_F(LexerTest, StructureNameIsATypeOnlyBeforeATypeIsSeen) {
  EXPECT_EQ(kinds(scan("S a, S;", "S")),
            (std::vector<int>{TOK_TYPE_NAME, TOK_IDENTIFIER, TOK_COMMA, TOK_IDENTIFIER, TOK_SEMICOLON}));
  EXPECT_EQ(kinds(scan("f(S a, S b)", "S")),
            (std::vector<int>{TOK_IDENTIFIER, TOK_LEFT_PAREN, TOK_TYPE_NAME, TOK_IDENTIFIER, TOK_COMMA,
                              TOK_TYPE_NAME, TOK_IDENTIFIER, TOK_RIGHT_PAREN}));
  EXPECT_EQ(kinds(scan("struct S", "S")), (std::vector<int>{TOK_STRUCT, TOK_IDENTIFIER}));
  EXPECT_EQ(kinds(scan("float x = S(1.0);", "S"))[3], TOK_TYPE_NAME);
  std::vector<Scanned> tokens = scan("S", "S");
  ASSERT_EQ(tokens.size(), 1u);
  ASSERT_NE(tokens[0].value.symbol, nullptr);
  // A type name token carries the symbol it was looked up as, which is the Variable that scan()
  // inserted.
  EXPECT_TRUE(tokens[0].value.symbol->isVariable());
}

// The preprocessor's number ends where its rules end it, and that text is
// then read by the literal rules: "0x" without digits is the integer 0 and the
// name x, "1f" a float text "1" that is the integer 1, then the name f.
TEST_F(LexerTest, NumberTextsThatAreNoOneLiteralScanAsSeveralTokens) {
  std::vector<Scanned> tokens = scan("0x y");
  EXPECT_EQ(kinds(tokens), (std::vector<int>{TOK_INTCONSTANT, TOK_IDENTIFIER, TOK_IDENTIFIER}));
  EXPECT_EQ(tokens[1].text, "x");
  // Unlike a bad octal number, this error does not end the input: x and y still follow the
  // integer.
  EXPECT_EQ(log(), "ERROR: 0:1: '' : HEX CONSTANT INVALID \n");
  tokens = scan("1f 2.5h");
  EXPECT_EQ(kinds(tokens), (std::vector<int>{TOK_INTCONSTANT, TOK_IDENTIFIER, TOK_FLOATCONSTANT, TOK_IDENTIFIER}));
  EXPECT_EQ(tokens[0].value.intValue, 1);
  EXPECT_EQ(tokens[2].value.floatValue, 2.5f);
}

// Macro replay hands names over by atom: each use classifies and carries its
// text like a name in the source, and the lexer's view of a name does not
// outlive the parse (the second scan starts a new one).
TEST_F(LexerTest, ReplayedNamesAreTokensLikeSourceNames) {
  // The replayed .xy must give a dot and a field selection, so the state after a dot has to work
  // for replayed names too.
  const char* source = "#define T float\n#define N abc\n#define F .xy\nT N; N F; true N";
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Scanned> tokens = scan(source);
    EXPECT_EQ(kinds(tokens), (std::vector<int>{TOK_FLOAT_TYPE, TOK_IDENTIFIER, TOK_SEMICOLON, TOK_IDENTIFIER,
                                               TOK_DOT, TOK_FIELD_SELECTION, TOK_SEMICOLON, TOK_BOOLCONSTANT,
                                               TOK_IDENTIFIER}));
    ASSERT_EQ(tokens.size(), 9u);
    EXPECT_EQ(tokens[1].text, "abc");
    EXPECT_EQ(tokens[8].text, "abc");
    EXPECT_EQ(tokens[5].text, "xy");
  }
  std::vector<Scanned> tokens = scan("#define R asm\na R b");
  EXPECT_EQ(tokens.size(), 1u);
  EXPECT_EQ(log(), "ERROR: 0:2: 'asm' : Illegal use of reserved word \n");
}

TEST_F(LexerTest, TokensCarryTheirLine) {
  std::vector<Scanned> tokens = scan("a\n\nb /* one\ntwo */ c");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(locationLine(tokens[0].value.line), 1u);
  EXPECT_EQ(locationLine(tokens[1].value.line), 3u);
  EXPECT_EQ(locationLine(tokens[2].value.line), 4u);
}

TEST_F(LexerTest, OnlyCommentsGiveTheEndAtOnce) {
  EXPECT_TRUE(scan("// nothing\n/* at all */  \n").empty());
  // scan() leaves its context in place, so its state can still be read here.
  EXPECT_TRUE(context().reachedEnd);
}

}  // namespace
}  // namespace esslc
