/*
 * Turns scanned tokens into the stream the lexer receives. HandOverFrom loops until it has a token
 * to give: directives go to ReadDirective, macro names to ExpandMacro, whose replacement the
 * following scans deliver, and newlines are dropped. The end of the input or a fatal error sets
 * cpp->finished, after which NextPreprocessedToken keeps answering false. fillBuffer offers the
 * same stream as copied text.
 */
#include <cstring>
#include <string_view>

#include "preprocessor/atom_table.h"
#include "preprocessor/directives.h"
#include "preprocessor/hand_over.h"
#include "preprocessor/macro_expansion.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"
#include "preprocessor/string_input.h"

namespace esslc {

namespace {

// Both answer the end of the input (false).
bool FinishInput() {
  // An aborted parse stopped early, so its open groups are not reported as missing their #endif.
  if (cpp->ifDepth > 0 && !cpp->aborted) ReportError("#endif missing!! Compilation stopped");
  cpp->finished = true;
  return false;
}

bool EndWithError(const char* text) {
  ReportError(text);
  cpp->finished = true;
  return false;
}

std::string_view HandedOverText(int token, const PreTokenValue* value) {
  if (token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST) return value->text;
  if (token == TOKEN_IDENT) return AtomView(&atable, value->atom);
  return AtomView(&atable, token);
}

// Scans the source directly only while it is the current input and the input has not ended;
// otherwise ScanNext decides where the token comes from.
int ScanNextToken(PreprocessorState* state, PreTokenValue* value) {
  // Most tokens come straight from the source strings.
  StringInput* source = state->sourceInput;
  return source && state->currentInput == source && !state->inputEnded ? ScanToken(source, value)
                                                                        : ScanNext(value);
}

}  // namespace

bool NextPreprocessedToken(PreprocessedToken* handed) {
  if (!cpp || cpp->finished) return false;
  return HandOverFrom(ScanNextToken(cpp, &cpp->handedOver), handed);
}

bool HandOverFrom(int token, PreprocessedToken* handed) {
  // The state stays the same object for the whole parse.
  PreprocessorState* state = cpp;
  PreTokenValue& value = state->handedOver;
  for (;; token = ScanNextToken(state, &value)) {
    // Tested before the general negative case, since kEndOfInput is negative too.
    if (token == kEndOfInput) return FinishInput();
    if (token < 0) return EndWithError("preprocessor encountered non-ASCII character in shader source");
    if (token == '#') {
      // ReadDirective leaves previousToken alone, so after a directive it still holds the newline
      // or 0 and a "#" on the next line is accepted.
      if (state->previousToken != '\n' && state->previousToken != 0) {
        return EndWithError("preprocessor command must not be preceded by any other statement in that line");
      }
      if (ReadDirective(&value) == kEndOfInput) return FinishInput();
      continue;
    }
    state->previousToken = token;
    if (token == TOKEN_IDENT && MayExpandMacro(state, value.atom) && ExpandMacro(value.atom, &value)) {
      state->pastFirstStatement = 1;
      continue;
    }
    if (token == '\n') continue;
    state->pastFirstStatement = 1;
    std::string_view text = HandedOverText(token, &value);
    // An empty text is passed over, since fillBuffer's callers would take its length of 0 for the
    // end of the input.
    if (text.empty()) continue;
    *handed = PreprocessedToken{token, token == TOKEN_IDENT ? value.atom : 0, text.data(),
                                static_cast<int>(text.size()), value.floatValue};
    return true;
  }
}

int fillBuffer(char* buffer, int maxLength) {
  PreprocessedToken token;
  if (!NextPreprocessedToken(&token)) return 0;
  // Token texts stay far below the room the lexer offers; one that does
  // not fit ends the input instead of being cut.
  if (token.length >= maxLength) {
    cpp->finished = true;
    return 0;
  }
  // Copies exactly the token's bytes and adds no zero byte; the caller goes by the returned
  // length.
  std::memcpy(buffer, token.text, token.length);
  return token.length;
}

int AtomCount() { return atable.nextAtom; }

}  // namespace esslc
