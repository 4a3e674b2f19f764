// The stack of input sources the preprocessor reads from: the source strings
// at the bottom, above them whatever macro expansion pushes (a macro body, a
// replayed argument, a pushed-back token). The top source is always the one
// scanned; a source that is used up pops itself.
#pragma once

#include <cstddef>

#include "preprocessor/preprocessor_tokens.h"

namespace esslc {

struct PreprocessorState;

// What the scanner fills in for each token.
struct PreTokenValue {
  int intValue;  // integer value; for "(" the flag that blanks preceded it
  float floatValue;
  int atom;  // identifier or string atom
  char text[kMaxTokenText + 1];  // source text of a number
};

// Returned by a source that popped itself: the caller scans the new top.
constexpr int kRescan = -100;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next token, or kRescan after the source has popped (and deleted)
  // itself.
  virtual int scan(PreTokenValue* value) = 0;
  virtual int getch() { return kEndOfInput; }
  virtual void ungetch(int) {}

  InputSource* previous = nullptr;
};

// Every macro expansion makes sources and drops them again: each kind of
// source keeps the memory of its dropped ones for its next one, in a list
// of its own, so that neither taking nor keeping searches. At the end of a
// parse each list keeps one for the thread's next parse, which reads at
// least the source strings (ReleaseSpareSources). A kind of source derives from
// KeptSource<its list>; all of one list have one size.
enum SpareSourceList { kStringSources, kMacroSources, kStreamSources, kUngetSources, kBarrierSources, kSourceLists };

void* TakeSourceMemory(int list, std::size_t size);
void KeepSourceMemory(int list, void* memory);

template <int kList>
class KeptSource : public InputSource {
 public:
  static void* operator new(std::size_t size) { return TakeSourceMemory(kList, size); }
  static void operator delete(void* memory) { KeepSourceMemory(kList, memory); }
};

// Frees the memory a state keeps for sources, all but the first `keep` of
// each list.
void ReleaseSpareSources(PreprocessorState* state, int keep);

// The source under everything: reads the end of the input for ever.
InputSource* EndOfInputSource();

void PushInput(InputSource* source);
// Removes and deletes the top source; the end-of-input source stays.
void PopInput();
// Pops every source above the end-of-input source.
void PopAllInputs();

// The next token from the input stack; the end of the input once the input
// has been ended (by "..", or when a limit stopped the work).
int ScanNext(PreTokenValue* value);

}  // namespace esslc
