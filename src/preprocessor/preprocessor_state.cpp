#include "preprocessor/preprocessor_state.h"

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

bool SetUpPreprocessor() {
  TearDownPreprocessor();
  cpp = new PreprocessorState{};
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
  ReleaseSpareSources();
  // Freeing the pool hands the later blocks of its streams back first.
  if (cpp->macroPool) FreePool(cpp->macroPool);
  ReleaseSpareStreams();
  RewindAtoms(&atable);
  delete cpp;
  cpp = nullptr;
}

}  // namespace esslc
