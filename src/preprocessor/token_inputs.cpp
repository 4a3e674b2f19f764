#include "preprocessor/token_inputs.h"

#include "preprocessor/expansion_limits.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/token_recording.h"

namespace esslc {

namespace {

class TokenStreamInput final : public InputSource {
 public:
  TokenStreamInput(TokenRecording* stream, StreamEndAction endAction) : stream_(stream), endAction_(endAction) {
    RestartStream(stream_);
  }

  int scan(PreTokenValue* value) override {
    int token = NextStreamToken(stream_, value);
    if (token != kEndOfInput) return CountExpandedToken() ? token : kEndOfInput;
    StreamEndAction endAction = endAction_;
    PopInput();  // deletes this
    if (endAction && !endAction()) return kEndOfInput;
    return kRescan;
  }

 private:
  TokenRecording* stream_;
  StreamEndAction endAction_;
};

class UngetInput final : public InputSource {
 public:
  UngetInput(int token, const PreTokenValue* value) : token_(token), value_(*value) {}

  int scan(PreTokenValue* value) override {
    int token = token_;
    *value = value_;
    PopInput();  // deletes this
    return token;
  }

 private:
  int token_;
  PreTokenValue value_;
};

class EofBarrier final : public InputSource {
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
    if (top == EndOfInputSource()) return;
    PopInput();
    if (top == barrier) return;
  }
}

}  // namespace esslc
