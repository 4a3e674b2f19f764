#include "preprocessor/atom_table.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"
#include "preprocessor/string_input.h"

namespace esslc {

namespace {

constexpr const char* kLineContinuationMessage =
    "The line continuation character (\\) is not part of the OpenGL ES Shading Language";
constexpr int kCommentAbsent = -1000;

constexpr bool IsIdentifierPart(int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// IsIdentifierPart by table, for the loop over a name's characters.
struct NameCharacters {
  bool part[256];
  constexpr NameCharacters() : part() {
    for (int c = 0; c < 256; ++c) part[c] = IsIdentifierPart(c);
  }
};
constexpr NameCharacters kNameCharacters;

bool IsNamePart(char c) { return kNameCharacters.part[static_cast<unsigned char>(c)]; }

// The next character is `second`: the longer token, else the shorter one with
// the character pushed back.
int Either(StringInput* in, int second, int longer, int shorter) {
  int ch = in->getch();
  if (ch == second) return longer;
  in->ungetch(ch);
  return shorter;
}

// A name that ends inside the current string, read where it stands: hashed
// on the way and interned from the source text, never copied. False, with
// nothing read, for a name that reaches the string's end (the next string may
// go on with it) or is too long (its overflow is reported on the slow path).
bool ScanIdentifierInPlace(StringInput* in, PreTokenValue* value, int first) {
  const char* rest = in->current();
  std::size_t room = in->room();
  int32_t hash = AtomHashStep(0, static_cast<char>(first));
  std::size_t length = 0;
  while (length < room && IsNamePart(rest[length])) {
    hash = AtomHashStep(hash, rest[length]);
    ++length;
  }
  if (length == room || rest[length] == '\0' || length + 1 > static_cast<std::size_t>(kMaxTokenText)) return false;
  in->advance(length);
  value->atom = InternHashedText(&atable, std::string_view(rest - 1, length + 1), hash);
  return true;
}

int ScanIdentifier(StringInput* in, PreTokenValue* value, int first) {
  char text[kMaxTokenText + 1];
  int length = 0;
  bool overflowReported = false;
  int32_t hash = 0;
  int ch = first;
  for (; IsIdentifierPart(ch); ch = in->getch()) {
    if (length < kMaxTokenText) {
      text[length++] = static_cast<char>(ch);
      hash = AtomHashStep(hash, static_cast<char>(ch));
    } else if (!overflowReported) {
      ReportError("BUFFER OVERFLOW");
      overflowReported = true;
    }
  }
  in->ungetch(ch);
  value->atom = InternHashedText(&atable, std::string_view(text, static_cast<std::size_t>(length)), hash);
  return TOKEN_IDENT;
}

int ScanString(StringInput* in, PreTokenValue* value) {
  char text[kMaxStringText + 1];
  int length = 0;
  bool overflowReported = false;
  int ch = in->getch();
  for (; ch != '"' && ch != '\n' && ch != kEndOfInput; ch = in->getch()) {
    if (ch == '\\') {
      ReportError(kLineContinuationMessage);
      return kEndOfInput;
    }
    if (length < kMaxStringText) {
      text[length++] = static_cast<char>(ch);
    } else if (!overflowReported) {
      ReportError("BUFFER OVERFLOW");
      overflowReported = true;
    }
  }
  if (ch != '"') {
    ReportError("EOL IN STRING");
    return TOKEN_ERROR;
  }
  text[length] = '\0';
  value->atom = InternString(&atable, text);
  return TOKEN_STRING_CONST;
}

// After "/*": one newline token when the comment held a newline, else
// kCommentAbsent.
int SkipBlockComment(StringInput* in) {
  bool sawNewline = false;
  int previous = 0;
  for (;;) {
    int ch = in->getch();
    if (ch == kEndOfInput) {
      ReportError("EOF IN COMMENT");
      return kEndOfInput;
    }
    if (ch == '\n') sawNewline = true;
    if (previous == '*' && ch == '/') return sawNewline ? '\n' : kCommentAbsent;
    previous = ch;
  }
}

int ScanSlash(StringInput* in) {
  int ch = in->getch();
  if (ch == '/') {
    do {
      ch = in->getch();
    } while (ch != '\n' && ch != kEndOfInput);
    return ch;
  }
  if (ch == '*') return SkipBlockComment(in);
  if (ch == '=') return TOKEN_DIV_ASSIGN;
  in->ungetch(ch);
  return '/';
}

int ScanDot(StringInput* in, PreTokenValue* value) {
  int ch = in->getch();
  if (IsDigit(ch)) {
    in->ungetch(ch);
    return ScanFloat(in, value, '.', 0);
  }
  if (ch == '.') {
    // Two dots end the input; the text after them is never compiled, so the
    // shader must not pass as if it were complete.
    ReportError("unexpected '..': the rest of the shader source is ignored");
    cpp->inputEnded = true;
    return kEndOfInput;
  }
  in->ungetch(ch);
  return '.';
}

int ScanLess(StringInput* in) {
  int ch = in->getch();
  if (ch == '%') return TOKEN_LEFT_BRACE_ALT;
  if (ch == ':') return TOKEN_LEFT_BRACKET_ALT;
  if (ch == '<') return Either(in, '=', TOKEN_LEFT_ASSIGN, TOKEN_LEFT_OP);
  if (ch == '=') return TOKEN_LE_OP;
  in->ungetch(ch);
  return '<';
}

int ScanGreater(StringInput* in) {
  int ch = in->getch();
  if (ch == '>') return Either(in, '=', TOKEN_RIGHT_ASSIGN, TOKEN_RIGHT_OP);
  if (ch == '=') return TOKEN_GE_OP;
  in->ungetch(ch);
  return '>';
}

// Two possible second characters.
int EitherOf(StringInput* in, int second1, int token1, int second2, int token2, int shorter) {
  int ch = in->getch();
  if (ch == second1) return token1;
  if (ch == second2) return token2;
  in->ungetch(ch);
  return shorter;
}

int ScanOperatorOrOther(StringInput* in, PreTokenValue* value, int ch) {
  switch (ch) {
    case '!': return Either(in, '=', TOKEN_NE_OP, '!');
    case '"': return ScanString(in, value);
    case '%': return EitherOf(in, '=', TOKEN_MOD_ASSIGN, '>', TOKEN_RIGHT_BRACE_ALT, '%');
    case '&': return EitherOf(in, '&', TOKEN_AND_OP, '=', TOKEN_AND_ASSIGN, '&');
    case '*': return Either(in, '=', TOKEN_MUL_ASSIGN, '*');
    case '+': return EitherOf(in, '+', TOKEN_INC_OP, '=', TOKEN_ADD_ASSIGN, '+');
    case '-': return EitherOf(in, '-', TOKEN_DEC_OP, '=', TOKEN_SUB_ASSIGN, '-');
    case ':': return Either(in, '>', TOKEN_RIGHT_BRACKET_ALT, ':');
    case '<': return ScanLess(in);
    case '=': return Either(in, '=', TOKEN_EQ_OP, '=');
    case '>': return ScanGreater(in);
    case '^': return EitherOf(in, '^', TOKEN_XOR_OP, '=', TOKEN_XOR_ASSIGN, '^');
    case '|': return EitherOf(in, '|', TOKEN_OR_OP, '=', TOKEN_OR_ASSIGN, '|');
    case '.': return ScanDot(in, value);
    case '/': return ScanSlash(in);
    default: return ch;
  }
}

// `longer` when `second` is `next`, else `shorter`.
int PairOr(char second, char next, int longer, int shorter) { return second == next ? longer : shorter; }

// What an operator's first character makes with the character after it:
// a two-character token, the first character alone, or kRescan where the
// pair starts a comment, a number or a token of three characters.
int OperatorOfPair(char first, char second) {
  switch (first) {
    case '!': return PairOr(second, '=', TOKEN_NE_OP, '!');
    case '%': return PairOr(second, '=', TOKEN_MOD_ASSIGN, PairOr(second, '>', TOKEN_RIGHT_BRACE_ALT, '%'));
    case '&': return PairOr(second, '&', TOKEN_AND_OP, PairOr(second, '=', TOKEN_AND_ASSIGN, '&'));
    case '*': return PairOr(second, '=', TOKEN_MUL_ASSIGN, '*');
    case '+': return PairOr(second, '+', TOKEN_INC_OP, PairOr(second, '=', TOKEN_ADD_ASSIGN, '+'));
    case '-': return PairOr(second, '-', TOKEN_DEC_OP, PairOr(second, '=', TOKEN_SUB_ASSIGN, '-'));
    case ':': return PairOr(second, '>', TOKEN_RIGHT_BRACKET_ALT, ':');
    case '=': return PairOr(second, '=', TOKEN_EQ_OP, '=');
    case '^': return PairOr(second, '^', TOKEN_XOR_OP, PairOr(second, '=', TOKEN_XOR_ASSIGN, '^'));
    case '|': return PairOr(second, '|', TOKEN_OR_OP, PairOr(second, '=', TOKEN_OR_ASSIGN, '|'));
    case '<':
      if (second == '<') return kRescan;
      return PairOr(second, '%', TOKEN_LEFT_BRACE_ALT,
                    PairOr(second, ':', TOKEN_LEFT_BRACKET_ALT, PairOr(second, '=', TOKEN_LE_OP, '<')));
    case '>':
      if (second == '>') return kRescan;
      return PairOr(second, '=', TOKEN_GE_OP, '>');
    case '.':
      return IsDigit(second) || second == '.' ? kRescan : '.';
    case '/':
      if (second == '/' || second == '*') return kRescan;
      return PairOr(second, '=', TOKEN_DIV_ASSIGN, '/');
    default:
      return kRescan;
  }
}

bool IsTwoCharacterToken(int token) { return token > 255; }

// After "//" or "/*" at the scan position: the comment passed over when it
// ends in this string and reads as a newline, else kRescan with nothing
// read. A block comment within a line is left to the slow scan, which goes
// on to the token after it.
int SkipCommentInPlace(StringInput* in) {
  const char* rest = in->current();
  std::size_t room = in->room();
  if (rest[1] == '/') {
    std::size_t end = 2;
    while (end < room && rest[end] != '\n' && rest[end] != '\0') ++end;
    if (end == room || rest[end] == '\0') return kRescan;
    in->advance(end);
    return in->getch();  // the newline, counted
  }
  bool sawNewline = false;
  for (std::size_t at = 2; at < room && rest[at] != '\0'; ++at) {
    if (rest[at] == '\n') sawNewline = true;
    if (rest[at] == '*' && at + 1 < room && rest[at + 1] == '/') {
      if (!sawNewline) return kRescan;
      in->advanceOverLines(at + 2);
      return '\n';
    }
  }
  return kRescan;
}

}  // namespace

int ScanOperatorInPlace(StringInput* in) {
  const char* rest = in->current();
  // A string given without its length ends at its zero byte, which its room
  // does not see: nothing may be read past it.
  if (in->room() < 2 || rest[0] == '\0' || rest[1] == '\0') return kRescan;
  if (rest[0] == '/' && (rest[1] == '/' || rest[1] == '*')) return SkipCommentInPlace(in);
  int token = OperatorOfPair(rest[0], rest[1]);
  if (token != kRescan) in->advance(IsTwoCharacterToken(token) ? 2 : 1);
  return token;
}

int ScanName(StringInput* in, PreTokenValue* value, int first) {
  if (ScanIdentifierInPlace(in, value, first)) return TOKEN_IDENT;
  return ScanIdentifier(in, value, first);
}

int ScanRestOfToken(StringInput* in, PreTokenValue* value) {
  for (bool first = true;; first = false) {
    // The blanks before the token have been counted; a comment starts anew.
    if (!first) value->intValue = 0;
    value->text[0] = '\0';
    int ch = in->getch();
    while (IsBlank(ch)) {
      value->intValue = 1;
      // Indentation comes in runs: the rest of the run in this string at once.
      in->skipRun(IsBlank);
      ch = in->getch();
    }
    if (IsIdentifierStart(ch)) return ScanIdentifier(in, value, ch);
    if (IsDigit(ch)) return ScanNumber(in, value, ch);
    int token = ScanOperatorOrOther(in, value, ch);
    if (token != kCommentAbsent) return token;
  }
}

}  // namespace esslc
