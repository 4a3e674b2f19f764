/*
 * Checks the text that InfoText builds for the log, from single prefixes and locations up to whole
 * messages, and that the two texts of an InfoSink stay apart. A location is one value packed from
 * a string number and a line by makeLocation, and it must come apart again without loss. The case
 * with a pool string also needs the process initialised and a current pool.
 */
#include "runtime/info_sink.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"

namespace esslc {
namespace {

TEST(InfoSinkTest, PrefixOfEveryMessageKind) {
  // Kinds outside the known set, above it (6) or below it (-1), share one fallback prefix,
  // compared byte for byte like the others.
  const struct {
    int kind;
    const char* prefix;
  } cases[] = {
      {EMsgNone, ""},
      {EMsgWarning, "WARNING: "},
      {EMsgError, "ERROR: "},
      {EMsgInternalError, "INTERNAL ERROR: "},
      {EMsgUnimplemented, "UNIMPLEMENTED: "},
      {EMsgNote, "NOTE: "},
      {6, "UNKOWN ERROR: "},
      {-1, "UNKOWN ERROR: "},
  };
  for (const auto& c : cases) {
    InfoText text;
    text.appendPrefix(c.kind);
    EXPECT_EQ(text.str(), c.prefix) << "kind " << c.kind;
  }
}

TEST(InfoSinkTest, LocationFormats) {
  const struct {
    SourceLocation location;
    const char* expected;
  } cases[] = {
      {makeLocation(0, 12), "0:12: "},
      {makeLocation(0, 0), "0:? : "},
      {makeLocation(1, 0), "1:? : "},
      {makeLocation(3, 1), "3:1: "},
      {makeLocation(0, 65535), "0:65535: "},
      {makeLocation(0, 65536), "0:65536: "},
      {makeLocation(70000, 4000000000u), "70000:4000000000: "},
      {makeLocation(-1, 3), "-1:3: "},
      {makeLocation(32767, 0), "32767:? : "},
  };
  for (const auto& c : cases) {
    InfoText text;
    text.appendLocation(c.location);
    EXPECT_EQ(text.str(), c.expected) << "location " << c.location;
  }
}

TEST(InfoSinkTest, LocationPackingKeepsBothNumbersWhole) {
  // Extreme values in one half must not spill into the other: neither the sign bits of string -1
  // into the line, nor a line of all ones into the string.
  EXPECT_EQ(locationString(makeLocation(-1, 1)), -1);
  EXPECT_EQ(locationLine(makeLocation(-1, 0xFFFFFFFFu)), 0xFFFFFFFFu);
  EXPECT_EQ(locationString(makeLocation(-1, 0xFFFFFFFFu)), -1);
  EXPECT_EQ(locationLine(makeLocation(2, 65536)), 65536u);
  EXPECT_EQ(locationString(makeLocation(65536, 2)), 65536);
}

TEST(InfoSinkTest, MessagesWithAndWithoutLocation) {
  InfoText text;
  // Without a location argument no location is printed, not even the question mark form. The
  // message adds its own line end and keeps a trailing blank of the text.
  text.message(EMsgInternalError, "Unable to parse built-ins");
  text.message(EMsgError, "'foo' : undeclared identifier ", makeLocation(0, 3));
  text.message(6, "odd");
  text.message(EMsgWarning, "no line", makeLocation(1, 0));
  EXPECT_EQ(text.str(),
            "INTERNAL ERROR: Unable to parse built-ins\n"
            "ERROR: 0:3: 'foo' : undeclared identifier \n"
            "UNKOWN ERROR: odd\n"
            "WARNING: 1:? : no line\n");
}

TEST(InfoSinkTest, PlainAppendsAreWrittenByteForByte) {
  ASSERT_TRUE(initializeProcess());
  PoolAllocator pool(8192, 16);
  // Setting the pool has an effect just on a thread that is set up, hence the initialisation
  // first; a PoolString that allocates without a current pool ends the process.
  setCurrentPool(&pool);
  {
    // The inner block ends the string's life while its pool still exists and is current.
    PoolString name("pool string");
    InfoText text;
    // The %s must come out as written, not be taken as a format. INT32_MIN is the edge case for
    // integers, as its magnitude does not fit in an int32_t.
    text << "a%s\t" << name << ' ' << std::string("std") << ' ' << int32_t{0} << ' ' << int32_t{-42} << ' '
         << int32_t{INT32_MIN} << ' ' << int32_t{INT32_MAX};
    EXPECT_EQ(text.str(), "a%s\tpool string std 0 -42 -2147483648 2147483647");
  }
  setCurrentPool(nullptr);
}

TEST(InfoSinkTest, TheTwoTextsAreIndependentAndClearable) {
  InfoSink sink;
  sink.info << "log";
  sink.obj << "code";
  EXPECT_EQ(sink.info.str(), "log");
  EXPECT_EQ(sink.obj.str(), "code");
  sink.info.clear();
  EXPECT_TRUE(sink.info.empty());
  EXPECT_EQ(sink.obj.size(), 4u);
}

}  // namespace
}  // namespace esslc
