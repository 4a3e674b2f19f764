#include "output/desktop_names.h"

#include <cstdint>
#include <vector>

#include "runtime/short_name_hash.h"

namespace esslc {

namespace {

constexpr std::string_view kReservedWords[] = {
#define ESSLC_DESKTOP_RESERVED_WORD(text) text,
#include "output/desktop_reserved_words.def"
#undef ESSLC_DESKTOP_RESERVED_WORD
};

constexpr std::string_view kCoreBuiltInNames[] = {
#define ESSLC_CORE_BUILTIN_NAME(text) text,
#include "output/core_builtin_names.def"
#undef ESSLC_CORE_BUILTIN_NAME
};

constexpr std::string_view kEsBuiltInFunctionNames[] = {
#define ESSLC_ES_BUILTIN_FUNCTION(text) text,
#include "output/es_builtin_function_names.def"
#undef ESSLC_ES_BUILTIN_FUNCTION
};

// The tables are hashed once, on first use: the translation asks about
// every name it writes, and a search of a sorted table compares strings at
// each of its steps. Open addressing in a table at most a quarter full, with
// a hash of a few operations per character. Most names asked about are in no
// table: a bit for each pair of first and last character in the table turns
// nearly all of them away before any hashing.
class WordSet {
 public:
  template <std::size_t N>
  explicit WordSet(const std::string_view (&words)[N]) {
    std::size_t size = 16;
    while (size < 4 * N) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    for (std::string_view word : words) {
      std::size_t slot = hash(word) & mask_;
      while (slots_[slot].data() != nullptr && slots_[slot] != word) slot = (slot + 1) & mask_;
      slots_[slot] = word;
      if (!word.empty()) ends_[static_cast<unsigned char>(word.front())] |= endBit(word);
    }
  }

  bool count(std::string_view word) const {
    if (!word.empty() && !(ends_[static_cast<unsigned char>(word.front())] & endBit(word))) return false;
    for (std::size_t slot = hash(word) & mask_;; slot = (slot + 1) & mask_) {
      const std::string_view& entry = slots_[slot];
      if (entry.data() == nullptr) return false;
      if (entry == word) return true;
    }
  }

 private:
  static std::size_t hash(std::string_view word) { return ShortNameHash()(word); }

  static uint64_t endBit(std::string_view word) { return uint64_t{1} << (static_cast<unsigned char>(word.back()) & 63); }

  std::vector<std::string_view> slots_;
  std::size_t mask_ = 0;
  uint64_t ends_[256] = {};
};

template <std::size_t N>
WordSet wordSet(const std::string_view (&words)[N]) {
  return WordSet(words);
}

bool isCoreBuiltInName(std::string_view name) {
  static const WordSet names = wordSet(kCoreBuiltInNames);
  return names.count(name) != 0;
}

}  // namespace

// A reserved word followed by any number of kRenameSuffix, none included.
bool takesRenameSuffix(std::string_view name, GlslDialect dialect) {
  const std::string_view suffix = kRenameSuffix;
  while (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
    name.remove_suffix(suffix.size());
  }
  return isDesktopReservedWord(name) || (isCoreDialect(dialect) && isCoreBuiltInName(name));
}

bool isDesktopReservedWord(std::string_view name) {
  static const WordSet words = wordSet(kReservedWords);
  return words.count(name) != 0;
}

bool isEsBuiltInFunctionName(std::string_view name) {
  static const WordSet names = wordSet(kEsBuiltInFunctionNames);
  return names.count(name) != 0;
}

std::string desktopName(std::string_view name, GlslDialect dialect) {
  std::string text(name);
  if (takesRenameSuffix(name, dialect)) text += kRenameSuffix;
  return text;
}

}  // namespace esslc
