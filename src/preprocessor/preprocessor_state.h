// The state of the running parse, shared by the scanner, the directives and
// macro expansion, and the helpers through which they report to the front
// end. SetUpPreprocessor starts it afresh for every parse; a thread keeps
// one, with its macro pool's chunk and its macro index, from one parse to
// the next.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/thread_local.h"
#include "preprocessor/input_source.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/preprocessor_services.h"

namespace esslc {

struct MemPool;
class StringInput;
struct StreamBlock;
struct TokenRecording;

// Conditional groups tracked for "#else after a #else"; index 0 belongs to
// no group.
constexpr int kElseFlagCount = 64;

// The macros every parse starts with (first_words.def).
constexpr int kFirstMacroCount = 0
#define FIRST_WORD(field, text)
#define FIRST_MACRO(text) +1
#include "preprocessor/first_words.def"
#undef FIRST_WORD
#undef FIRST_MACRO
    ;

// The directive words and other names the preprocessor compares by atom.
struct KeywordAtoms {
#define FIRST_WORD(field, text) int field;
#define FIRST_MACRO(text)
#include "preprocessor/first_words.def"
#undef FIRST_WORD
#undef FIRST_MACRO
};

// What every parse starts afresh, from all zeros.
struct PreprocessorParse {
  const char* profile;
  InputSource* currentInput;
  // The input over the source strings while it is on the stack: most tokens
  // come straight from it, so it is scanned without the virtual call.
  StringInput* sourceInput;
  int previousToken;  // the last token other than "#" handed over
  int pastFirstStatement;
  PreprocessorServices* services;  // null until StartStrings

  int ifDepth;
  bool elseSeen[kElseFlagCount];
  int elseIndex;

  int stringIndex;
  int stringCount;
  const char* const* strings;
  const int* lengths;

  // Set by ".." and by a limit: every later scan reads the end of the input.
  bool inputEnded;
  // A limit stopped the work; its error has been reported.
  bool aborted;
  // The hand-over has reached its end; it stays there for ever.
  bool finished;

  // Work done by macro expansion in this parse, checked against its limits.
  long expandedTokens;
  std::size_t recordedArgumentBytes;
  int macroCallNesting;

  KeywordAtoms atoms;
};

// The parse's state and what the thread keeps of it for its next parse.
struct PreprocessorState : PreprocessorParse {
  // The value of the token NextPreprocessedToken handed over last; its text
  // stays readable until the next hand-over. Every scan writes it before it
  // is read.
  PreTokenValue handedOver;

  // Macro records, parameter lists and bodies; emptied by each parse's end.
  MemPool* macroPool;
  // The macro table (preprocessor/macro_table.h): the record of each name by
  // atom, from the first atom after the fixed token codes on (null where it
  // has none). Emptied by each parse's start.
  std::vector<MacroEntry*> macroByAtom;
  // The records of the macros every parse starts with, entered anew by each
  // parse, and their body, the number 1, recorded once by the thread.
  MacroEntry firstMacros[kFirstMacroCount];
  TokenRecording* firstMacroBody;

  // Memory of dropped input sources, a list for each kind, each linked
  // through its first bytes (see KeptSource).
  void* spareSources[kSourceLists];
  // Blocks and headers of dropped heap streams (see DestroyStream), all
  // freed by each parse's end.
  StreamBlock* spareBlocks;
  TokenRecording* spareStreams;
};

// The state of the thread's running parse; null outside SetUpPreprocessor ..
// TearDownPreprocessor.
extern ESSLC_THREAD_LOCAL_PLAIN PreprocessorState* cpp;

// Reports go to the registered services; before StartStrings they are lost.
void ReportError(const char* text);
void ReportWarning(const char* text);
// For a message that concerns the line whose newline has just been read.
void ReportErrorOnPreviousLine(const char* text);
// Reports on the previous line when `token` is the newline just read.
void ReportErrorAtToken(int token, const char* text);
// One blank and `first`, one blank and `second`, reported as an error.
void ReportComposedError(const char* first, const char* second);

// Ends the input for good after a limit was hit: reports `text` once.
void StopPreprocessing(const char* text);

}  // namespace esslc
