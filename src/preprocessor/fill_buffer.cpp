#include <cstring>

#include "preprocessor/atom_table.h"
#include "preprocessor/directives.h"
#include "preprocessor/macro_expansion.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"

namespace esslc {

namespace {

int FinishInput() {
  if (cpp->ifDepth > 0 && !cpp->aborted) ReportError("#endif missing!! Compilation stopped");
  cpp->finished = true;
  return 0;
}

int EndWithError(const char* text) {
  ReportError(text);
  cpp->finished = true;
  return 0;
}

const char* HandedOverText(int token, const PreTokenValue* value) {
  if (token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST) return value->text;
  if (token == TOKEN_IDENT) return AtomText(&atable, value->atom);
  return AtomText(&atable, token);
}

}  // namespace

int fillBuffer(char* buffer, int maxLength) {
  if (!cpp || cpp->finished) return 0;
  PreTokenValue value;
  for (;;) {
    int token = ScanNext(&value);
    if (token == kEndOfInput) return FinishInput();
    if (token < 0) return EndWithError("preprocessor encountered non-ASCII character in shader source");
    if (token == '#') {
      if (cpp->previousToken != '\n' && cpp->previousToken != 0) {
        return EndWithError("preprocessor command must not be preceded by any other statement in that line");
      }
      if (ReadDirective(&value) == kEndOfInput) return FinishInput();
      continue;
    }
    cpp->previousToken = token;
    if (token == TOKEN_IDENT && ExpandMacro(value.atom, &value)) {
      cpp->pastFirstStatement = 1;
      continue;
    }
    if (token == '\n') continue;
    cpp->pastFirstStatement = 1;
    const char* text = HandedOverText(token, &value);
    int length = static_cast<int>(std::strlen(text));
    // Token texts stay far below the room the lexer offers; one that does
    // not fit ends the input instead of being cut.
    if (length >= maxLength) {
      cpp->finished = true;
      return 0;
    }
    if (length == 0) continue;
    std::memcpy(buffer, text, length);
    return length;
  }
}

}  // namespace esslc
