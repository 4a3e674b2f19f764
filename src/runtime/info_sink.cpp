#include "runtime/info_sink.h"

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

void InfoText::appendLocation(SourceLocation location) {
  text_ += std::to_string(locationString(location));
  uint32_t line = locationLine(location);
  if (line != 0) {
    text_ += ':';
    text_ += std::to_string(line);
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
