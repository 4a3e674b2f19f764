// The row layout of the packing limits over lists of shapes (columns, rows,
// count): what fits exactly, what one cell more breaks, and which shape is
// named as the one that did not fit.
#include <gtest/gtest.h>

#include <vector>

#include "validation/packing_limits.h"

namespace esslc {
namespace {

struct LayoutCase {
  const char* what;
  int64_t maxRows;
  std::vector<PackingShape> shapes;
  int64_t failing;  // index of the shape named, -1 when all fit
};

constexpr int64_t kHuge = int64_t{1} << 40;

const LayoutCase kCases[] = {
    {"nothing fits anywhere", 0, {}, -1},
    {"four-column rows add up to the limit", 8, {{4, 4, 1}, {4, 2, 1}, {4, 1, 2}}, -1},
    {"one full row too many", 7, {{4, 4, 1}, {4, 2, 1}, {4, 1, 2}}, 2},
    {"three-column rows leave column 3 to a float array", 3, {{3, 3, 1}, {1, 3, 1}}, -1},
    {"but no room for a vec2", 3, {{3, 3, 1}, {2, 1, 1}}, 1},
    {"vec2 arrays fill columns 0-1, then 2-3", 4, {{2, 4, 2}}, -1},
    {"a third one does not fit", 4, {{2, 4, 3}}, 0},
    {"an array keeps its rows in one column pair", 4, {{2, 3, 2}, {2, 2, 1}}, 1},
    {"floats fill the columns vec2s leave", 3, {{2, 2, 1}, {1, 3, 2}, {1, 1, 2}}, -1},
    {"one float more", 3, {{2, 2, 1}, {1, 3, 2}, {1, 1, 3}}, 2},
    {"a float array needs its rows in one column", 2, {{4, 1, 1}, {1, 2, 1}}, 1},
    {"floats beside three-column rows", 4, {{4, 1, 1}, {3, 3, 1}, {1, 3, 1}}, -1},
    {"sizes far past any limit saturate", 1 << 30, {{4, kHuge, kHuge}}, 0},
    {"a negative limit holds nothing", -5, {{1, 1, 1}}, 0},
};

TEST(PackingLayoutTest, FitsOrNamesTheShapeLeftOver) {
  for (const LayoutCase& c : kCases) {
    EXPECT_EQ(firstShapeThatDoesNotFit(c.shapes.data(), c.shapes.size(), c.maxRows), c.failing) << c.what;
  }
}

}  // namespace
}  // namespace esslc
