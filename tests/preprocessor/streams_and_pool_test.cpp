/*
 * Tests the parts below the scanner directly: the memory pool, the token recordings that store
 * macro bodies, and the collision reports of the atom table. The pool tests own their pools and
 * need no preprocessor. The stream and atom tests work on shared state such as atable, so they run
 * between SetUpPreprocessor and TearDownPreprocessor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "preprocessor/atom_table.h"
#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_tokens.h"
#include "preprocessor/token_recording.h"
#include "recording_services.h"

namespace esslc {
namespace {

// Geometry that is refused comes back as null. Zeros choose the defaults, chunks of 65536 bytes
// and an alignment of 8.
TEST(MemPool, RejectsBadGeometry) {
  EXPECT_EQ(CreatePool(4096, 3), nullptr);
  EXPECT_EQ(CreatePool(16, 8), nullptr);
  EXPECT_EQ(CreatePool(100, 8), nullptr);
  MemPool* pool = CreatePool(0, 0);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->chunkSize, 65536u);
  EXPECT_EQ(pool->alignment, 8u);
  FreePool(pool);
}

// Shared by the pool tests, so each clears it before adding its cleanups.
std::vector<int> cleanupOrder;
void NoteCleanup(void* argument) { cleanupOrder.push_back(*static_cast<int*>(argument)); }

TEST(MemPool, AlignsSmallAndLargeBlocksAndRunsCleanupsNewestFirst) {
  MemPool* pool = CreatePool(256, 16);
  ASSERT_NE(pool, nullptr);
  // With chunks of 256 bytes, 300 and 10000 are larger than a chunk, and 0 is a permitted size.
  // Filling each block to its full size lets the sanitizers see one that is too short.
  for (std::size_t size : {1u, 0u, 17u, 300u, 5u, 10000u}) {
    auto* block = static_cast<unsigned char*>(PoolAlloc(pool, size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
    std::memset(block, 0xAB, size);
  }
  static int first = 1, second = 2;
  cleanupOrder.clear();
  PoolAddCleanup(pool, NoteCleanup, &first);
  PoolAddCleanup(pool, NoteCleanup, &second);
  FreePool(pool);
  EXPECT_EQ(cleanupOrder, (std::vector<int>{2, 1}));
}

TEST(MemPool, ResetRunsCleanupsOnceAndKeepsTheCurrentChunk) {
  MemPool* pool = CreatePool(256, 16);
  ASSERT_NE(pool, nullptr);
  PoolAlloc(pool, 8);
  PoolAlloc(pool, 10000);
  PoolAlloc(pool, 200);  // into a second chunk, the current one
  static int only = 1;
  cleanupOrder.clear();
  PoolAddCleanup(pool, NoteCleanup, &only);
  // A reset runs the cleanups and forgets them: the later resets and FreePool must leave the order
  // at {1}.
  ResetPool(pool);
  EXPECT_EQ(cleanupOrder, (std::vector<int>{1}));
  for (std::size_t size : {100u, 100u, 5000u, 3u}) {
    auto* block = static_cast<unsigned char*>(PoolAlloc(pool, size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
    std::memset(block, 0xCD, size);
  }
  // The second reset in a row finds a pool with nothing allocated since the first.
  ResetPool(pool);
  ResetPool(pool);
  std::memset(PoolAlloc(pool, 200), 0xEF, 200);
  FreePool(pool);
  EXPECT_EQ(cleanupOrder, (std::vector<int>{1}));
  MemPool* unused = CreatePool(0, 0);
  ResetPool(unused);  // a pool that never took a chunk
  FreePool(unused);
}

class StreamTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body.
  void SetUp() override { ASSERT_TRUE(SetUpPreprocessor()); }
  void TearDown() override { TearDownPreprocessor(); }
};

// Codes beyond one character are stored as single bytes from 0x80 up. "(" takes a second byte for
// its intValue, and a code without an encoding adds nothing, so five tokens give 1 + 1 + 1 + 2 + 0
// = 5 bytes.
TEST_F(StreamTest, EncodesTokenCodesInOneByte) {
  TokenRecording* stream = CreateStream("codes", nullptr);
  PreTokenValue value{};
  AppendStreamToken(stream, TOKEN_AND_OP, &value);
  AppendStreamToken(stream, TOKEN_RIGHT_BRACE_ALT, &value);
  AppendStreamToken(stream, ';', &value);
  value.intValue = 1;
  AppendStreamToken(stream, '(', &value);
  AppendStreamToken(stream, kNonAsciiChar, &value);  // has no encoding
  ASSERT_EQ(stream->byteCount, 5u);
  const unsigned char* data = stream->first->data;
  EXPECT_EQ(data[0], 0x81);
  EXPECT_EQ(data[1], 0xA0);
  EXPECT_EQ(data[2], ';');
  EXPECT_EQ(data[3], '(');
  EXPECT_EQ(data[4], 1);
  DestroyStream(stream);
}

TEST_F(StreamTest, ReplaysTextsAndValuesAcrossBlocks) {
  TokenRecording* stream = CreateStream("long", nullptr);
  PreTokenValue value{};
  const int count = 200;
  for (int i = 0; i < count; ++i) {
    // Only the text is set for the integer. The 31 expected on replay is never stored in value
    // here, so it has to come from "0x1F".
    std::strcpy(value.text, "0x1F");
    AppendStreamToken(stream, TOKEN_INT_CONST, &value);
    std::strcpy(value.text, "2.5e1");
    value.floatValue = 25.0f;  // a float is replayed with the value it was recorded with
    AppendStreamToken(stream, TOKEN_FLOAT_CONST, &value);
    value.atom = InternString(&atable, "identifier_name");
    AppendStreamToken(stream, TOKEN_IDENT, &value);
  }
  // More than four blocks are filled, so the replay has to cross block ends.
  EXPECT_GT(stream->byteCount, static_cast<std::size_t>(kStreamBlockSize) * 4);
  // The second pass shows that a recording can be replayed again after RestartStream.
  for (int pass = 0; pass < 2; ++pass) {
    RestartStream(stream);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(NextStreamToken(stream, &value), TOKEN_INT_CONST);
      ASSERT_STREQ(value.text, "0x1F");
      ASSERT_EQ(value.intValue, 31);
      ASSERT_EQ(NextStreamToken(stream, &value), TOKEN_FLOAT_CONST);
      ASSERT_EQ(value.floatValue, 25.0f);
      ASSERT_EQ(NextStreamToken(stream, &value), TOKEN_IDENT);
      ASSERT_STREQ(AtomText(&atable, value.atom), "identifier_name");
    }
    EXPECT_EQ(NextStreamToken(stream, &value), kEndOfInput);
  }
  DestroyStream(stream);
}

TEST(AtomCollisions, DiagnosticsReportAFailedLookupWhenSwitchedOn) {
  testing::RecordingServices services;
  ASSERT_TRUE(SetUpPreprocessor());
  // No source is needed; this only gives the preprocessor the services that receive the reports.
  StartStrings(0, nullptr, nullptr, &services);
  SetAtomCollisionDiagnostics(true);
  // Names are added until one finds its first four entries taken. The loop stops at that first
  // report, so the messages belong to a single failed lookup.
  for (int i = 0; i < 5000 && services.messages.empty(); ++i) InternString(&atable, ("c" + std::to_string(i)).c_str());
  SetAtomCollisionDiagnostics(false);
  TearDownPreprocessor();
  // One headline, one line for the new string and one for each of four tries make six, which puts
  // try 4 at index 5.
  ASSERT_EQ(services.messages.size(), 6u);
  EXPECT_EQ(services.messages[0],
            "ERROR: 0:1: *** Hash failed with more than 3 collisions. Must increase hash table size. ***");
  // Only the beginning is compared, since the name and the entries depend on the hash.
  EXPECT_EQ(services.messages[1].rfind("ERROR: 0:1: *** New string \"c", 0), 0u) << services.messages[1];
  EXPECT_EQ(services.messages[2].rfind("ERROR: 0:1: *** Collides on try 1 at hash entry ", 0), 0u);
  EXPECT_EQ(services.messages[5].rfind("ERROR: 0:1: *** Collides on try 4 at hash entry ", 0), 0u);
}

}  // namespace
}  // namespace esslc
