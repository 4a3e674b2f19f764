/*
 * Checks the table that turns texts into atom numbers and back. InitAtoms fills in the fixed
 * tokens and the known names, InternString finds a text or gives it the next free number, and
 * GetAtomString and AtomText lead from number to text. RewindAtoms drops the added texts, after
 * which StartAtoms must run before the table is used again; FreeAtoms ends its life. The tests
 * cover lookups, growth, rewinding and colliding texts, and count new atoms from kFirstNewAtom.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "preprocessor/atom_table.h"

namespace esslc {
namespace {

// The fixed tokens end at 289; the directive names and the macros every
// shader has follow, so that a parse finds them rather than adding them.
constexpr int kFirstNewAtom = 314;

// Gives each test a newly initialised table. Size 0 names no size of its own, while later tests
// ask for 61 or 401 slots.
class AtomTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitAtoms(&table, 0)); }
  void TearDown() override { FreeAtoms(&table); }
  AtomTable table;
};

TEST_F(AtomTableTest, DescribesValuesThatNameNoAtom) {
  EXPECT_STREQ(GetAtomString(&table, 0), "<null atom>");
  EXPECT_STREQ(GetAtomString(&table, -1), "<EOF>");
  // nextAtom is the number the next new text will get, so it is the first one past the valid
  // range. Only 0 and -1 have descriptions of their own; other numbers outside the range share
  // one.
  EXPECT_STREQ(GetAtomString(&table, table.nextAtom), "<invalid atom>");
  EXPECT_STREQ(GetAtomString(&table, -7), "<invalid atom>");
}

TEST_F(AtomTableTest, FixedAtomsSpellTheirTokens) {
  EXPECT_EQ(table.nextAtom, kFirstNewAtom);
  EXPECT_STREQ(GetAtomString(&table, 289), "<*** end fixed atoms ***>");
  EXPECT_STREQ(GetAtomString(&table, 290), "bind");
  // Interning a known text must find it and add nothing; 293 lies below kFirstNewAtom.
  EXPECT_EQ(InternString(&table, "define"), 293);
  // Atom 313 is the last one filled in beforehand, so the names after the end marker take 290 to
  // 313.
  EXPECT_STREQ(GetAtomString(&table, kFirstNewAtom - 1), "GL_FRAGMENT_PRECISION_HIGH");
  // A one-character token has its character code as its atom, so '#' can be passed directly.
  EXPECT_STREQ(AtomText(&table, '#'), "#");
  EXPECT_STREQ(AtomText(&table, 257), "&&");
  EXPECT_STREQ(AtomText(&table, 276), "||");
  EXPECT_STREQ(AtomText(&table, 283), "|=");
  EXPECT_STREQ(AtomText(&table, 288), "%>");
  EXPECT_STREQ(AtomText(&table, 270), "<ident>");
  // Codes without a token of their own spell the text of atom 0.
  EXPECT_STREQ(AtomText(&table, 266), "<undefined>");
  EXPECT_STREQ(AtomText(&table, 258), "<undefined>");
  EXPECT_STREQ(AtomText(&table, '$'), "<undefined>");
  // Fixed tokens can also be found by their spelling, not just by number.
  EXPECT_EQ(InternString(&table, "<<="), 281);
}

TEST_F(AtomTableTest, NewTextsGetAtomsInOrderOfFirstInterning) {
  EXPECT_EQ(InternString(&table, "alpha"), kFirstNewAtom);
  EXPECT_EQ(InternString(&table, "beta"), kFirstNewAtom + 1);
  // A repeated text gets its first number back and uses up none: the answer is 314 again, not 316.
  EXPECT_EQ(InternString(&table, "alpha"), kFirstNewAtom);
  EXPECT_STREQ(GetAtomString(&table, kFirstNewAtom + 1), "beta");
}

TEST_F(AtomTableTest, ReversesBitsIntoTwentyBits) {
  // Bit 0 moves to bit 19, bit 1 to bit 18 and so on. 1 therefore becomes 0x80000, and 3, with
  // bits 0 and 1 set, becomes 0xC0000. Numbers that name no atom give 0.
  EXPECT_EQ(ReversedAtom(&table, 1), 0x80000);
  EXPECT_EQ(ReversedAtom(&table, 2), 0x40000);
  EXPECT_EQ(ReversedAtom(&table, 3), 0xC0000);
  EXPECT_EQ(ReversedAtom(&table, 0), 0);
  EXPECT_EQ(ReversedAtom(&table, table.nextAtom), 0);
  EXPECT_EQ(ReverseAtomBits(0x100000), 1);  // 21 bits: reversed in their own width
}

TEST_F(AtomTableTest, RebuildKeepsEveryAtom) {
  std::vector<int> atoms;
  for (int i = 0; i < 20000; ++i) atoms.push_back(InternString(&table, ("name" + std::to_string(i)).c_str()));
  // 20000 texts cannot fit into 2047 slots of one entry each, so the table must have been rebuilt
  // along the way.
  EXPECT_GT(table.hashSize, 2047);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(atoms[i], kFirstNewAtom + i);
    ASSERT_STREQ(GetAtomString(&table, atoms[i]), ("name" + std::to_string(i)).c_str());
    // Interning each name again proves that lookups still reach it in the rebuilt table; reading
    // the text by number alone would not show that.
    ASSERT_EQ(InternString(&table, ("name" + std::to_string(i)).c_str()), atoms[i]);
  }
  EXPECT_EQ(InternString(&table, "&&"), 257);
}

TEST_F(AtomTableTest, SmallTableGrowsWithoutLosingTexts) {
  // The table from SetUp is released first because this test starts it again at another size.
  // TearDown frees the second one.
  FreeAtoms(&table);
  ASSERT_TRUE(InitAtoms(&table, 61));
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(InternString(&table, ("t" + std::to_string(i)).c_str()), kFirstNewAtom + i);
  }
  for (int i = 0; i < 500; ++i) ASSERT_STREQ(AtomText(&table, kFirstNewAtom + i), ("t" + std::to_string(i)).c_str());
}

// A parse leaves the thread's table as a fresh one would be, so the next
// parse gives out the same atoms and reports the same collisions.
TEST_F(AtomTableTest, RewindingForgetsEveryAddedTextAndKeepsTheFixedOnes) {
  AtomTable fresh;
  ASSERT_TRUE(InitAtoms(&fresh, 0));
  // The second round shows that a rewound table can be filled and rewound again with the same
  // result.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 600; ++i) {
      ASSERT_EQ(InternString(&table, ("name" + std::to_string(i)).c_str()), kFirstNewAtom + i);
    }
    EXPECT_EQ(InternString(&table, "define"), 293);
    RewindAtoms(&table);
    // 600 names leave the table small enough for the rewind to keep its storage, unlike the 20000
    // in the next test.
    ASSERT_NE(table.hash, nullptr);
    ASSERT_TRUE(StartAtoms(&table));
    EXPECT_EQ(table.nextAtom, fresh.nextAtom);
    EXPECT_EQ(table.stringsUsed, fresh.stringsUsed);
    EXPECT_EQ(table.hashCount, fresh.hashCount);
    ASSERT_EQ(table.hashSize, fresh.hashSize);
    // The slots are compared one by one, since a leftover entry would push later texts to other
    // slots even if all the counts agreed.
    for (int i = 0; i < fresh.hashSize; ++i) {
      ASSERT_EQ(table.hash[i].textOffset, fresh.hash[i].textOffset) << i;
      ASSERT_EQ(table.hash[i].atom, fresh.hash[i].atom) << i;
    }
    EXPECT_STREQ(GetAtomString(&table, kFirstNewAtom), "<invalid atom>");
  }
  FreeAtoms(&fresh);
}

TEST_F(AtomTableTest, ATableThatGrewIsFreedAtTheRewindAndStartsAfresh) {
  for (int i = 0; i < 20000; ++i) ASSERT_NE(InternString(&table, ("name" + std::to_string(i)).c_str()), 0);
  RewindAtoms(&table);
  EXPECT_EQ(table.hash, nullptr);
  ASSERT_TRUE(StartAtoms(&table));
  EXPECT_EQ(table.nextAtom, kFirstNewAtom);
  // "name7" was atom 321 before the rewind. As the first text added afterwards it now gets 314, so
  // nothing of the old numbering is left.
  EXPECT_EQ(InternString(&table, "name7"), kFirstNewAtom);
}

// The table's own hash: first index and probe step of a text.
std::pair<int, int> ProbePath(const std::string& text, int size) {
  // Shifts right with sign fill without shifting a negative number: for -5 by 1, ~v is 4, half of
  // it is 2, and ~2 gives -3.
  auto shift = [](int32_t v, int n) { return v < 0 ? ~(~v >> n) : v >> n; };
  int32_t h = 0;
  int32_t d = 0;
  for (char c : text) {
    // Going through signed char extends the sign whether or not plain char is signed. The sums
    // that follow use unsigned numbers so that they wrap instead of overflowing.
    uint32_t b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    h = static_cast<int32_t>((b * 197u + static_cast<uint32_t>(h) * 13507u) ^ static_cast<uint32_t>(shift(h, 2)));
    d = static_cast<int32_t>((static_cast<uint32_t>(d) * 729u + b * 37u) ^ static_cast<uint32_t>(shift(d, 1)));
  }
  return {static_cast<int>((static_cast<uint32_t>(h) & 0x7FFFFFFFu) % size),
          static_cast<int>(static_cast<uint32_t>(d) % size)};
}

TEST(AtomTableCollisions, TextsSharingAProbePathStillGetTheirOwnAtoms) {
  constexpr int kSize = 401;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789_";
  auto findColliding = [&]() -> std::vector<std::string> {
    // One bucket for each pair of index and step, 401 * 401 = 160801 in all. The 37^4 = 1874161
    // candidates average more than eleven to a bucket, so a bucket of eight is to be expected
    // before they run out.
    std::vector<std::vector<std::string>> byPath(kSize * kSize);
    for (char a : letters)
      for (char b : letters)
        for (char c : letters)
          for (char e : letters) {
            std::string text{'k', a, b, c, e};
            std::pair<int, int> path = ProbePath(text, kSize);
            auto& bucket = byPath[path.first * kSize + path.second];
            bucket.push_back(text);
            if (bucket.size() == 8) return bucket;
          }
    return {};
  };
  std::vector<std::string> colliding = findColliding();
  ASSERT_EQ(colliding.size(), 8u);
  AtomTable table;
  ASSERT_TRUE(InitAtoms(&table, kSize));
  std::vector<int> atoms;
  for (const std::string& text : colliding) atoms.push_back(InternString(&table, text.c_str()));
  EXPECT_EQ(table.hashSize, kSize);  // sparse: placed without growing
  for (std::size_t i = 0; i < colliding.size(); ++i) {
    EXPECT_EQ(atoms[i], kFirstNewAtom + static_cast<int>(i));
    // All eight texts share first index and step, so each lookup passes the earlier ones and has
    // to compare texts to stop at its own.
    EXPECT_EQ(InternString(&table, colliding[i].c_str()), atoms[i]);
    EXPECT_STREQ(AtomText(&table, atoms[i]), colliding[i].c_str());
  }
  FreeAtoms(&table);
}

}  // namespace
}  // namespace esslc
