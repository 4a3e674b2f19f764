#include "output/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "comma_locale.h"
#include "platform/number_chars.h"

namespace esslc {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

// Whole numbers keep one decimal; the rest use 8 significant digits (9 where
// 8 do not read back as the same float), with an exponent for very small or
// large magnitudes.
const FloatCase kFloatCases[] = {
    {1.0f, "1.0"},
    {2.0f, "2.0"},
    {-3.0f, "-3.0"},
    {100.0f, "100.0"},
    {0.0f, "0.0"},
    {-0.0f, "-0.0"},
    {1e10f, "10000000000.0"},
    {0.5f, "0.5"},
    {0.1f, "0.1"},
    {-0.25f, "-0.25"},
    {1.0f / 3.0f, "0.33333334"},
    {1e-5f, "9.9999997e-06"},
    {123456.7f, "123456.7"},
    {3.14159265f, "3.1415927"},
    {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.0"},
    {std::numeric_limits<float>::denorm_min(), "1.4012985e-45"},
    // Eight digits would read back as a neighbouring float.
    {0.0100048315f, "0.0100048315"},
    {-0.0100051025f, "-0.0100051025"},
};

void expectAllCases() {
  for (const FloatCase& c : kFloatCases) {
    EXPECT_EQ(floatText(c.value), c.text) << "value " << static_cast<double>(c.value);
  }
}

TEST(FloatText, WholeNumbersFixedOthersEightSignificantDigits) { expectAllCases(); }

// Every float of a wide sample reads back from its text as itself.
TEST(FloatText, ReadsBackAsTheSameFloat) {
  for (uint32_t bits = 0x33800000u; bits < 0x4b800000u; bits += 4099u) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    const std::string text = floatText(value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
  }
}

// Whole numbers take a path of their own below 2^63; every magnitude, both
// signs and the values around that border match printf's fixed form.
TEST(FloatText, WholeNumbersMatchTheFixedForm) {
  auto printed = [](float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return std::string(buffer);
  };
  for (uint32_t bits = 0x3f800000u; bits < 0x7f800000u; bits += 65537u) {
    for (uint32_t sign : {0u, 0x80000000u}) {
      const uint32_t signedBits = bits | sign;
      float value = 0.0f;
      std::memcpy(&value, &signedBits, sizeof value);
      value = std::trunc(value);
      EXPECT_EQ(floatText(value), printed(value));
      EXPECT_EQ(doubleChars(value, FloatForm::Fixed, 1), printed(value));
    }
  }
  for (float border : {8.99999949e18f, 9.0e18f, 9.22337204e18f, 1.0e19f, 16777216.0f, 16777218.0f, 0.0f, -0.0f}) {
    EXPECT_EQ(floatText(border), printed(border));
    EXPECT_EQ(floatText(-border), printed(-border));
  }
}

// The desktop language has no literal for these; a formatter's "inf" or
// "-nan" would read as a name.
TEST(FloatText, NonFiniteValuesAreDivisionsByZero) {
  EXPECT_EQ(floatText(std::numeric_limits<float>::infinity()), "(1.0 / 0.0)");
  EXPECT_EQ(floatText(-std::numeric_limits<float>::infinity()), "(-1.0 / 0.0)");
  EXPECT_EQ(floatText(std::numeric_limits<float>::quiet_NaN()), "(0.0 / 0.0)");
  EXPECT_EQ(floatText(-std::numeric_limits<float>::quiet_NaN()), "(0.0 / 0.0)");
  EXPECT_EQ(floatText(std::numeric_limits<float>::signaling_NaN()), "(0.0 / 0.0)");
}

TEST(FloatText, CommaDecimalLocaleDoesNotChangeThePoint) {
  std::string whyNot;
  std::string locale = esslc_test::commaDecimalLocale(whyNot);
  if (locale.empty()) GTEST_SKIP() << whyNot;
  esslc_test::ScopedNumericLocale scoped(locale);
  expectAllCases();
}

}  // namespace
}  // namespace esslc
