// The input source over the compile's source strings. The strings are read
// as one text, the next one starting where the previous one ends; the front
// end's location moves to string n, line 1 when string n is reached.
//
// The character scanner reads every source character through getch and
// ungetch, so they are defined here, where the scanner's calls inline them.
#pragma once

#include <cstddef>

#include "preprocessor/input_source.h"
#include "preprocessor/preprocessor_state.h"

namespace esslc {

class StringInput final : public KeptSource<kStringSources> {
 public:
  StringInput() { open(cpp->stringIndex); }

  int scan(PreTokenValue* value) override;

  int getch() override {
    for (;;) {
      if (exhausted_) return kEndOfInput;
      if (position_ < limit_ && text_[position_] != '\0') return take();
      moveToNextString();
    }
  }

  // Passes over the characters from the current one on, up to the end of
  // this string, for which accept holds. accept must refuse the newline, the
  // zero byte and bytes of 128 or more, which getch treats specially.
  template <typename Accept>
  void skipRun(Accept accept) {
    while (position_ < limit_ && accept(static_cast<unsigned char>(text_[position_]))) ++position_;
  }

  // The characters from the scan position on may be read in place, up to
  // room() of them or the first zero byte, whichever comes first (both end
  // this string); advance passes over some that hold no newline.
  const char* current() const { return text_ + position_; }
  std::size_t room() const { return limit_ - position_; }
  void advance(std::size_t count) { position_ += count; }
  // The same over characters that may hold newlines, which count lines.
  void advanceOverLines(std::size_t count) {
    for (std::size_t end = position_ + count; position_ < end; ++position_) {
      if (text_[position_] == '\n' && cpp->services) cpp->services->nextLine();
    }
  }

  void ungetch(int ch) override {
    if (ch == kEndOfInput || exhausted_ || position_ == 0) return;
    --position_;
    if (text_[position_] == '\n' && cpp->services) cpp->services->previousLine();
  }

 private:
  void open(int index);
  void moveToNextString();

  int take() {
    unsigned char c = static_cast<unsigned char>(text_[position_++]);
    if (c == '\n' && cpp->services) cpp->services->nextLine();
    return c >= 128 ? kNonAsciiChar : c;
  }

  const char* text_ = "";
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  bool exhausted_ = false;
};

// Reads cpp->strings from cpp->stringIndex on.
StringInput* NewStringInput();

}  // namespace esslc
