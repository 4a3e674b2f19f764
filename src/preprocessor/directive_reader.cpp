#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "preprocessor/atom_table.h"
#include "preprocessor/directives.h"
#include "preprocessor/macro_definition.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"

namespace esslc {

namespace {

constexpr int kSupportedVersion = 100;
constexpr int kInitialPragmaRoom = 10;

// The text a directive collects for a token: numbers by their text,
// identifiers by their name, other tokens by their spelling.
std::string TokenText(int token, const PreTokenValue* value) {
  if (token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST) return value->text;
  if (token == TOKEN_IDENT) return AtomText(&atable, value->atom);
  return AtomText(&atable, token);
}

// A pragma passes other tokens on as the single character of their code.
std::string PragmaText(int token, const PreTokenValue* value) {
  if (token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST || token == TOKEN_IDENT) return TokenText(token, value);
  if (token >= 0 && token < 256) return std::string(1, static_cast<char>(token));
  return AtomText(&atable, token);
}

// Leading decimal digits, saturating instead of overflowing.
int DecimalTextValue(const char* text) {
  // 64 bits hold every step: value is at most INT32_MAX before it is multiplied by ten.
  // "2147483648" reaches 214748364, then passes the limit and returns INT32_MAX. "100.5" stops at
  // the point and gives 100; a text with no leading digit gives 0.
  int64_t value = 0;
  for (const char* p = text; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int>(value);
}

int LineDirective(PreTokenValue* value) {
  int token = ScanNext(value);
  if (token != TOKEN_INT_CONST) {
    ReportErrorAtToken(token, "#line");
    return token;
  }
  // Set before the directive's newline is read, which then counts the line.
  if (cpp->services) cpp->services->setLineNumber(value->intValue);
  token = ScanNext(value);
  if (token == TOKEN_INT_CONST) {
    if (cpp->services) cpp->services->setStringNumber(value->intValue);
    token = ScanNext(value);
  }
  if (token != '\n') ReportErrorAtToken(token, "#line");
  return token;
}

// Gathers the line's token texts in the services' pending message and reports them as one error at
// the newline.
int ErrorDirective(PreTokenValue* value) {
  PreprocessorServices* services = cpp->services;
  int token = ScanNext(value);
  for (; token != '\n'; token = ScanNext(value)) {
    if (token == kEndOfInput) {
      ReportError("unexpected end of input in #error preprocessor directive - expected a newline");
      // Dropped here too, so that a later #error does not start with this one's text.
      if (services) services->clearPendingMessage();
      return 0;
    }
    if (services) services->appendPendingMessage(TokenText(token, value).c_str());
  }
  if (services) {
    // The loop ended by reading the newline, so the directive now lies on the previous line.
    ReportErrorOnPreviousLine(services->pendingMessageText());
    services->clearPendingMessage();
  }
  return token;
}

int PragmaDirective(PreTokenValue* value) {
  int token = ScanNext(value);
  if (token == '\n') {
    ReportErrorOnPreviousLine("#pragma");
    return token;
  }
  std::vector<std::string> texts;
  texts.reserve(kInitialPragmaRoom);
  for (; token != '\n'; token = ScanNext(value)) {
    if (token == kEndOfInput) {
      ReportError("#pragma directive must end with a newline");
      return kEndOfInput;
    }
    texts.push_back(PragmaText(token, value));
  }
  // Pointers are taken only once texts is complete: a push_back that reallocates would move the
  // strings and leave earlier pointers dangling. They stay valid only while this call runs.
  std::vector<const char*> pointers;
  pointers.reserve(texts.size());
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  // The handler's messages belong to the pragma's own line.
  if (cpp->services) {
    // The newline has already been counted, so step back for the handler and forward again
    // afterwards; the two calls must stay paired.
    cpp->services->previousLine();
    cpp->services->handlePragma(pointers.data(), static_cast<int>(pointers.size()));
    cpp->services->nextLine();
  }
  return token;
}

// Neither a wrong number nor a misplaced directive stops the reading; each draws its report and
// the line is read on.
int VersionDirective(PreTokenValue* value) {
  if (cpp->pastFirstStatement) ReportError("#version must occur before any other statement in the program");
  int token = ScanNext(value);
  if (token == '\n') {
    ReportErrorOnPreviousLine("#version");
    return token;
  }
  if (token != TOKEN_INT_CONST) ReportError("#version");
  bool isNumber = token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST;
  // Anything but a number counts as version 0, so "#version foo" draws the unsupported version
  // error as well as the syntax error.
  int version = isNumber ? DecimalTextValue(value->text) : 0;
  if (version != kSupportedVersion) ReportError("Version number not supported by ESSL");
  token = ScanNext(value);
  if (token != '\n') ReportErrorAtToken(token, "#version");
  return token;
}

// Expects a name, a colon and a behavior, as in "#extension name : enable". The services hear of
// it only after all three are read, but before the newline is checked, so trailing tokens draw an
// error without holding the extension back.
int ExtensionDirective(PreTokenValue* value) {
  int token = ScanNext(value);
  if (token == '\n') {
    ReportErrorOnPreviousLine("extension name not specified");
    return token;
  }
  if (token != TOKEN_IDENT) ReportError("#extension");
  // Copied, because the scans for the colon and the behavior reuse value. The copy is cut to
  // kMaxTokenText characters.
  std::string name = TokenText(token, value).substr(0, kMaxTokenText);
  token = ScanNext(value);
  if (token != ':') {
    ReportErrorAtToken(token, "':' missing after extension name");
    return token;
  }
  token = ScanNext(value);
  if (token != TOKEN_IDENT) {
    ReportErrorAtToken(token, "behavior for extension not specified");
    return token;
  }
  if (cpp->services) cpp->services->handleExtension(name.c_str(), AtomText(&atable, value->atom));
  token = ScanNext(value);
  if (token != '\n') ReportErrorAtToken(token, "#extension");
  return token;
}

int InvalidDirective(int name, PreTokenValue* value) {
  ReportComposedError("Invalid Directive", GetAtomString(&atable, name));
  return SkipRestOfLine(ScanNext(value), value);
}

// The name is passed by value, so it survives the handlers' scans. Keyword atoms are looked up in
// cpp->atoms at run time, hence the chain of comparisons instead of a switch.
int DispatchDirective(int name, PreTokenValue* value) {
  const KeywordAtoms& atoms = cpp->atoms;
  if (name == atoms.define) return DefineDirective(value);
  if (name == atoms.undef) return UndefDirective(value);
  if (name == atoms.ifAtom) return IfDirective(value);
  if (name == atoms.ifdef) return IfdefDirective(value, true);
  if (name == atoms.ifndef) return IfdefDirective(value, false);
  if (name == atoms.elseAtom) return ElseDirective(value);
  if (name == atoms.elif) return ElifDirective(value);
  if (name == atoms.endif) return EndifDirective(value);
  if (name == atoms.line) return LineDirective(value);
  if (name == atoms.pragma) return PragmaDirective(value);
  if (name == atoms.error) return ErrorDirective(value);
  if (name == atoms.version) return VersionDirective(value);
  if (name == atoms.extension) return ExtensionDirective(value);
  return InvalidDirective(name, value);
}

}  // namespace

int ReadDirective(PreTokenValue* value) {
  int token = ScanNext(value);
  int end;
  if (token == TOKEN_IDENT) {
    end = DispatchDirective(value->atom, value);
  } else {
    // A "#" alone on its line arrives here with the newline as token and is accepted without a
    // report.
    end = SkipRestOfLine(token, value);
  }
  // Tokens a directive left on its line are dropped silently.
  if (end != 0 && end != kEndOfInput && end != '\n') end = SkipRestOfLine(ScanNext(value), value);
  // Set only after the dispatch, so a #version on the first line does not count itself as an
  // earlier statement. Any directive read before it does count.
  cpp->pastFirstStatement = 1;
  return end;
}

}  // namespace esslc
