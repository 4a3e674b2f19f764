#include "runtime/info_sink.h"

#include <charconv>

namespace esslc {

const char* messagePrefix(int kind) {
  switch (kind) {
    case EMsgNone: return "";
    case EMsgWarning: return "WARNING: ";
    case EMsgError: return "ERROR: ";
    case EMsgInternalError: return "INTERNAL ERROR: ";
    case EMsgUnimplemented: return "UNIMPLEMENTED: ";
    case EMsgNote: return "NOTE: ";
  }
  // Spelled this way in every log hosts have ever parsed.
  return "UNKOWN ERROR: ";
}

void InfoText::appendPrefix(int kind) { text_ += messagePrefix(kind); }

// The numbers are formatted on the stack: the tree dump starts every line
// with a location.
void InfoText::appendLocation(SourceLocation location) {
  char digits[16];
  text_.append(digits, std::to_chars(digits, digits + sizeof digits, locationString(location)).ptr);
  const uint32_t line = locationLine(location);
  if (line != 0) {
    text_ += ':';
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, line).ptr);
  } else {
    text_ += ":? ";
  }
  text_ += ": ";
}

void InfoText::message(int kind, const char* text) {
  appendPrefix(kind);
  text_ += text;
  text_ += '\n';
}

void InfoText::message(int kind, const char* text, SourceLocation location) {
  appendPrefix(kind);
  appendLocation(location);
  text_ += text;
  text_ += '\n';
}

}  // namespace esslc
