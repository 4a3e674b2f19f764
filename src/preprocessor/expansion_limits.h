// Bounds on the work macro expansion may do in one parse. Macros can expand
// exponentially and arguments can nest without end, and the input is
// hostile; real shaders stay far below these figures. Hitting a bound reports
// its error once and ends the input, so the remaining work unwinds at once.
#pragma once

#include <cstddef>

#include "preprocessor/preprocessor_state.h"

namespace esslc {

// Tokens replayed from macro bodies and arguments in one parse. Real shaders
// that lean on macros expand to a few hundred thousand tokens at most. Every
// token goes on through the parser into the tree, where it costs up to a few
// hundred bytes (long names are copied into symbols and nodes) and, folding
// constant structures, microseconds: a million tokens could take 270 MiB or
// over a second, so the bound sits between the two.
constexpr long kMaxExpandedTokens = 500000;
// Bytes recorded into macro argument streams in one parse.
constexpr std::size_t kMaxRecordedArgumentBytes = std::size_t{64} << 20;
// Macro calls inside the arguments of macro calls, each a level of
// recursion in argument prescan.
constexpr int kMaxMacroCallNesting = 64;

// Ends the input after the token budget ran out; always false.
bool ExpandedTokensExhausted();
// False when the token budget is used up (the input has then been ended).
// Counted for every replayed token, so the common case is inline.
inline bool CountExpandedToken() {
  if (++cpp->expandedTokens <= kMaxExpandedTokens) return true;
  return ExpandedTokensExhausted();
}
// False when the argument byte budget is used up.
bool CountRecordedArgumentBytes(std::size_t bytes);

}  // namespace esslc
