/*
 * Keeps the input sources as a linked list headed by cpp->currentInput, with one static
 * end-of-input object as its floor. ScanNext reads from the top and tries again whenever a source
 * has popped itself. Memory of deleted sources goes onto chains in cpp, from which later ones of
 * the same kind are made.
 */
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

}  // namespace

void* TakeSourceMemory(int list, std::size_t size) {
  void* memory = cpp ? cpp->spareSources[list] : nullptr;
  if (!memory) return ::operator new(size);
  // The first bytes of a spare block hold the link to the next one, so a block must be at least a
  // pointer in size.
  cpp->spareSources[list] = *static_cast<void**>(memory);
  return memory;
}

void KeepSourceMemory(int list, void* memory) {
  if (!cpp) {
    ::operator delete(memory);
    return;
  }
  *static_cast<void**>(memory) = cpp->spareSources[list];
  cpp->spareSources[list] = memory;
}

void ReleaseSpareSources(PreprocessorState* state, int keep) {
  for (void*& spares : state->spareSources) {
    void** link = &spares;
    // Steps over the blocks to keep; the chain is cut there and the rest freed.
    for (int kept = 0; *link && kept < keep; ++kept) link = static_cast<void**>(*link);
    void* memory = *link;
    *link = nullptr;
    while (memory) {
      void* next = *static_cast<void**>(memory);
      ::operator delete(memory);
      memory = next;
    }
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
  // Cleared before the delete, so that ScanNext never compares against or scans a deleted source.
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
    // The source may have deleted itself during this call, so top is fetched again on each round.
    int token = top->scan(value);
    if (token != kRescan) return token;
  }
}

}  // namespace esslc
