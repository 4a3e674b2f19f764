// Float constants in the dump keep a decimal point under a process locale
// whose decimal separator is a comma, as a host application may set.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tree/tree_dumper.h"
// The locale helper of the output tests, built into this suite as well.
#include "output/comma_locale.cpp"

namespace esslc {
namespace {

TEST(TreeDumpLocaleTest, FloatsIgnoreACommaDecimalLocale) {
  std::string whyNot;
  const std::string locale = esslc_test::commaDecimalLocale(whyNot);
  if (locale.empty()) GTEST_SKIP() << whyNot;
  esslc_test::ScopedNumericLocale comma(locale);
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  ASSERT_EQ(std::string("1,5"), text) << "the locale did not take effect";
  EXPECT_EQ("1.5", formatDumpFloat(1.5f));
  EXPECT_EQ("2.0", formatDumpFloat(2.0f));
  EXPECT_EQ("1.5e-20", formatDumpFloat(1.5e-20f));
}

}  // namespace
}  // namespace esslc
