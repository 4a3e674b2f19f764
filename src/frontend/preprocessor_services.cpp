// The services through which the preprocessor reports and moves the current
// source position. The position is the lexer's; the string number sits in the
// high 32 bits and the line in the low 32 bits.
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

int32_t ParseContext::stringNumber() const { return locationString(currentLocation); }

uint32_t ParseContext::lineNumber() const { return locationLine(currentLocation); }

// Both steps wrap within the 32 line bits and never touch the string number.
void ParseContext::nextLine() {
  currentLocation = makeLocation(locationString(currentLocation), locationLine(currentLocation) + 1u);
}

void ParseContext::previousLine() {
  currentLocation = makeLocation(locationString(currentLocation), locationLine(currentLocation) - 1u);
}

void ParseContext::appendPendingMessage(const char* text) {
  pendingMessage += ' ';
  if (text) pendingMessage += text;
}

const char* ParseContext::pendingMessageText() const { return pendingMessage.c_str(); }

void ParseContext::clearPendingMessage() { pendingMessage.clear(); }

}  // namespace esslc
