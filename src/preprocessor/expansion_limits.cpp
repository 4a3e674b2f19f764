/*
 * Stops the input with an error once macro expansion exceeds its token or argument byte budget; a
 * total exactly at the byte limit still passes.
 */
#include "preprocessor/expansion_limits.h"

#include "preprocessor/preprocessor_state.h"

namespace esslc {

bool ExpandedTokensExhausted() {
  StopPreprocessing("macro expansion produces too many tokens");
  return false;
}

bool CountRecordedArgumentBytes(std::size_t bytes) {
  cpp->recordedArgumentBytes += bytes;
  if (cpp->recordedArgumentBytes <= kMaxRecordedArgumentBytes) return true;
  StopPreprocessing("macro arguments grow too large");
  return false;
}

}  // namespace esslc
