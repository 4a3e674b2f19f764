// The stack of input sources the preprocessor reads from: the source strings
// at the bottom, above them whatever macro expansion pushes (a macro body, a
// replayed argument, a pushed-back token). The top source is always the one
// scanned; a source that is used up pops itself.
#pragma once

#include <cstddef>

#include "preprocessor/preprocessor_tokens.h"

namespace esslc {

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

  // Every macro expansion makes sources and drops them again: the memory of
  // a dropped source is kept for the next one of its size until the parse
  // ends (ReleaseSpareSources).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

  InputSource* previous = nullptr;
};

// Frees the kept memory; called when the parse's state goes.
void ReleaseSpareSources();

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
