/*
 * Lets tokens that were already scanned be read again by pushing sources onto the input stack. A
 * recorded stream or a pushed-back token pops itself from within its own scan, which deletes the
 * object, so scan copies what it still needs into locals first. The barrier stays until
 * PopEofBarrier takes it off.
 */
#include "preprocessor/token_inputs.h"

#include <cstring>

#include "preprocessor/expansion_limits.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/token_recording.h"

namespace esslc {

namespace {

class TokenStreamInput final : public KeptSource<kStreamSources> {
 public:
  TokenStreamInput(TokenRecording* stream, StreamEndAction endAction) : stream_(stream), endAction_(endAction) {
    RestartStream(stream_);
  }

  int scan(PreTokenValue* value) override {
    int token = NextStreamToken(stream_, value);
    // A refused count ends the read with -1 without popping the stream here.
    if (token != kEndOfInput) return CountExpandedToken() ? token : kEndOfInput;
    StreamEndAction endAction = endAction_;
    PopInput();  // deletes this
    // The action runs with this source already gone; after it, kRescan stands for no token.
    if (endAction && !endAction()) return kEndOfInput;
    return kRescan;
  }

 private:
  TokenRecording* stream_;
  StreamEndAction endAction_;
};

// Keeps of the token only what a reader takes from it: a number's text
// alone, not the whole room for a text.
class UngetInput final : public KeptSource<kUngetSources> {
 public:
  UngetInput(int token, const PreTokenValue* value)
      : token_(token), intValue_(value->intValue), floatValue_(value->floatValue), atom_(value->atom) {
    // For other tokens the length stays 0 and only the zero byte is stored. The cap of 1023 leaves
    // room for that byte in the 1024-byte buffer.
    std::size_t length = 0;
    if (token == TOKEN_INT_CONST || token == TOKEN_FLOAT_CONST) {
      length = strnlen(value->text, kMaxTokenText);
      std::memcpy(text_, value->text, length);
    }
    text_[length] = '\0';
  }

  int scan(PreTokenValue* value) override {
    int token = token_;
    value->intValue = intValue_;
    value->floatValue = floatValue_;
    value->atom = atom_;
    std::memcpy(value->text, text_, std::strlen(text_) + 1);
    PopInput();  // deletes this
    return token;
  }

 private:
  int token_;
  int intValue_;
  float floatValue_;
  int atom_;
  char text_[kMaxTokenText + 1];
};

class EofBarrier final : public KeptSource<kBarrierSources> {
 public:
  int scan(PreTokenValue*) override { return kEndOfInput; }
};

}  // namespace

void ReadFromTokenStream(TokenRecording* stream, const char* name, StreamEndAction endAction) {
  (void)name;  // streams carry their own name
  PushInput(new TokenStreamInput(stream, endAction));
}

void PushBackToken(int token, const PreTokenValue* value) { PushInput(new UngetInput(token, value)); }

InputSource* PushEofBarrier() {
  InputSource* barrier = new EofBarrier();
  PushInput(barrier);
  return barrier;
}

void PopEofBarrier(InputSource* barrier) {
  for (;;) {
    InputSource* top = cpp->currentInput;
    // If the barrier is already gone, the loop pops down to the end-of-input source and leaves
    // that one in place.
    if (top == EndOfInputSource()) return;
    PopInput();
    if (top == barrier) return;
  }
}

}  // namespace esslc
