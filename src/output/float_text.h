// Float constants as the desktop compiler reads them, whatever the process
// locale: the point is always ".".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace esslc {

// Room for the longest text, the fixed form of the largest float (42 chars).
constexpr std::size_t kFloatTextCapacity = 48;

// A whole number in fixed notation with one decimal (2.0, -3.0, 0.0);
// any other finite value in the %.8g form (0.5, 0.33333334, 9.9999997e-06),
// or %.9g where eight digits would read back as another float;
// infinities and NaN as the divisions (1.0 / 0.0), (-1.0 / 0.0), (0.0 / 0.0).
std::string floatText(float value);

// The same text written to buffer; returns its length.
std::size_t floatChars(float value, char (&buffer)[kFloatTextCapacity]);

// floatText for a writer that meets the same few values again and again: the
// texts of recent non-whole values are kept (whole ones are cheap to write).
class FloatTexts {
 public:
  // The text of value, valid until the next call.
  std::string_view text(float value);

 private:
  static constexpr std::size_t kEntries = 64;
  static constexpr std::size_t kKeptLength = 16;
  // Left unset until kept: a writer is made for every compile, and most use
  // few of the entries.
  struct Entry {
    uint32_t bits;
    uint8_t size;
    char text[kKeptLength];
  };
  Entry entries_[kEntries];
  // Bit i: entry i holds a text.
  uint64_t kept_ = 0;
  static_assert(kEntries <= 64, "one bit of kept_ for each entry");
  char scratch_[kFloatTextCapacity];
};

}  // namespace esslc
