#include "frontend/lexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "frontend/literal_conversion.h"
#include "frontend/parse_context.h"
#include "glsl_parser.h"
#include "preprocessor/hand_over.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_tokens.h"

namespace esslc {

namespace {

struct WordEntry {
  int token;         // 0 for a reserved word
  bool setsTypeSeen;
};

// The keywords and reserved words, all of them lower-case letters first, by
// first letter and length: a word is compared with its few candidates only,
// and most names with none.
class WordTable {
 public:
  WordTable() {
#define ESSLC_KEYWORD(text, token, sets) add(text, WordEntry{TOK_##token, sets});
#include "frontend/keywords.def"
#undef ESSLC_KEYWORD
#define ESSLC_RESERVED_WORD(text) add(text, WordEntry{0, false});
#include "frontend/reserved_words.def"
#undef ESSLC_RESERVED_WORD
  }

  // Null for a name.
  const WordEntry* find(std::string_view text) const {
    for (const Candidate& candidate : candidatesOf(text)) {
      if (candidate.text == text) return &candidate.entry;
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t kLongest = 31;
  struct Candidate {
    std::string_view text;
    WordEntry entry;
  };
  using Candidates = std::vector<Candidate>;

  // Words of another shape, which the tables do not hold today, share one
  // list that every such text is compared with.
  static bool hasOwnList(std::string_view text) {
    return !text.empty() && text.size() <= kLongest && text[0] >= 'a' && text[0] <= 'z';
  }

  const Candidates& candidatesOf(std::string_view text) const {
    return hasOwnList(text) ? lists_[static_cast<std::size_t>(text[0] - 'a')][text.size()] : others_;
  }

  void add(std::string_view text, WordEntry entry) {
    Candidates& list = hasOwnList(text) ? lists_[static_cast<std::size_t>(text[0] - 'a')][text.size()] : others_;
    list.push_back(Candidate{text, entry});
  }

  std::array<std::array<Candidates, kLongest + 1>, 26> lists_;
  Candidates others_;
};

const WordTable& wordTable() {
  static const WordTable table;
  return table;
}

struct Punctuation {
  const char* text;
  std::size_t length;
  int token;
};

constexpr Punctuation kPunctuation[] = {
#define ESSLC_PUNCTUATION(text, token) {text, sizeof(text) - 1, TOK_##token},
#include "frontend/punctuation.def"
#undef ESSLC_PUNCTUATION
};

// The entries of kPunctuation by their first character, each list in table
// order, so that a token is matched against its few candidates only.
using PunctuationByFirst = std::array<std::vector<const Punctuation*>, 256>;

const PunctuationByFirst& punctuationByFirst() {
  static const PunctuationByFirst table = [] {
    PunctuationByFirst lists;
    for (const Punctuation& punctuation : kPunctuation)
      lists[static_cast<unsigned char>(punctuation.text[0])].push_back(&punctuation);
    return lists;
  }();
  return table;
}

// The first entry of kPunctuation that matches at text, or null.
const Punctuation* matchPunctuation(const char* text, std::size_t room) {
  if (room == 0) return nullptr;
  for (const Punctuation* candidate : punctuationByFirst()[static_cast<unsigned char>(text[0])]) {
    if (candidate->length > room) continue;
    if (std::memcmp(text, candidate->text, candidate->length) == 0) return candidate;
  }
  return nullptr;
}

// For every preprocessor token code without a text of its own, the token its
// text scans as when that is exactly one punctuation token, else -1.
using PunctuationByCode = std::array<int, kLastTokenCode + 1>;

const PunctuationByCode& punctuationByCode() {
  static const PunctuationByCode table = [] {
    PunctuationByCode tokens;
    tokens.fill(-1);
    for (int code = 0; code <= kLastTokenCode; ++code) {
      const char* text = FixedTokenText(code);
      if (!text) continue;
      // Matched as the scan would see it, with the blank after the delivery.
      std::string delivered = std::string(text) + ' ';
      const Punctuation* punctuation = matchPunctuation(delivered.data(), delivered.size());
      if (punctuation && punctuation->length == delivered.size() - 1) tokens[code] = punctuation->token;
    }
    return tokens;
  }();
  return table;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordCharacter(char c) { return isLetter(c) || isDigit(c); }
// Blanks other than the newline, which counts a line.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The preprocessor spells a character that is no token of the language (a
// dollar sign, an at sign, a backtick, a backslash, a quote mark, a control
// character) with this placeholder text. Scanned as ordinary text it would
// become the three tokens "<", "undefined" and ">", which can even form a
// valid expression, so the lexer treats the whole delivery as one unknown
// character instead.
constexpr std::string_view kUnknownCharacterText = "<undefined>";

// Decimal integers of up to this many digits fit an int32_t whatever they are.
constexpr std::size_t kShortDecimalDigits = 9;

// Names are interned after the fixed token codes, so their atoms start here.
constexpr int kFirstNameAtom = kLastTokenCode + 1;

// WebGL bounds the length of every name; ES itself only the token buffers.

}  // namespace

Lexer::Lexer(ParseContext& context) : context_(context), punctuationByCode_(punctuationByCode().data()) {
  buffer_[0] = '\0';
  words_.swap(keptWords());
}

Lexer::~Lexer() {
  // A table grown by a parse of very many names is not kept.
  constexpr std::size_t kMaxKeptWords = 16 * 1024;
  if (words_.capacity() > kMaxKeptWords) return;
  words_.clear();
  keptWords().swap(words_);
}

std::vector<Lexer::AtomWord>& Lexer::keptWords() {
  thread_local std::vector<AtomWord> words;
  return words;
}

void Lexer::beginInput() {
  position_ = 0;
  end_ = 0;
  condition_ = StartCondition::Normal;
  savedCondition_ = StartCondition::Normal;
  context_.currentLocation = makeLocation(0, 1);
  noteText("", 0);
  words_.clear();
  context_.reachedEnd = false;
}

SourceLocation Lexer::location() const { return context_.currentLocation; }

void Lexer::countLine() {
  SourceLocation& location = context_.currentLocation;
  location = makeLocation(locationString(location), locationLine(location) + 1);
}

void Lexer::noteText(std::size_t start, std::size_t length) {
  scannedText_.assign(buffer_ + start, length);
  noteText(scannedText_.c_str(), length);
}

bool Lexer::load(const PreprocessedToken& handed) {
  if (handed.length <= 0 || handed.length >= kRefillRoom) return false;
  std::memcpy(buffer_, handed.text, static_cast<std::size_t>(handed.length));
  // One blank after every delivery keeps two deliveries from ever merging
  // into one token.
  buffer_[handed.length] = ' ';
  position_ = 0;
  end_ = static_cast<std::size_t>(handed.length) + 1;
  return true;
}

int Lexer::nextToken(TokenValue& value) {
  value = TokenValue{};
  for (;;) {
    if (atEnd()) {
      PreprocessedToken handed;
      if (!NextHandedOverToken(&handed)) {
        context_.reachedEnd = true;
        value.line = location();
        return 0;
      }
      value.line = location();
      int token = takeHandedOver(handed, value);
      if (token != kNoToken) return token;
      if (!load(handed)) {
        context_.reachedEnd = true;
        value.line = location();
        return 0;
      }
      std::string_view delivered(buffer_, end_ - 1);
      if (delivered == kUnknownCharacterText) {
        value.line = location();
        return unknownCharacter(delivered.size());
      }
    }
    value.line = location();
    int token = kNoToken;
    switch (condition_) {
      case StartCondition::Normal:
        token = scanNormal(value);
        break;
      case StartCondition::InComment:
        token = scanInComment();
        break;
      case StartCondition::AfterDot:
        token = scanAfterDot(value);
        break;
    }
    if (token != kNoToken) return token;
  }
}

// The functions of the hand-over that every token passes are inline, so
// that nextToken takes a handed-over token without further calls.
inline int Lexer::takeHandedOver(const PreprocessedToken& handed, TokenValue& value) {
  bool name = handed.code == TOKEN_IDENT && handed.atom >= kFirstNameAtom;
  if (condition_ == StartCondition::AfterDot) return name ? handedFieldSelection(handed, value) : kNoToken;
  if (condition_ != StartCondition::Normal) return kNoToken;
  switch (handed.code) {
    case TOKEN_IDENT:
      return name ? handedWord(handed, value) : kNoToken;
    case TOKEN_INT_CONST:
    case TOKEN_FLOAT_CONST:
      return handedNumber(handed, value);
    default:
      break;
  }
  if (handed.code < 0 || handed.code > kLastTokenCode) return kNoToken;
  int token = punctuationByCode_[handed.code];
  if (token < 0) return kNoToken;
  noteText(handed.text, static_cast<std::size_t>(handed.length));
  notePunctuation(token);
  return token;
}

void Lexer::classifyWord(std::string_view text, WordClass& word) {
  if (text == "true" || text == "false") {
    word.kind = text == "true" ? WordClass::True : WordClass::False;
    return;
  }
  const WordEntry* found = wordTable().find(text);
  if (!found) {
    word.kind = WordClass::Name;
  } else if (found->token == 0) {
    word.kind = WordClass::Reserved;
  } else {
    word.kind = WordClass::Keyword;
    word.token = found->token;
    word.setsTypeSeen = found->setsTypeSeen;
  }
}

inline Lexer::AtomWord& Lexer::wordOf(const PreprocessedToken& handed) {
  std::size_t index = static_cast<std::size_t>(handed.atom - kFirstNameAtom);
  if (index >= words_.size()) {
    // Room for the names to come as well: they arrive one at a time, and
    // growing by one entry for each would often move every entry again.
    std::size_t needed = std::max(index + 1, static_cast<std::size_t>(AtomCount() - kFirstNameAtom));
    words_.resize(needed + needed / 2 + 16);
  }
  AtomWord& word = words_[index];
  if (word.kind == AtomWord::Unclassified) {
    classifyWord(std::string_view(handed.text, static_cast<std::size_t>(handed.length)), word);
  }
  return word;
}

// One text per name and parse, which the grammar only reads; the symbol
// table's key views it, since the atom table's texts move as it grows.
PoolString* Lexer::textOf(AtomWord& word, const PreprocessedToken& handed) {
  if (!word.text) {
    word.text = new (newFromCurrentPool(sizeof(PoolString)))
        PoolString(handed.text, static_cast<std::size_t>(handed.length));
    word.key = new (newFromCurrentPool(sizeof(HashedKey))) HashedKey(std::string_view(*word.text));
  }
  return word.text;
}

inline int Lexer::wordToken(const WordClass& word, TokenValue& value) {
  switch (word.kind) {
    case WordClass::True:
    case WordClass::False:
      value.boolValue = word.kind == WordClass::True;
      return TOK_BOOLCONSTANT;
    case WordClass::Reserved:
      return errorEndingInput("Illegal use of reserved word");
    case WordClass::Keyword:
      if (word.setsTypeSeen) context_.typeSeen = true;
      return word.token;
    default:
      return kNoToken;
  }
}

inline int Lexer::nameToken(TokenValue& value) {
  // A structure's name is a type only where no type has been seen yet in this
  // declaration: in "S a, S;" the second S is a new variable's name.
  if (!context_.typeSeen && value.symbol && value.symbol->isVariable() &&
      static_cast<Variable*>(value.symbol)->declaresType()) {
    context_.typeSeen = true;
    return TOK_TYPE_NAME;
  }
  return TOK_IDENTIFIER;
}

inline int Lexer::handedWord(const PreprocessedToken& handed, TokenValue& value) {
  noteText(handed.text, static_cast<std::size_t>(handed.length));
  AtomWord& word = wordOf(handed);
  int token = wordToken(word, value);
  if (token != kNoToken) return token;
  checkNameLength();
  value.text = textOf(word, handed);
  value.symbol = context_.symbolTable.find(*word.key);
  return nameToken(value);
}

int Lexer::handedFieldSelection(const PreprocessedToken& handed, TokenValue& value) {
  noteText(handed.text, static_cast<std::size_t>(handed.length));
  condition_ = StartCondition::Normal;
  checkNameLength();
  value.text = textOf(wordOf(handed), handed);
  return TOK_FIELD_SELECTION;
}

// A number whose whole text is one literal; a text such as "0x" (no digits)
// scans as several tokens and is left to the text scan.
int Lexer::handedNumber(const PreprocessedToken& handed, TokenValue& value) {
  std::size_t length = static_cast<std::size_t>(handed.length);
  // Most literals are short decimal integers ("0", or no leading zero) and
  // floats of digits, a point and digits: what they are is clear without the
  // full match.
  const char* text = handed.text;
  std::size_t digits = 0;
  while (digits < length && isDigit(text[digits])) ++digits;
  if (digits == length && length <= kShortDecimalDigits && (text[0] != '0' || length == 1)) {
    noteText(text, length);
    int32_t integer = 0;
    for (std::size_t i = 0; i < length; ++i) integer = integer * 10 + (text[i] - '0');
    value.intValue = integer;
    return TOK_INTCONSTANT;
  }
  if (handed.code == TOKEN_FLOAT_CONST && digits > 0 && digits < length && text[digits] == '.') {
    std::size_t end = digits + 1;
    while (end < length && isDigit(text[end])) ++end;
    if (end == length) {
      noteText(text, length);
      value.floatValue = handed.floatValue;
      return TOK_FLOATCONSTANT;
    }
  }
  NumberMatch match = matchNumber(handed.text, length);
  if (match.length != length) return kNoToken;
  noteText(handed.text, length);
  // The preprocessor has converted a float's text the same way.
  const float* converted = handed.code == TOKEN_FLOAT_CONST ? &handed.floatValue : nullptr;
  return numberToken(match.kind, handed.text, length, converted, value);
}

int Lexer::numberToken(NumberKind kind, const char* text, std::size_t length, const float* converted,
                       TokenValue& value) {
  switch (kind) {
    case NumberKind::Integer:
      value.intValue = integerLiteralValue(std::string_view(text, length));
      return TOK_INTCONSTANT;
    case NumberKind::Float:
      value.floatValue = converted ? *converted : narrowToFloat(TextAsDouble(text));
      return TOK_FLOATCONSTANT;
    case NumberKind::InvalidOctal:
      return errorEndingInput("Invalid Octal number.");
  }
  return 0;
}

int Lexer::scanInComment() {
  while (!atEnd()) {
    char c = buffer_[position_];
    if (c == '*' && position_ + 1 < end_ && buffer_[position_ + 1] == '/') {
      position_ += 2;
      condition_ = savedCondition_;
      return kNoToken;
    }
    if (c == '\n') countLine();
    ++position_;
  }
  return kNoToken;
}

int Lexer::scanNormal(TokenValue& value) {
  char c = buffer_[position_];
  if (isBlank(c)) {
    ++position_;
    return kNoToken;
  }
  if (c == '\n') {
    countLine();
    ++position_;
    return kNoToken;
  }
  if (c == '/' && position_ + 1 < end_ && buffer_[position_ + 1] == '/') {
    while (!atEnd() && buffer_[position_] != '\n') ++position_;
    return kNoToken;
  }
  if (c == '/' && position_ + 1 < end_ && buffer_[position_ + 1] == '*') {
    position_ += 2;
    savedCondition_ = condition_;
    condition_ = StartCondition::InComment;
    return kNoToken;
  }
  if (isLetter(c)) return scanWord(value);
  if (isDigit(c) || (c == '.' && position_ + 1 < end_ && isDigit(buffer_[position_ + 1]))) return scanNumber(value);
  return scanPunctuation(value);
}

int Lexer::scanAfterDot(TokenValue& value) {
  char c = buffer_[position_];
  if (isBlank(c)) {
    ++position_;
    return kNoToken;
  }
  if (!isLetter(c)) return unknownCharacter(1);
  std::size_t start = position_;
  while (!atEnd() && isWordCharacter(buffer_[position_])) ++position_;
  noteText(start, position_ - start);
  condition_ = StartCondition::Normal;
  checkNameLength();
  value.text = newPoolString(scannedText_);
  return TOK_FIELD_SELECTION;
}

int Lexer::scanWord(TokenValue& value) {
  std::size_t start = position_;
  while (!atEnd() && isWordCharacter(buffer_[position_])) ++position_;
  noteText(start, position_ - start);
  WordClass word{};
  classifyWord(scannedText_, word);
  int token = wordToken(word, value);
  if (token != kNoToken) return token;
  checkNameLength();
  value.text = newPoolString(scannedText_);
  value.symbol = context_.symbolTable.find(scannedText_);
  return nameToken(value);
}

int Lexer::scanNumber(TokenValue& value) {
  const char* text = buffer_ + position_;
  std::size_t room = end_ - position_;
  NumberMatch match = matchNumber(text, room);
  noteText(position_, match.length);
  position_ += match.length;
  return numberToken(match.kind, scannedText_.c_str(), scannedText_.size(), nullptr, value);
}

int Lexer::scanPunctuation(TokenValue&) {
  const Punctuation* punctuation = matchPunctuation(buffer_ + position_, end_ - position_);
  if (!punctuation) return unknownCharacter(1);
  noteText(position_, punctuation->length);
  position_ += punctuation->length;
  notePunctuation(punctuation->token);
  return punctuation->token;
}

// What a punctuation token tells about the declaration being read.
inline void Lexer::notePunctuation(int token) {
  switch (token) {
    case TOK_SEMICOLON:
    case TOK_LEFT_BRACE:
    case TOK_EQUAL:
      context_.typeSeen = false;
      break;
    case TOK_LEFT_PAREN:
      context_.typeSeen = false;
      context_.inParentheses = true;
      break;
    case TOK_RIGHT_PAREN:
      context_.inParentheses = false;
      break;
    case TOK_COMMA:
      if (context_.inParentheses) context_.typeSeen = false;
      break;
    case TOK_DOT:
      condition_ = StartCondition::AfterDot;
      break;
    default:
      break;
  }
}

// A character no rule takes ends the input. It is an error, not a warning:
// the text after it would otherwise be dropped while the compile succeeds.
int Lexer::unknownCharacter(std::size_t length) {
  noteText(position_, length);
  position_ += length;
  return errorEndingInput("Unknown char");
}

// A name too long for WebGL is reported and still scanned as a name, so the
// parse goes on.
void Lexer::checkNameLength() {
  if (context_.spec != SPEC_WEBGL || lastLength_ <= kMaxWebGlNameLength) return;
  context_.error(location(), "name is longer than 256 characters", lastText_, "");
  context_.recover();
}

int Lexer::errorEndingInput(const char* reason) {
  context_.error(location(), reason, lastText_, "");
  context_.recover();
  return 0;
}

int nextToken(TokenValue* value, Lexer* scanner) { return scanner->nextToken(*value); }

}  // namespace esslc
