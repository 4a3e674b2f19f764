// The hand-over of the common tokens, inline where the lexer asks for its
// next token: while the source strings are read with no macro being
// replayed, a name that no macro takes, a short number or an operator comes
// straight from the scanner, without the hand-over's loop and its calls.
// Every other token, once scanned, goes on through that loop.
#pragma once

#include <string_view>

#include "platform/inlining.h"
#include "preprocessor/atom_table.h"
#include "preprocessor/macro_expansion.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"

namespace esslc {

// NextPreprocessedToken from `token` on, a token just scanned into
// cpp->handedOver: the same reports, directives and expansions.
bool HandOverFrom(int token, PreprocessedToken* handed);

// The same tokens as NextPreprocessedToken.
ESSLC_ALWAYS_INLINE bool NextHandedOverToken(PreprocessedToken* handed) {
  PreprocessorState* state = cpp;
  if (!state || state->finished) return false;
  StringInput* source = state->sourceInput;
  if (!source || state->currentInput != source || state->inputEnded) return NextPreprocessedToken(handed);
  PreTokenValue& value = state->handedOver;
  int token = ScanCommonToken(source, &value);
  // What comes back is a name, a number, an operator or a newline: never a
  // directive's "#", which is left to the full scan.
  bool plain = token == TOKEN_IDENT ? !MayExpandMacro(state, value.atom) : token > 0 && token != '\n';
  if (!plain) {
    if (token == kRescan) token = ScanRestOfToken(source, &value);
    return HandOverFrom(token, handed);
  }
  state->previousToken = token;
  state->pastFirstStatement = 1;
  int atom = token == TOKEN_IDENT ? value.atom : 0;
  std::string_view text = token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST ? std::string_view(value.text)
                                                                                 : AtomView(&atable, atom ? atom : token);
  *handed = PreprocessedToken{token, atom, text.data(), static_cast<int>(text.size()), value.floatValue};
  return true;
}

}  // namespace esslc
