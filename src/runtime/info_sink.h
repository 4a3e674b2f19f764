// Where a compile leaves its text: the info log (diagnostics and, on request,
// the tree dump) and the object code (the translated shader). Both texts live
// on the ordinary heap so that they outlive the compile's pool scope.
//
// Every diagnostic shares one format: a prefix for its kind, a source
// location, the text and a line end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/pool_containers.h"

namespace esslc {

enum MessageKind {
  EMsgNone = 0,
  EMsgWarning = 1,
  EMsgError = 2,
  EMsgInternalError = 3,
  EMsgUnimplemented = 4,
  EMsgNote = 5,
};

// The source string number in the high 32 bits, the line within that string
// in the low 32 bits. Line 0 stands for a missing line. Both halves are wide
// enough that a long source or a "#line" with big numbers never wraps into
// another string's lines.
using SourceLocation = int64_t;

inline int32_t locationString(SourceLocation location) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(location) >> 32));
}
inline uint32_t locationLine(SourceLocation location) {
  return static_cast<uint32_t>(static_cast<uint64_t>(location) & 0xFFFFFFFFu);
}
inline SourceLocation makeLocation(int32_t string, uint32_t line) {
  return static_cast<SourceLocation>((static_cast<uint64_t>(static_cast<uint32_t>(string)) << 32) | line);
}

const char* messagePrefix(int kind);

// One growable text with the append operations every writer uses.
class InfoText {
 public:
  void appendPrefix(int kind);
  // "S:L: ", or "S:? : " when the line is missing.
  void appendLocation(SourceLocation location);
  void message(int kind, const char* text);
  void message(int kind, const char* text, SourceLocation location);

  InfoText& operator<<(const char* text) { text_ += text; return *this; }
  InfoText& operator<<(const std::string& text) { text_ += text; return *this; }
  InfoText& operator<<(const PoolString& text) { text_.append(text.data(), text.size()); return *this; }
  InfoText& operator<<(std::string_view text) { text_.append(text.data(), text.size()); return *this; }
  InfoText& operator<<(char c) { text_ += c; return *this; }
  InfoText& operator<<(int32_t value) { text_ += std::to_string(value); return *this; }

  // Appends a copy of size characters of this text from position.
  void appendOwnText(std::size_t position, std::size_t size) { text_.append(text_, position, size); }
  void reserve(std::size_t size) { text_.reserve(size); }

  const std::string& str() const { return text_; }
  const char* c_str() const { return text_.c_str(); }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

struct InfoSink {
  InfoText info;  // the info log
  InfoText obj;   // the object code
};

}  // namespace esslc
