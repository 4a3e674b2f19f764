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
// The lexer is written by hand: every delivery holds exactly one token (and
// the blank the lexer appends), so no token spans two deliveries and a simple
// longest-match scan over the delivery is enough.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"

namespace esslc {

class ParseContext;
class Symbol;

// What a token carries to the parser.
struct TokenValue {
  SourceLocation line;
  PoolString* text;  // identifiers, type names and field selections
  int32_t intValue;
  float floatValue;
  bool boolValue;
  Symbol* symbol;  // the symbol-table hit for identifiers and type names
};

class Lexer {
 public:
  // Room offered to the preprocessor per delivery.
  static constexpr int kRefillRoom = 8192;

  explicit Lexer(ParseContext& context);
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

  // The text of the last token scanned (for "syntax error" reports).
  const std::string& lastTokenText() const { return lastText_; }

 private:
  enum class StartCondition { Normal, InComment, AfterDot };

  bool refill();
  bool atEnd() const { return position_ >= end_; }
  void countLine();

  // Each returns a token kind, 0 for the end of the input, or kNoToken when
  // the text it consumed yields no token (blanks, comments).
  int scanNormal(TokenValue& value);
  int scanInComment();
  int scanAfterDot(TokenValue& value);
  int scanWord(TokenValue& value);
  int scanNumber(TokenValue& value);
  int scanPunctuation(TokenValue& value);
  int unknownCharacter(std::size_t length);
  int errorEndingInput(const char* reason);
  void checkNameLength();

  void noteText(std::size_t start, std::size_t length);

  static constexpr int kNoToken = -1;

  ParseContext& context_;
  char buffer_[kRefillRoom + 1];
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  StartCondition condition_ = StartCondition::Normal;
  // Start conditions saved on entering a block comment. Comments do not nest,
  // so one saved condition is all the stack ever holds.
  StartCondition savedCondition_ = StartCondition::Normal;
  std::string lastText_;
};

// The parser's hook: the next token from the running lexer.
int nextToken(TokenValue* value, Lexer* scanner);

}  // namespace esslc
