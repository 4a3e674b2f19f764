// The lexer: turns the text that the preprocessor hands over, one preprocessed
// token per delivery, into the tokens of the grammar. It recognises keywords,
// rejects reserved words, converts literals, and decides for each identifier
// whether it names a structure type at that position (a type name token) or
// not. It also owns the current source location, which the preprocessor moves
// through the parse context's services.
//
// It leaves directives, macros and comments to the preprocessor, and the
// meaning of tokens to the grammar.
//
// A newcomer will ask why an identifier's kind depends on the flags typeSeen
// and inParentheses instead of on the symbol table alone: in "S a, S;" the
// second S declares a variable named S, while in "f(S a, S b)" both are types.
// The grammar cannot tell those apart with one token of lookahead, so the
// lexer remembers whether a type has just been seen in the current
// declaration and only then lets a structure name be an ordinary identifier.
//
// The lexer is written by hand. The preprocessor hands over one token at a
// time with its kind, atom and value, so names, numbers and operators are
// taken as they come: a name is classified once per atom and its text made
// once per atom. Only a text that would not scan as exactly that one token
// (a string literal, a character outside the language, "0x" without digits)
// is copied and scanned as text, with a blank after it, so no token spans two
// deliveries and a simple longest-match scan over the delivery is enough.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/literal_conversion.h"
#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "types/symbol_table.h"

namespace esslc {

class ParseContext;
class Symbol;
struct PreprocessedToken;

// What a token carries to the parser.
struct TokenValue {
  SourceLocation line;
  // Identifiers, type names and field selections: one text per name and
  // parse, shared by all its tokens, so it is only read.
  PoolString* text;
  Symbol* symbol;  // the symbol-table hit for identifiers and type names
  // A literal is one of the three kinds, so its value takes one slot: the
  // parser copies a token's value at every step, so it is kept small.
  union {
    int32_t intValue;
    float floatValue;
    bool boolValue;
  };
};

class Lexer {
 public:
  // Room offered to the preprocessor per delivery.
  static constexpr int kRefillRoom = 8192;

  explicit Lexer(ParseContext& context);
  ~Lexer();
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // Back to the initial state: no pending text, location string 0 line 1,
  // reachedEnd cleared.
  void beginInput();

  // The next token's kind (0 at the end of the input) with its value; the
  // line is always set, the payload and symbol as the token needs them.
  int nextToken(TokenValue& value);

  // The current source location lives in the parse context, where the
  // preprocessor's services move it.
  SourceLocation location() const;

  // The text of the last token scanned (for "syntax error" reports); it
  // stays valid until the next token is asked for.
  const char* lastTokenText() const { return lastText_; }

 private:
  enum class StartCondition { Normal, InComment, AfterDot };

  // What a word's text makes it.
  struct WordClass {
    enum Kind : uint8_t { Unclassified, Name, True, False, Keyword, Reserved };
    Kind kind;
    bool setsTypeSeen;
    int token;  // keywords
  };
  // What a name's atom stands for, found on its first use in the parse.
  struct AtomWord : WordClass {
    PoolString* text;  // names and field selections, made on first use
    const HashedKey* key;  // with text: the text and its hash, for the symbol table
  };

  bool atEnd() const { return position_ >= end_; }
  void countLine();

  // A handed-over token taken as it is, or kNoToken when its text has to be
  // scanned.
  int takeHandedOver(const PreprocessedToken& handed, TokenValue& value);
  int handedWord(const PreprocessedToken& handed, TokenValue& value);
  int handedFieldSelection(const PreprocessedToken& handed, TokenValue& value);
  int handedNumber(const PreprocessedToken& handed, TokenValue& value);
  AtomWord& wordOf(const PreprocessedToken& handed);
  // The memory of the word table between parses: the thread's next lexer
  // takes it instead of allocating and growing its own.
  static std::vector<AtomWord>& keptWords();
  PoolString* textOf(AtomWord& word, const PreprocessedToken& handed);
  // Every text that is no keyword, reserved word or boolean is a name.
  static void classifyWord(std::string_view text, WordClass& word);
  // The token of a word that is no name, kNoToken for a name.
  int wordToken(const WordClass& word, TokenValue& value);
  // A name's token, once value has its text and symbol.
  int nameToken(TokenValue& value);
  // A whole number literal: its kind, its zero-terminated text, and for a
  // float the value when it has been converted already.
  int numberToken(NumberKind kind, const char* text, std::size_t length, const float* converted,
                  TokenValue& value);
  // Copies a text that is scanned as text into the buffer; false when it
  // does not fit.
  bool load(const PreprocessedToken& handed);

  // Each returns a token kind, 0 for the end of the input, or kNoToken when
  // the text it consumed yields no token (blanks, comments).
  int scanNormal(TokenValue& value);
  int scanInComment();
  int scanAfterDot(TokenValue& value);
  int scanWord(TokenValue& value);
  int scanNumber(TokenValue& value);
  int scanPunctuation(TokenValue& value);
  void notePunctuation(int token);
  int unknownCharacter(std::size_t length);
  int errorEndingInput(const char* reason);
  void checkNameLength();

  // The last token's text: scanned from the buffer, or handed over.
  void noteText(std::size_t start, std::size_t length);
  void noteText(const char* text, std::size_t length) {
    lastText_ = text;
    lastLength_ = length;
  }

  static constexpr int kNoToken = -1;

  ParseContext& context_;
  char buffer_[kRefillRoom + 1];
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  StartCondition condition_ = StartCondition::Normal;
  // Start conditions saved on entering a block comment. Comments do not nest,
  // so one saved condition is all the stack ever holds.
  StartCondition savedCondition_ = StartCondition::Normal;
  // Zero-terminated: a handed-over text, or scannedText_.
  const char* lastText_ = "";
  std::size_t lastLength_ = 0;
  std::string scannedText_;
  std::vector<AtomWord> words_;  // by atom, from the first name's atom on
  // By preprocessor token code: the punctuation token its text is, or -1.
  const int* punctuationByCode_;
};

// The parser's hook: the next token from the running lexer.
int nextToken(TokenValue* value, Lexer* scanner);

}  // namespace esslc
