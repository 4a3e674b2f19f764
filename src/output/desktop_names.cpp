#include "output/desktop_names.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace esslc {

namespace {

constexpr std::string_view kReservedWords[] = {
#define ESSLC_DESKTOP_RESERVED_WORD(text) text,
#include "output/desktop_reserved_words.def"
#undef ESSLC_DESKTOP_RESERVED_WORD
};

constexpr std::size_t kWordCount = std::size(kReservedWords);

// The table sorted once, for binary search.
const std::array<std::string_view, kWordCount>& sortedWords() {
  static const std::array<std::string_view, kWordCount> words = [] {
    std::array<std::string_view, kWordCount> sorted{};
    std::copy(std::begin(kReservedWords), std::end(kReservedWords), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  return words;
}

}  // namespace

// A reserved word followed by any number of kRenameSuffix, none included.
bool takesRenameSuffix(std::string_view name) {
  const std::string_view suffix = kRenameSuffix;
  while (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
    name.remove_suffix(suffix.size());
  }
  return isDesktopReservedWord(name);
}

bool isDesktopReservedWord(std::string_view name) {
  const auto& words = sortedWords();
  return std::binary_search(words.begin(), words.end(), name);
}

std::string desktopName(std::string_view name) {
  std::string text(name);
  if (takesRenameSuffix(name)) text += kRenameSuffix;
  return text;
}

}  // namespace esslc
