#include "preprocessor/string_input.h"

#include <cstddef>

#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"

namespace esslc {

namespace {

class StringInput final : public InputSource {
 public:
  StringInput() { open(cpp->stringIndex); }

  int scan(PreTokenValue* value) override { return ScanToken(this, value); }

  int getch() override {
    for (;;) {
      if (exhausted_) return kEndOfInput;
      if (position_ < limit_ && text_[position_] != '\0') return take();
      moveToNextString();
    }
  }

  void ungetch(int ch) override {
    if (ch == kEndOfInput || exhausted_ || position_ == 0) return;
    --position_;
    if (text_[position_] == '\n' && cpp->services) cpp->services->previousLine();
  }

 private:
  void open(int index) {
    text_ = cpp->strings[index] ? cpp->strings[index] : "";
    position_ = 0;
    bool bounded = cpp->lengths && cpp->lengths[index] >= 0;
    limit_ = bounded ? static_cast<std::size_t>(cpp->lengths[index]) : static_cast<std::size_t>(-1);
  }

  int take() {
    unsigned char c = static_cast<unsigned char>(text_[position_++]);
    if (c == '\n' && cpp->services) cpp->services->nextLine();
    return c >= 128 ? kNonAsciiChar : c;
  }

  void moveToNextString() {
    ++cpp->stringIndex;
    if (cpp->stringIndex >= cpp->stringCount) {
      cpp->stringIndex = 0;
      exhausted_ = true;
      return;
    }
    if (cpp->services) {
      cpp->services->setStringNumber(cpp->stringIndex);
      cpp->services->setLineNumber(1);
    }
    open(cpp->stringIndex);
  }

  const char* text_ = "";
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  bool exhausted_ = false;
};

}  // namespace

InputSource* NewStringInput() { return new StringInput(); }

}  // namespace esslc
