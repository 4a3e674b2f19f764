// The word tables behind renaming: every word listed is found, and names
// close to one (a character more or less, another last character, another
// case) are not.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "output/desktop_names.h"

namespace esslc {
namespace {

// Each entry of the .def file expands to one array element, so a word added there is tested
// without a change here.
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

// A plain linear search that serves as the reference for the lookups under test. The array size is
// deduced, so only whole tables can be passed.
template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view name) {
  for (std::string_view word : words) {
    if (word == name) return true;
  }
  return false;
}

// Names one edit away from word of words, other than the words themselves.
template <std::size_t N, typename Found>
void expectNeighboursMissing(const std::string_view (&words)[N], std::string_view word, Found found) {
  const std::string text(word);
  std::string other = text;
  // The replacement is q, or j where the word already ends in q, so it differs from the original.
  // The word must not be empty, as back() needs a character.
  other.back() = other.back() == 'q' ? 'j' : 'q';
  // For "const" the four neighbours are "cons", "constq", "qconst" and "consq".
  for (const std::string& near : {text.substr(0, text.size() - 1), text + "q", "q" + text, other}) {
    // A one-letter word shortens to nothing, and a neighbour that is itself in the table is
    // rightly found; neither can be expected to be missing.
    if (near.empty() || listed(words, near)) continue;
    EXPECT_FALSE(found(near)) << near << " (from " << word << ")";
  }
}

TEST(DesktopNamesTest, EveryReservedWordIsFoundAndItsNeighboursAreNot) {
  for (std::string_view word : kReservedWords) {
    EXPECT_TRUE(isDesktopReservedWord(word)) << word;
    // A word that already carries two suffixes must take another. Otherwise the word with one
    // suffix would be renamed to the same text and the two names would collide.
    EXPECT_TRUE(takesRenameSuffix(std::string(word) + kRenameSuffix + kRenameSuffix, GlslDialect::Compatibility)) << word;
    expectNeighboursMissing(kReservedWords, word, [](std::string_view name) { return isDesktopReservedWord(name); });
  }
  EXPECT_FALSE(isDesktopReservedWord(""));
  EXPECT_FALSE(isDesktopReservedWord("Centroid"));
  EXPECT_FALSE(isDesktopReservedWord("coast"));  // first and last character of "const"
  // Here the suffix text is not at the end; in the next check no word stands before it.
  EXPECT_FALSE(takesRenameSuffix("centroid_esx", GlslDialect::Compatibility));
  EXPECT_FALSE(takesRenameSuffix("_es", GlslDialect::Compatibility));
}

TEST(DesktopNamesTest, CoreBuiltInNamesAreRenamedInCoreDialectsOnly) {
  for (std::string_view name : kCoreBuiltInNames) {
    // Names in both tables are left out, because the loop expects the Compatibility dialect to
    // leave a name alone.
    if (isDesktopReservedWord(name)) continue;
    EXPECT_TRUE(takesRenameSuffix(name, GlslDialect::Core150)) << name;
    EXPECT_TRUE(takesRenameSuffix(name, GlslDialect::Core330)) << name;
    EXPECT_FALSE(takesRenameSuffix(name, GlslDialect::Compatibility)) << name;
    EXPECT_EQ(desktopName(name, GlslDialect::Core150), std::string(name) + kRenameSuffix);
  }
}

TEST(DesktopNamesTest, EveryEsBuiltInFunctionIsFoundAndItsNeighboursAreNot) {
  for (std::string_view name : kEsBuiltInFunctionNames) {
    EXPECT_TRUE(isEsBuiltInFunctionName(name)) << name;
    expectNeighboursMissing(kEsBuiltInFunctionNames, name, [](std::string_view text) { return isEsBuiltInFunctionName(text); });
  }
  EXPECT_FALSE(isEsBuiltInFunctionName(""));
  EXPECT_FALSE(isEsBuiltInFunctionName("Max"));
}

}  // namespace
}  // namespace esslc
