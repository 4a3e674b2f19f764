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

// The tables are sorted once, on first use, for binary search.
template <std::size_t N>
std::array<std::string_view, N> sortedCopy(const std::string_view (&words)[N]) {
  std::array<std::string_view, N> sorted{};
  std::copy(std::begin(words), std::end(words), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& sorted, std::string_view name) {
  return std::binary_search(sorted.begin(), sorted.end(), name);
}

bool isCoreBuiltInName(std::string_view name) {
  static const auto names = sortedCopy(kCoreBuiltInNames);
  return contains(names, name);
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
  static const auto words = sortedCopy(kReservedWords);
  return contains(words, name);
}

bool isEsBuiltInFunctionName(std::string_view name) {
  static const auto names = sortedCopy(kEsBuiltInFunctionNames);
  return contains(names, name);
}

std::string desktopName(std::string_view name, GlslDialect dialect) {
  std::string text(name);
  if (takesRenameSuffix(name, dialect)) text += kRenameSuffix;
  return text;
}

}  // namespace esslc
