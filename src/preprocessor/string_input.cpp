/*
 * Steps the character scanner through the source strings: open picks a string and its end, and
 * getch calls moveToNextString when that end is reached.
 */
#include "preprocessor/string_input.h"

#include "preprocessor/scanner.h"

namespace esslc {

int StringInput::scan(PreTokenValue* value) { return ScanToken(this, value); }

void StringInput::open(int index) {
  text_ = cpp->strings[index] ? cpp->strings[index] : "";
  position_ = 0;
  bool bounded = cpp->lengths && cpp->lengths[index] >= 0;
  // Without a usable length the limit is the largest size_t, so only the zero byte ends the
  // string.
  limit_ = bounded ? static_cast<std::size_t>(cpp->lengths[index]) : static_cast<std::size_t>(-1);
}

void StringInput::moveToNextString() {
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

StringInput* NewStringInput() { return new StringInput(); }

}  // namespace esslc
