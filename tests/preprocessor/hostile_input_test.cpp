// Inputs built to crash, hang or exhaust the preprocessor: each must end in
// a reported error, quickly, within a small stack.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <functional>
#include <string>

#include "case_table.h"
#include "preprocessor/expansion_limits.h"

namespace esslc::testing {
namespace {

constexpr std::size_t kSmallStack = 1 << 20;

// Runs `work` on a thread whose stack is only 1 MiB.
void RunOnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
  pthread_t thread;
  // pthread_create wants a plain function pointer, so the lambda captures nothing and receives the
  // work through its argument.
  auto body = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The thread gets a pointer to the caller's function object. The join below keeps that object
  // alive long enough and ensures that results written by the work are complete before a test
  // reads them.
  ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Drains fillBuffer without keeping the tokens.
struct Drained {
  long tokens = 0;
  std::string lastToken;
  RecordingServices services;
};

// Returns nothing because ASSERT_TRUE needs a void function; results go out through the pointer.
// Setup, reading and teardown all happen here, on whichever thread runs the call.
void Drain(const std::string& source, Drained* out) {
  ASSERT_TRUE(SetUpPreprocessor());
  const char* strings[] = {source.c_str()};
  StartStrings(1, strings, nullptr, &out->services);
  char buffer[8192];
  for (int n = fillBuffer(buffer, sizeof buffer); n > 0; n = fillBuffer(buffer, sizeof buffer)) {
    ++out->tokens;
    // Only the latest token is kept, so inputs that expand to very many tokens do not fill memory.
    // The copy goes by the returned length.
    out->lastToken.assign(buffer, n);
  }
  TearDownPreprocessor();
}

std::string Log(const Drained& drained) {
  std::string log;
  // Each message gets a newline here, so whole-log comparisons end in \n while a single entry of
  // messages does not.
  for (const std::string& message : drained.services.messages) log += message + "\n";
  return log;
}

std::string Repeat(const std::string& text, int count) {
  std::string result;
  result.reserve(text.size() * count);
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

class IfArithmetic : public ::testing::TestWithParam<Case> {};
TEST_P(IfArithmetic, WrapsAndRejectsDivisionByZero) { ExpectCase(GetParam()); }

// -2147483647 - 1 spells the smallest 32-bit value, which cannot be written directly. Sums and
// products wrap: 65536 * 65536 is 2^32 and leaves 0. Dividing the smallest value by -1 gives
// itself again with remainder 0, a case that traps on some processors if passed straight to the
// hardware. Division rounds towards zero, and a shift by -1 acts as a shift by 31. Division or
// remainder by zero is an error, but the group is still read.
INSTANTIATE_TEST_SUITE_P(Hostile, IfArithmetic, ::testing::Values(
    Case{"#if 2147483647 + 1 == -2147483647 - 1\nyes\n#endif\n", "yes", ""},
    Case{"#if 65536 * 65536 == 0 && -(-2147483647 - 1) == -2147483647 - 1\nyes\n#endif\n", "yes", ""},
    Case{"#if (-2147483647 - 1) / -1 == -2147483647 - 1 && (-2147483647 - 1) % -1 == 0\nyes\n#endif\n", "yes", ""},
    Case{"#if -7 / 2 == -3 && -7 % 2 == -1 && 1 << -1 == -2147483647 - 1\nyes\n#endif\n", "yes", ""},
    Case{"#if 1 / 0\nyes\n#endif\n", "yes", "ERROR: 0:1: incorrect preprocessor directive\n"},
    Case{"#if 1 % (2 - 2)\nyes\n#endif\n", "yes", "ERROR: 0:1: incorrect preprocessor directive\n"}));

TEST(HostileInput, DeeplyNestedIfExpressionIsAnErrorNotACrash) {
  // Three shapes that each nest in a different way: brackets, unary operators and the right side
  // of an addition. The blank in "- " keeps two minus signs from being read as one token.
  for (const std::string& condition : {Repeat("(", 100000) + "1", Repeat("- ", 100000) + "1",
                                       Repeat("1 + (", 100000) + "1"}) {
    Drained drained;
    RunOnSmallStack([&] { Drain("#if " + condition + "\nyes\n#endif\n", &drained); });
    // Only the first message is fixed, as others may follow it. at(0) throws if nothing was
    // reported.
    EXPECT_EQ(drained.services.messages.at(0), "ERROR: 0:1: #if expression nests too deeply") << Log(drained);
    EXPECT_EQ(drained.lastToken, "yes");
  }
}

TEST(HostileInput, DeeplyNestedMacroArgumentsAreAnErrorNotACrash) {
  std::string source = "#define F(x) x\n" + Repeat("F(", 1000) + "1" + Repeat(")", 1000) + "\n";
  Drained drained;
  RunOnSmallStack([&] { Drain(source, &drained); });
  EXPECT_EQ(Log(drained), "ERROR: 0:2: macro calls nest too deeply in macro arguments\n");
}

TEST(HostileInput, VeryDeeplyNestedMacroArgumentsEndInABudgetError) {
  // Every nesting level replays the rest of the call, so the token budget
  // runs out before the nesting limit is reached.
  std::string source = "#define F(x) x\n" + Repeat("F(", 100000) + "1" + Repeat(")", 100000) + "\n";
  Drained drained;
  RunOnSmallStack([&] { Drain(source, &drained); });
  EXPECT_EQ(Log(drained), "ERROR: 0:2: macro expansion produces too many tokens\n");
}

TEST(HostileInput, NestedMacroCallsWithinTheLimitExpand) {
  // 60 levels must work while 1000 must not, so the limit lies between the two. Each call hands
  // its argument through once, which leaves the single token 1.
  std::string source = "#define F(x) x\n" + Repeat("F(", 60) + "1" + Repeat(")", 60) + "\n";
  Drained drained;
  RunOnSmallStack([&] { Drain(source, &drained); });
  EXPECT_EQ(Log(drained), "");
  EXPECT_EQ(drained.tokens, 1);
  EXPECT_EQ(drained.lastToken, "1");
}

TEST(HostileInput, MacroArgumentsInIfConditionNestBoundedToo) {
  // The same nesting as in the earlier test, but inside a condition, where the arguments are read
  // while a directive is being handled. The nesting error must be the only message.
  std::string source = "#define F(x) x\n#if " + Repeat("F(", 1000) + "1" + Repeat(")", 1000) + "\n#endif\n";
  Drained drained;
  RunOnSmallStack([&] { Drain(source, &drained); });
  EXPECT_EQ(Log(drained), "ERROR: 0:2: macro calls nest too deeply in macro arguments\n");
}

// Each level doubles: 2^40 tokens unless the budget stops it.
std::string DoublingMacros(const std::string& first, const std::string& body, int levels) {
  std::string source = "#define M0 " + first + "\n";
  for (int i = 1; i <= levels; ++i) {
    std::string previous = "M" + std::to_string(i - 1);
    std::string text = body;
    // Replaces each P by the previous macro's name and continues behind the inserted text. With
    // body "P P", M1 becomes "M0 M0" and M2 becomes "M1 M1", so M2 yields four copies of first.
    for (std::size_t at = text.find('P'); at != std::string::npos; at = text.find('P', at + previous.size())) {
      text.replace(at, 1, previous);
    }
    source += "#define M" + std::to_string(i) + " " + text + "\n";
  }
  return source + "M" + std::to_string(levels) + "\nnever\n";
}

TEST(HostileInput, ExponentialExpansionStopsAtTheTokenBudget) {
  auto start = std::chrono::steady_clock::now();
  Drained drained;
  Drain(DoublingMacros("x", "P P", 40), &drained);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Log(drained), "ERROR: 0:42: macro expansion produces too many tokens\n");
  EXPECT_LE(drained.tokens, kMaxExpandedTokens);
  // The budget error ends the parse instead of skipping one expansion, so the line after the use
  // is not reached.
  EXPECT_NE(drained.lastToken, "never");
  EXPECT_LT(seconds, 60.0);
}

TEST(HostileInput, ExponentialArgumentPrescanStopsAtABudget) {
  // The long name makes the copied arguments grow in size as well as in number. Either budget may
  // run out first, so both messages are accepted below.
  std::string name(120, 'n');
  std::string source = "#define D(x) x x\n" + Repeat("D(", 40) + name + Repeat(")", 40) + "\nnever\n";
  auto start = std::chrono::steady_clock::now();
  Drained drained;
  RunOnSmallStack([&] { Drain(source, &drained); });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string log = Log(drained);
  bool budget = log == "ERROR: 0:2: macro arguments grow too large\n" ||
                log == "ERROR: 0:2: macro expansion produces too many tokens\n";
  EXPECT_TRUE(budget) << log;
  EXPECT_NE(drained.lastToken, "never");
  EXPECT_LT(seconds, 60.0);
}

TEST(HostileInput, ExpansionWithinTheBudgetIsComplete) {
  Drained drained;
  Drain(DoublingMacros("x", "P P", 16), &drained);
  EXPECT_EQ(Log(drained), "");
  // Sixteen doublings give 65536 copies of x, and the closing "never" is one more. Here it must
  // arrive, since the budget is not used up.
  EXPECT_EQ(drained.tokens, (1 << 16) + 1);
  EXPECT_EQ(drained.lastToken, "never");
}

TEST(HostileInput, ManyMacrosAndLongChainsStayFast) {
  std::string source;
  const int count = 50000;
  // Each macro names the next, and m50000 is never defined, so the chain ends in that name.
  // Following it with one call per step would not fit the small stack.
  for (int i = 0; i < count; ++i) source += "#define m" + std::to_string(i) + " m" + std::to_string(i + 1) + "\n";
  source += "m0\n";
  auto start = std::chrono::steady_clock::now();
  Drained drained;
  RunOnSmallStack([&] { Drain(source, &drained); });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Log(drained), "");
  EXPECT_EQ(drained.lastToken, "m" + std::to_string(count));
  EXPECT_LT(seconds, 30.0);
}

TEST(HostileInput, LongLinesAndHugeTextsStayBounded) {
  Drained drained;
  std::string source = "#pragma " + Repeat("x ", 100000) + "\n#error " + Repeat("y ", 100000) + "\n" +
                       std::string(1 << 20, 'z') + " \"" + std::string(1 << 20, 's') + "\"";
  Drain(source, &drained);
  EXPECT_EQ(drained.tokens, 2);
  EXPECT_EQ(drained.lastToken, "<string-const>");
}

TEST(HostileInput, TwoParsesInARowBehaveAlike) {
  const std::string source =
      "#define F(x) x x\n#if 1\n#ifdef GL_ES\n#else\n#endif\nF(a) __LINE__ b\n#undef GL_ES\n#extension e : enable\n";
  PreprocessResult first = Preprocess(source);
  // A parse that stops in the middle of everything: open groups, a busy
  // macro, a limit hit.
  Drained aborted;
  Drain(DoublingMacros("x", "P P", 30) + "\n#if 1\n", &aborted);
  PreprocessResult second = Preprocess(source);
  EXPECT_EQ(first.text(), "a a 6 b");
  EXPECT_EQ(first.text(), second.text());
  EXPECT_EQ(first.log(), second.log());
  EXPECT_EQ(first.tokenLocations, second.tokenLocations);
  // GL_ES must be defined again although both earlier parses of the source removed it.
  EXPECT_EQ(Preprocess("#ifdef GL_ES\nyes\n#endif\n").text(), "yes");
}

TEST(HostileInput, SetUpAndTearDownAreSafeInAnyOrder) {
  TearDownPreprocessor();
  char buffer[16];
  // Without a source, fillBuffer answers 0, the same as at the end of the input, both before any
  // setup and after one.
  EXPECT_EQ(fillBuffer(buffer, sizeof buffer), 0);
  ASSERT_TRUE(SetUpPreprocessor());
  ASSERT_TRUE(SetUpPreprocessor());
  EXPECT_EQ(fillBuffer(buffer, sizeof buffer), 0);
  TearDownPreprocessor();
  TearDownPreprocessor();
}

}  // namespace
}  // namespace esslc::testing
