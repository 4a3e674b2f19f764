// The services through which the preprocessor reports and moves the current
// source position. The position is the lexer's; the string number sits in the
// high 16 bits and the line in the low 16 bits.
#include "frontend/parse_context.h"

namespace esslc {

void ParseContext::preprocessorError(const char* text) {
  error(currentLocation, text, "", "");
  recover();
}

void ParseContext::preprocessorWarning(const char* text) { warning(currentLocation, text, "", ""); }

void ParseContext::setLineNumber(int line) {
  currentLocation = makeLocation(locationString(currentLocation), static_cast<uint32_t>(line));
}

void ParseContext::setStringNumber(int string) {
  currentLocation = makeLocation(string, locationLine(currentLocation));
}

int16_t ParseContext::stringNumber() const { return static_cast<int16_t>(locationString(currentLocation)); }

uint16_t ParseContext::lineNumber() const { return static_cast<uint16_t>(locationLine(currentLocation)); }

// Both steps wrap within the 16 line bits and never touch the string number.
void ParseContext::nextLine() { setLineNumber(static_cast<int>((locationLine(currentLocation) + 1u) & 0xFFFFu)); }

void ParseContext::previousLine() {
  setLineNumber(static_cast<int>((locationLine(currentLocation) + 0xFFFFu) & 0xFFFFu));
}

void ParseContext::appendPendingMessage(const char* text) {
  pendingMessage += ' ';
  if (text) pendingMessage += text;
}

const char* ParseContext::pendingMessageText() const { return pendingMessage.c_str(); }

void ParseContext::clearPendingMessage() { pendingMessage.clear(); }

}  // namespace esslc
