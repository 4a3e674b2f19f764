#include "output/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "types/pool_fixture.h"

namespace esslc {
namespace {

class NameTableTest : public PoolTest {};

// Enough names to grow the table several times, among them ones that differ
// in one character or only in length, and the empty name.
TEST_F(NameTableTest, EveryNameKeepsItsOwnRecordAndIndexAsTheTableGrows) {
  std::vector<std::string> names = {"", "a", "aa", "ab", "ba", "a_"};
  for (int i = 0; i < 500; ++i) names.push_back("v" + std::to_string(i));
  NameTable<int> table;
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    indexes.push_back(table.indexOf(names[i]));
    table.at(indexes.back()) = static_cast<int>(i) + 1;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(indexes[i], table.indexOf(names[i]));
    ASSERT_NE(nullptr, table.find(names[i]));
    EXPECT_EQ(static_cast<int>(i) + 1, *table.find(names[i]));
    EXPECT_EQ(names[i], table.entries()[indexes[i]].name);
  }
  EXPECT_EQ(names.size(), table.entries().size());
  EXPECT_EQ(nullptr, table.find("v500"));
  EXPECT_EQ(nullptr, table.find("b"));
  EXPECT_EQ(nullptr, NameTable<int>().find("a"));
  // A name met again is the same record, not a new one.
  table["a"] += 10;
  EXPECT_EQ(12, *table.find("a"));
  EXPECT_EQ(names.size(), table.entries().size());
}

}  // namespace
}  // namespace esslc
