// The components a swizzle selects: up to four offsets (0 to 3) in the order
// the letters were written, and how many letters there were. The parse
// context fills it from the text after "."; the tree builder turns it into
// the swizzle's list of int constants.
#pragma once

#include <cstdint>

namespace esslc {

struct SwizzleFields {
  int32_t offsets[4];
  int32_t count;  // 1 to 4
};

}  // namespace esslc
