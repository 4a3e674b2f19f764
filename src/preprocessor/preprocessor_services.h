// What the preprocessor needs from the front end, and nothing more. The
// preprocessor knows no parse context: it reports, reads and moves the source
// position, composes messages and hands over "#pragma" and "#extension"
// through this interface, which the front end implements over its parse
// context and registers with StartStrings (preprocessor/preprocessor.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace esslc {

class PreprocessorServices {
 public:
  virtual ~PreprocessorServices() = default;

  // An error at the current location; it marks the compile as failed.
  virtual void preprocessorError(const char* text) = 0;
  // A warning at the current location; it does not count as an error.
  virtual void preprocessorWarning(const char* text) = 0;

  // The current location is a string number and a line, 32 bits each. Each
  // setter changes its half and keeps the other.
  virtual void setLineNumber(int line) = 0;
  virtual void setStringNumber(int string) = 0;
  virtual int32_t stringNumber() const = 0;
  virtual uint32_t lineNumber() const = 0;
  // Line + 1 and line - 1, modulo 2^32; the string number stays.
  virtual void nextLine() = 0;
  virtual void previousLine() = 0;

  // The message being composed: append adds one blank and then the text.
  virtual void appendPendingMessage(const char* text) = 0;
  // Valid until the pending message next changes.
  virtual const char* pendingMessageText() const = 0;
  virtual void clearPendingMessage() = 0;

  // The texts of the tokens after "#pragma" up to the line end (count >= 1).
  // The texts are valid only during the call.
  virtual void handlePragma(const char* const* texts, int count) = 0;
  // "#extension name : behavior"; both texts are valid only during the call.
  virtual void handleExtension(const char* name, const char* behavior) = 0;

  // The longest macro name the rules allow; 0 for no limit of their own.
  virtual std::size_t maxMacroNameLength() const { return 0; }
};

}  // namespace esslc
