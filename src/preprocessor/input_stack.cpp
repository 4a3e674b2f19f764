#include "preprocessor/input_source.h"

#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"
#include "preprocessor/string_input.h"

namespace esslc {

namespace {

class EndOfInput final : public InputSource {
 public:
  int scan(PreTokenValue*) override { return kEndOfInput; }
};

EndOfInput endOfInput;

// The list for sources of `size`, taking a free slot for a new size; null
// when every slot holds another size.
PreprocessorState::SpareSources* SpareSourcesOf(std::size_t size) {
  if (!cpp) return nullptr;
  for (PreprocessorState::SpareSources& spare : cpp->spareSources) {
    if (spare.size == size) return &spare;
    if (spare.size == 0) {
      spare.size = size;
      return &spare;
    }
  }
  return nullptr;
}

}  // namespace

void* InputSource::operator new(std::size_t size) {
  PreprocessorState::SpareSources* spare = SpareSourcesOf(size);
  if (spare && spare->first) {
    void* memory = spare->first;
    spare->first = *static_cast<void**>(memory);
    return memory;
  }
  return ::operator new(size);
}

void InputSource::operator delete(void* memory, std::size_t size) {
  PreprocessorState::SpareSources* spare = SpareSourcesOf(size);
  if (!spare) {
    ::operator delete(memory);
    return;
  }
  *static_cast<void**>(memory) = spare->first;
  spare->first = memory;
}

void ReleaseSpareSources() {
  if (!cpp) return;
  for (PreprocessorState::SpareSources& spare : cpp->spareSources) {
    while (spare.first) {
      void* memory = spare.first;
      spare.first = *static_cast<void**>(memory);
      ::operator delete(memory);
    }
    spare.size = 0;
  }
}

InputSource* EndOfInputSource() { return &endOfInput; }

void PushInput(InputSource* source) {
  source->previous = cpp->currentInput;
  cpp->currentInput = source;
}

void PopInput() {
  InputSource* top = cpp->currentInput;
  if (top == &endOfInput || !top) return;
  cpp->currentInput = top->previous ? top->previous : &endOfInput;
  if (top == cpp->sourceInput) cpp->sourceInput = nullptr;
  delete top;
}

void PopAllInputs() {
  while (cpp->currentInput && cpp->currentInput != &endOfInput) PopInput();
}

int ScanNext(PreTokenValue* value) {
  for (;;) {
    if (cpp->inputEnded) return kEndOfInput;
    InputSource* top = cpp->currentInput;
    if (top == cpp->sourceInput) return ScanToken(cpp->sourceInput, value);
    int token = top->scan(value);
    if (token != kRescan) return token;
  }
}

}  // namespace esslc
