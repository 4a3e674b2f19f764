// The writer's appends to the object code pass through a small buffer of its
// own: most are one to three characters ("(", ", ", " + "), and an append to
// the library's string costs a call each. Positions count the buffered text
// too; reading the text back flushes it first.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"

namespace esslc {

class BufferedText {
 public:
  explicit BufferedText(InfoText& text) : text_(text) {}
  BufferedText(const BufferedText&) = delete;
  BufferedText& operator=(const BufferedText&) = delete;
  ~BufferedText() { flush(); }

  BufferedText& operator<<(std::string_view text) {
    const std::size_t size = text.size();
    if (size > kCapacity - used_) {
      flush();
      if (size > kCapacity) {
        text_ << text;
        return *this;
      }
    }
    // The short ones by a move of their bytes: a copy call would cost more
    // than they do. GCC, inlining a text that points at a short literal but
    // whose size it cannot see, warns about the longer cases it then takes
    // for reachable; each case reads only the size it is for.
    char* to = buffer_ + used_;
    const char* from = text.data();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    switch (size) {
      case 0: break;
      case 1: to[0] = from[0]; break;
      case 2: std::memcpy(to, from, 2); break;
      case 3: std::memcpy(to, from, 3); break;
      case 4: std::memcpy(to, from, 4); break;
      default: std::memcpy(to, from, size); break;
    }
#pragma GCC diagnostic pop
    used_ += size;
    return *this;
  }
  BufferedText& operator<<(const char* text) { return *this << std::string_view(text); }
  BufferedText& operator<<(const std::string& text) { return *this << std::string_view(text); }
  BufferedText& operator<<(const PoolString& text) { return *this << std::string_view(text.data(), text.size()); }
  BufferedText& operator<<(char c) { return *this << std::string_view(&c, 1); }
  BufferedText& operator<<(int32_t value) {
    char digits[16];
    return *this << std::string_view(digits, static_cast<std::size_t>(
                                                 std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
  }

  std::size_t size() const { return text_.size() + used_; }
  // Appends size characters of the text from position.
  void appendOwnText(std::size_t position, std::size_t size) {
    flush();
    text_.appendOwnText(position, size);
  }
  // Copies size characters of the text from position to out.
  void copyOut(char* out, std::size_t size, std::size_t position) {
    flush();
    text_.str().copy(out, size, position);
  }
  void flush() {
    if (used_ == 0) return;
    text_ << std::string_view(buffer_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kCapacity = 2048;
  InfoText& text_;
  char buffer_[kCapacity];
  std::size_t used_ = 0;
};

}  // namespace esslc
