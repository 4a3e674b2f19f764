#include "output/desktop_names.h"

#include <iterator>
#include <unordered_set>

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
// each of its steps.
using WordSet = std::unordered_set<std::string_view>;

template <std::size_t N>
WordSet wordSet(const std::string_view (&words)[N]) {
  return WordSet(std::begin(words), std::end(words), 2 * N);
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
