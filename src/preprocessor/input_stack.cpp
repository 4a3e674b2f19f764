#include "preprocessor/input_source.h"

#include "preprocessor/preprocessor_state.h"

namespace esslc {

namespace {

class EndOfInput final : public InputSource {
 public:
  int scan(PreTokenValue*) override { return kEndOfInput; }
};

EndOfInput endOfInput;

}  // namespace

InputSource* EndOfInputSource() { return &endOfInput; }

void PushInput(InputSource* source) {
  source->previous = cpp->currentInput;
  cpp->currentInput = source;
}

void PopInput() {
  InputSource* top = cpp->currentInput;
  if (top == &endOfInput || !top) return;
  cpp->currentInput = top->previous ? top->previous : &endOfInput;
  delete top;
}

void PopAllInputs() {
  while (cpp->currentInput && cpp->currentInput != &endOfInput) PopInput();
}

int ScanNext(PreTokenValue* value) {
  for (;;) {
    if (cpp->inputEnded) return kEndOfInput;
    int token = cpp->currentInput->scan(value);
    if (token != kRescan) return token;
  }
}

}  // namespace esslc
