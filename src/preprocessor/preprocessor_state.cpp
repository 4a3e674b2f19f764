#include "preprocessor/preprocessor_state.h"

#include <vector>

#include "preprocessor/atom_table.h"
#include "preprocessor/macro_definition.h"
#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/string_input.h"
#include "preprocessor/token_recording.h"

namespace esslc {

ESSLC_THREAD_LOCAL_PLAIN PreprocessorState* cpp = nullptr;

namespace {

// After a limit stopped the work, every further message would only be a
// consequence of the cut.
bool CanReport() { return cpp && cpp->services && !cpp->aborted; }

}  // namespace

void ReportError(const char* text) {
  if (CanReport()) cpp->services->preprocessorError(text);
}

void ReportWarning(const char* text) {
  if (CanReport()) cpp->services->preprocessorWarning(text);
}

void ReportErrorOnPreviousLine(const char* text) {
  if (!CanReport()) return;
  cpp->services->previousLine();
  cpp->services->preprocessorError(text);
  cpp->services->nextLine();
}

void ReportErrorAtToken(int token, const char* text) {
  if (token == '\n') {
    ReportErrorOnPreviousLine(text);
  } else {
    ReportError(text);
  }
}

void ReportComposedError(const char* first, const char* second) {
  if (!CanReport()) return;
  cpp->services->appendPendingMessage(first);
  cpp->services->appendPendingMessage(second);
  cpp->services->preprocessorError(cpp->services->pendingMessageText());
  cpp->services->clearPendingMessage();
}

void StopPreprocessing(const char* text) {
  if (cpp->aborted) return;
  ReportError(text);
  cpp->aborted = true;
  cpp->inputEnded = true;
}

namespace {

// The thread's state between its parses: kept so that the next parse takes
// it as it is, and freed when the thread ends.
struct KeptState {
  PreprocessorState* state = nullptr;
  bool closed = false;  // the thread is ending: nothing is kept any more
  ~KeptState() {
    closed = true;
    Free(state);
  }
  static void Free(PreprocessorState* state) {
    if (!state) return;
    ReleaseSpareSources(state, 0);
    DestroyStream(state->firstMacroBody);
    FreePool(state->macroPool);
    delete state;
  }
};

ESSLC_THREAD_LOCAL KeptState keptState;

// A parse starts from the kept state as from a new one: every field of the
// parse's own is zero again, and the macro table empty.
void Restart(PreprocessorState* state) {
  static_cast<PreprocessorParse&>(*state) = PreprocessorParse{};
  state->macroByAtom.clear();
}

}  // namespace

bool SetUpPreprocessor() {
  TearDownPreprocessor();
  PreprocessorState* state = keptState.state;
  keptState.state = nullptr;
  if (state) {
    Restart(state);
  } else {
    state = new PreprocessorState{};
  }
  cpp = state;
  cpp->profile = "generic";
  cpp->currentInput = EndOfInputSource();
  cpp->previousToken = '\n';
  cpp->pastFirstStatement = 0;
  if (!StartAtoms(&atable) || !InitMacros()) {
    TearDownPreprocessor();
    return false;
  }
  return true;
}

void StartStrings(int count, const char* const* strings, const int* lengths, PreprocessorServices* services) {
  if (!cpp) return;
  cpp->services = services;
  cpp->stringIndex = 0;
  cpp->stringCount = strings && count > 0 ? count : 0;
  cpp->strings = strings;
  cpp->lengths = lengths;
  cpp->pastFirstStatement = 0;
  if (cpp->stringCount > 0) {
    cpp->sourceInput = NewStringInput();
    PushInput(cpp->sourceInput);
  }
}

void TearDownPreprocessor() {
  if (!cpp) return;
  PopAllInputs();
  ReleaseSpareSources(cpp, 1);
  // Emptying the pool hands the later blocks of its streams back first.
  if (cpp->macroPool) ResetPool(cpp->macroPool);
  ReleaseSpareStreams();
  RewindAtoms(&atable);
  PreprocessorState* state = cpp;
  cpp = nullptr;
  // A macro index grown by a parse of many names is not kept.
  constexpr std::size_t kMaxKeptIndex = 16 * 1024;
  if (state->macroByAtom.capacity() > kMaxKeptIndex) std::vector<MacroEntry*>().swap(state->macroByAtom);
  if (keptState.closed) {
    KeptState::Free(state);
    return;
  }
  KeptState::Free(keptState.state);
  keptState.state = state;
}

}  // namespace esslc
