// Generated 64 KiB inputs built to crash, hang or exhaust the compiler. Each
// is compiled with every option for both shader kinds and both rule sets on a
// 1 MiB stack, and must end in a verdict within the time and memory bounds,
// with the diagnostic that the limit it runs into reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bounds_support.h"

namespace esslc_bounds {
namespace {

// One row of the table in Attacks(). The row keeps a generator rather than text, so a source is
// built only when its own test runs and is gone afterwards, and listing the tests costs next to
// nothing.
struct Attack {
  // Becomes the last part of the test name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires of parameter names.
  const char* name;
  // Returns the source as the list of strings handed to the compiler together. Their lengths must
  // add up to no more than kAttackSize, which the test asserts before it compiles anything.
  std::function<std::vector<std::string>()> make;
  // A line the log must contain for every kind and rule set; empty: any verdict.
  std::string expected;
  // Attacks that spend the whole macro expansion budget take a quarter of a
  // second each; the preprocessor does not depend on the kind or rule set,
  // so two compiles cover them.
  bool everyConfig = true;
};

// The usual case of a source in a single string. ManyStrings and ManyStringsWithTokens build
// longer lists because there the number of strings is itself the load.
std::vector<std::string> One(const std::string& text) { return {text}; }

std::string Main(const std::string& body) { return "precision mediump float;\nvoid main() {\n" + body + "\n}\n"; }

// Source that fills the input with `text` repeated inside main.
std::vector<std::string> RepeatInMain(const std::string& declarations, const std::string& text) {
  return One(Fill("precision mediump float;\n" + declarations + "void main() {\n", text, "\n}\n"));
}

// `open` n times, `middle`, `close` n times as the expression of `statement`
// (with @ where the expression goes) inside main.
std::vector<std::string> NestInMain(const std::string& declarations, const std::string& statement,
                                    const std::string& open, const std::string& middle, const std::string& close) {
  // The statement must hold an @, and the first one is the split point: "float x = @;" gives
  // "float x = " before the nest and ";" after it. Without one, find returns npos, at + 1 wraps to
  // 0, and the whole statement would be written both before and after the nest.
  std::size_t at = statement.find('@');
  // The head of the statement goes into the prologue and its tail into the epilogue, so Nest
  // itself deals only with the repeated parts. An empty close, as in UnaryMinus, describes a
  // prefix that needs no closing text.
  return One(Nest("precision mediump float;\n" + declarations + "void main() {\n" + statement.substr(0, at), open,
                  middle, close, statement.substr(at + 1) + "\n}\n"));
}

// Like NestInMain with exactly `count` levels.
std::vector<std::string> NestCountInMain(const std::string& declarations, const std::string& statement,
                                         const std::string& open, const std::string& middle, const std::string& close,
                                         int count) {
  // The same split at @ as in NestInMain, and the same need for one in the statement.
  std::size_t at = statement.find('@');
  // Nothing here limits the length, so the caller must pick a count that fits. DeepDoLoops is the
  // tightest: 4500 levels of 14 bytes are 63000, and with the 64 bytes around them the source is
  // 63064 bytes long. Raising a count or lengthening a pattern can trip the size assertion in the
  // test.
  std::string source = "precision mediump float;\n" + declarations + "void main() {\n" + statement.substr(0, at);
  for (int i = 0; i < count; ++i) source += open;
  source += middle;
  // An empty open with a filled close makes a chain that grows to the right: "", "v", ".wzyx"
  // gives v.wzyx.wzyx and so on, each swizzle applied to the result of the one before.
  for (int i = 0; i < count; ++i) source += close;
  return One(source + statement.substr(at + 1) + "\n}\n");
}

// `#define M0 first`, then each Mi defined as body with P replaced by M(i-1).
std::string DoublingMacros(const std::string& first, const std::string& body, int levels) {
  // With the body "P P" the second line reads "#define M1 M0 M0", so Mn stands for 2 to the power
  // n copies of M0. Forty short lines thus describe about 1.1 million million copies. The text
  // starts with a directive, so whatever a caller puts before it must end in a line break.
  std::string source = "#define M0 " + first + "\n";
  for (int i = 1; i <= levels; ++i) {
    std::string previous = "M" + std::to_string(i - 1);
    // Each capital P in the body is a placeholder, so a body can't use that letter for anything
    // else. The text for M0 is written out unsearched, which is why "gl_Position = vec4(1.0) *
    // 2.0;" passes through intact.
    std::string text = body;
    // The search resumes behind the name just inserted, so inserted text is not scanned again.
    for (std::size_t at = text.find('P'); at != std::string::npos; at = text.find('P', at + previous.size())) {
      text.replace(at, 1, previous);
    }
    source += "#define M" + std::to_string(i) + " " + text + "\n";
  }
  return source;
}

// Numbered declarations: `pattern` with every % replaced by a counter, as many as fit.
std::string Numbered(const std::string& before, const std::string& pattern, const std::string& after,
                     std::size_t size = kAttackSize) {
  // The counter starts at 0, so the pattern "float v%;\n" yields v0, v1, v2 and so on. The pattern
  // must not be empty, since only the growing length ends the loop.
  std::string result = before;
  for (int i = 0;; ++i) {
    std::string item = pattern;
    // All marks in one item get the same number, so "struct S% { float x; } s%;" pairs S7 with s7.
    // Searching from the start again after each replacement ends, because the digits put in
    // contain no %.
    for (std::size_t at = item.find('%'); at != std::string::npos; at = item.find('%')) {
      item.replace(at, 1, std::to_string(i));
    }
    // The closing text is counted before the item is added, so the result stays within the size
    // and stops at a whole item, never in the middle of a declaration. If the opening and closing
    // text alone exceed the size, they are returned with no items between them.
    if (result.size() + item.size() + after.size() > size) break;
    result += item;
  }
  return result + after;
}

// Depth 2 with the leaf "float g;" gives "struct S0 { float f; struct S1 { float f; float g; } s1;
// } s0;". S0 is the outermost type and s0 a global variable, while s1 and deeper names are
// members, so the leaf is reached as s0.s1.g. The qualifier stands in front of the outermost
// structure only.
std::string NestedStructs(const std::string& qualifier, const std::string& leaf, int depth) {
  std::string source = "precision mediump float;\n" + qualifier;
  for (int i = 0; i < depth; ++i) source += "struct S" + std::to_string(i) + " { float f; ";
  source += leaf;
  // Counts down because the innermost structure is closed first. The last name written is
  // therefore s0, the variable, which DeepStructEquality relies on when it looks for "s0;" from
  // the end.
  for (int i = depth - 1; i >= 0; --i) source += " } s" + std::to_string(i) + ";";
  // Callers that need their own main cut the last 15 characters, which are "void main() {}" and
  // its line break, and keep the line break before it. This ending and every "size() - 15" in the
  // document have to change together.
  return source + "\nvoid main() {}\n";
}

// Loads the bookkeeping of string numbers instead of the text: 70002 strings that hold only 68
// bytes between them, so the size assertion is no obstacle.
std::vector<std::string> ManyStrings() {
  std::string source = Main("gl_Position = vec4(1.0);");
  std::vector<std::string> strings;
  // One character per string puts a string boundary inside every keyword, name and number, so the
  // scanner has to join tokens across strings before it reaches the long run of empty ones.
  for (char c : source) strings.push_back(std::string(1, c));
  while (strings.size() < 70000) strings.push_back("");
  // Strings 0 to 69999 are filled by now, so this is number 70000 and the bad character after it
  // is number 70001.
  strings.push_back("\n");
  strings.push_back("$");  // an error past string number 65535
  return strings;
}

// Here each string carries tokens, so crossing a boundary coincides with real parsing. The
// opening, 12999 statements of 5 bytes and the closing brace make 39 + 64995 + 2 = 65036 bytes, so
// there is little room to raise the 13000.
std::vector<std::string> ManyStringsWithTokens() {
  std::vector<std::string> strings = {"precision mediump float;\nvoid main() {\n"};
  while (strings.size() < 13000) strings.push_back("1.0;\n");
  strings.push_back("}\n");
  return strings;
}

// Puts raw bytes after a complete main, cycling through the range until the input is full. The
// range must not be empty: with first above last nothing would be appended and the outer loop
// would not end. Callers start at 1, and NulTruncates covers the zero byte separately.
std::string Bytes(unsigned first, unsigned last) {
  std::string result = "void main() {}\n";
  while (result.size() < kAttackSize) {
    // The size is tested for each byte too, so the input ends at exactly kAttackSize even in the
    // middle of a cycle. The counter is an unsigned int because a one-byte counter could never
    // pass 0xff and would loop forever.
    for (unsigned c = first; c <= last && result.size() < kAttackSize; ++c) result += static_cast<char>(c);
  }
  return result;
}

// A constant of a structure nested `depth` deep, built by nested constructors,
// compared and assigned.
std::vector<std::string> DeepStructConstants(int depth) {
  // The empty qualifier leaves s0 an ordinary global, which main has to be able to assign to.
  std::string source = NestedStructs("", "float g;", depth);
  // Drops the empty main, so that the constant and the real main can follow the structures.
  source = source.substr(0, source.size() - 15);
  std::string constructor;
  // Depth 2 gives "S0(1.0, S1(1.0, 1.0))". Each level passes 1.0 for its own f and the next
  // constructor for its structure member, and the innermost passes two numbers, for f and for the
  // leaf g. A leaf other than one float would no longer match.
  for (int i = 0; i < depth; ++i) constructor += "S" + std::to_string(i) + "(1.0, ";
  constructor += "1.0" + std::string(depth, ')');
  // The two comparisons differ on purpose: s0 == c has a variable on one side, while c == c has
  // constants on both and is open to folding. The assignment in front makes the compiler handle
  // the constant as a whole value as well.
  return One(source + "const S0 c = " + constructor + ";\nvoid main() { s0 = c; bool b = s0 == c && c == c; }\n");
}

// Calls of a function with `arguments` parameters of a structure of `fields` floats.
std::vector<std::string> CallsOverStructure(int fields, int arguments) {
  // For 2 fields and 2 arguments this writes "struct S { float m0; float m1; };", a uniform s of
  // that type, "void f(S a0, S a1) {}" and then "f(s,s);" as often as it fits. The parameter list
  // and the call are built in one loop so that their counts agree.
  std::string source = "precision mediump float;\nstruct S {";
  for (int i = 0; i < fields; ++i) source += " float m" + std::to_string(i) + ";";
  source += " };\nuniform S s;\nvoid f(";
  std::string call = "f(";
  for (int i = 0; i < arguments; ++i) {
    source += (i ? ", S a" : "S a") + std::to_string(i);
    call += i ? ",s" : "s";
  }
  // More fields leave less room for calls but make each signature longer. That trade is what
  // separates the 2000-field rows, which must reach the signature limit, from the one with 20
  // fields and 4 arguments, which expects no particular message.
  return One(Fill(source + ") {}\nvoid main() {\n", call + ");", "}\n"));
}

// The table is a local static, built on the first call, so it is complete whenever the
// registration at the end of the document asks for it, whatever the order in which other globals
// are initialised.
const std::vector<Attack>& Attacks() {
  // Expected texts are matched as substrings. Many begin at the quote that closes the offending
  // token, as in "' : memory exhausted", so that the row depends neither on the line nor on the
  // token at which the compiler gives up. Rows that spell out the position or the token pin those
  // down too.
  static const std::vector<Attack> attacks = {
      // Nesting in expressions.
      {"Parentheses", [] { return NestInMain("", "float x = @;", "(", "1.0", ")"); }, "' : memory exhausted"},
      {"UnaryMinus", [] { return NestInMain("", "float x = @;", "-+", "1.0", ""); }, "' : memory exhausted"},
      {"UnaryNot", [] { return NestInMain("", "bool b = @;", "!", "true", ""); }, "' : memory exhausted"},
      {"PrefixIncrement", [] { return NestInMain("", "float x; x = @;", "++", "x", ""); }, "' : memory exhausted"},
      {"FunctionArguments", [] { return NestInMain("float f(float a) { return a; }\n", "float x = @;", "f(", "1.0", ")"); }, "' : memory exhausted"},
      {"Constructors", [] { return NestInMain("", "vec4 v = @;", "vec4(", "1.0", ")"); }, "' : memory exhausted"},
      {"ScalarConstructors", [] { return NestInMain("", "float x = @;", "float(", "1.0", ")"); }, "'(' : expression too deeply nested"},
      {"MatrixConstructors", [] { return NestInMain("", "mat4 m = @;", "mat4(", "1.0", ")"); }, ""},
      {"ConstantConstructors", [] { return NestInMain("", "const mat4 m = @;", "mat4(", "1.0", ")"); }, ""},
      {"ArrayIndexing", [] { return NestInMain("", "int a[2]; int x = @;", "a[", "0", "]"); }, "' : memory exhausted"},
      {"SwizzleChain", [] { return RepeatInMain("vec4 v;\n", "v = v.xyzw.wzyx.xxyy.yyzz.wwww;\n"); }, ""},
      {"LongSwizzleChain", [] { return One(Fill(Main("") + "vec4 v; vec4 f() { return v", ".wzyx", "; }\n")); }, "'.' : expression too deeply nested"},
      {"FieldChain", [] { return One(Fill("precision mediump float;\nstruct S { vec4 v; };\nS s;\nvoid main() { float x = s.v", ".x", "; }\n")); }, "too many errors and warnings (limit is 1000)"},
      {"Ternaries", [] { return NestInMain("", "float x = @;", "true ? 1.0 : ", "1.0", ""); }, "' : memory exhausted"},
      {"TernariesInCondition", [] { return NestInMain("", "float x = @ ? 1.0 : 0.0;", "(true ? ", "true", " : false)"); }, ""},
      {"BinaryChain", [] { return One(Fill(Main("") + "float f(float x) { return x", " + x", "; }\n")); }, "'+' : expression too deeply nested"},
      {"ConstantBinaryChain", [] { return One(Fill(Main("") + "float f() { return 1.0", " + 1.0", "; }\n")); }, "'+' : expression too deeply nested"},
      {"AssignmentChain", [] { return One(Fill(Main("") + "void f() { float x; x", " = x", "; }\n")); }, ""},
      {"CommaChain", [] { return One(Fill(Main("") + "void f() { float x; x", ", x", "; }\n")); }, "',' : expression too deeply nested"},
      {"CommaInParentheses", [] { return NestInMain("", "float x = @;", "(1.0, ", "1.0", ")"); }, ""},
      // Just inside the limits: the deepest trees every pass has to walk.
      {"DeepUnary", [] { return NestCountInMain("uniform float u;\n", "float x = @;", "-", "u", "", 2040); }, ""},
      {"DeepCalls", [] { return NestCountInMain("uniform float u;\nfloat f(float a) { return a; }\n", "float x = @;", "f(", "u", ")", 2040); }, ""},
      {"DeepConstructors", [] { return NestCountInMain("uniform float u;\n", "vec4 x = @;", "vec4(", "u", ")", 2040); }, ""},
      {"DeepConstantConstructors", [] { return NestCountInMain("", "vec4 x = @;", "vec4(", "1.0", ")", 2040); }, ""},
      {"DeepTernaries", [] { return NestCountInMain("uniform bool b;\nuniform float u;\n", "float x = @;", "b ? u : ", "u", "", 2040); }, ""},
      {"DeepTernaryConditions", [] { return NestCountInMain("uniform bool b;\nuniform float u;\n", "float x = @ ? u : u;", "(b ? ", "b", " : b)", 2040); }, ""},
      {"DeepIndexing", [] { return NestCountInMain("uniform int a[2];\n", "int x = @;", "a[", "0", "]", 2040); }, ""},
      {"DeepSwizzles", [] { return NestCountInMain("uniform vec4 v;\n", "vec4 x = @;", "", "v", ".wzyx", 2040); }, ""},
      {"DeepSums", [] { return NestCountInMain("uniform float u;\n", "float x = @;", "", "u", " + u", 2040); }, ""},
      {"DeepAssignments", [] { return NestCountInMain("", "float x; @;", "x = ", "x", "", 2040); }, ""},
      {"DeepComparisons", [] { return NestCountInMain("uniform float u;\n", "bool x = @;", "(", "u", " == u) == true", 1000); }, ""},
      {"DeepIfs", [] { return NestCountInMain("uniform bool b;\nfloat x;\n", "@", "if (b) ", "x = 1.0;", "", 2400); }, ""},
      {"DeepElseIfs", [] { return NestCountInMain("uniform bool b;\nfloat x;\n", "@", "if (b) x = 1.0; else ", "x = 2.0;", "", 1500); }, ""},
      {"DeepDoLoops", [] { return NestCountInMain("uniform bool b;\n", "@", "do ", "break;", " while (b);", 4500); }, ""},
      {"DeepBlocks", [] { return NestCountInMain("", "@", "{", "", "}", 250); }, ""},
      {"DeepLoops", [] { return NestCountInMain("float a[4];\n", "@", "for (int i = 0; i < 4; i++) ", "a[i] = 1.0;", "", 250); }, ""},
      {"DeepLoopsWithDeepExpressions", [] { return NestCountInMain("uniform float u;\n", "@", "for (int i = 0; i < 4; i++) {", "float x = " + std::string(2040, '-') + "u;", "}", 250); }, ""},
      {"DeepWhileLoops", [] { return NestCountInMain("uniform bool b;\n", "@", "while (b) ", "break;", "", 250); }, ""},
      {"DeepStructAccess", [] {
         // A thousand levels, far past the 64 the expected message names, together with an access
         // that walks through all of them.
         std::string source = NestedStructs("uniform ", "float g;", 1000);
         std::string access = "s0";
         // Builds s0.s1.s2 and so on up to s999; the ".g" added below then names the leaf in the
         // innermost structure.
         for (int i = 1; i < 1000; ++i) access += ".s" + std::to_string(i);
         return One(source.substr(0, source.size() - 15) + "void main() { float x = " + access + ".g; }\n");
       }, "too many nested structures (limit is 64)"},
      // Nesting in statements.
      {"Blocks", [] { return NestInMain("", "@", "{", "", "}"); }, "ERROR: 0:3: '{' : too many nested scopes (limit is 256)"},
      {"BlocksWithDeclarations", [] { return NestInMain("", "@", "{float x;", "x = 1.0;", "}"); }, "ERROR: 0:3: '{' : too many nested scopes (limit is 256)"},
      {"IfChain", [] { return NestInMain("bool b;\nfloat x;\n", "@", "if (b) x = 1.0; else ", "x = 2.0;", ""); }, ""},
      {"NestedIf", [] { return NestInMain("bool b;\nfloat x;\n", "@", "if (b) ", "x = 1.0;", ""); }, ""},
      {"NestedIfBlocks", [] { return NestInMain("bool b;\nfloat x;\n", "@", "if (b) {", "x = 1.0;", "} else x = 2.0;"); }, "'{' : too many nested scopes (limit is 256)"},
      {"NestedForLoops", [] { return NestInMain("float x;\n", "@", "for (int i = 0; i < 2; i++) {", "x += 1.0;", "}"); }, "'for' : too many nested scopes (limit is 256)"},
      {"NestedForLoopsIndexing", [] { return NestInMain("float a[4];\n", "@", "for (int i = 0; i < 4; i++) {", "a[i] = 1.0;", "}"); }, "'for' : too many nested scopes (limit is 256)"},
      {"NestedWhileLoops", [] { return NestInMain("bool b;\n", "@", "while (b) ", "break;", ""); }, "'while' : too many nested scopes (limit is 256)"},
      {"NestedDoLoops", [] { return NestInMain("bool b;\n", "@", "do ", "break;", " while (b);"); }, ""},
      {"ManyStatements", [] { return RepeatInMain("float x;\n", "x = x * 2.0 + 1.0;\n"); }, ""},
      {"ManyReturns", [] { return One(Fill(Main("") + "float f() {", " return 1.0;", "}\n")); }, ""},
      // A deep block full of statements: every dump line carries thousands of indentations.
      {"DeepDump", [] { return One(Fill("precision mediump float;\nuniform float u;\nvoid main() { float x;" + std::string(4000, '{'), "x=u;", std::string(4000, '}') + "}\n")); }, "'{' : too many nested scopes (limit is 256)"},
      {"DeepDumpOfConstants", [] { return One(Fill("precision mediump float;\nvoid main() { mat4 x;" + std::string(4000, '{'), "x=mat4(1.);", std::string(4000, '}') + "}\n")); }, ""},
      // Structures.
      {"NestedStructs", [] { return One(NestedStructs("", "float g;", 1800)); }, "too many nested structures (limit is 64)"},
      {"NestedUniformStructs", [] { return One(NestedStructs("uniform ", "float g;", 1800)); }, "too many nested structures (limit is 64)"},
      {"NestedStructsModest", [] { return One(NestedStructs("uniform ", "float g;", 200)); }, "too many nested structures (limit is 64)"},
      {"ChainedStructTypes", [] {
         // Nested through named member types, not written inside one another.
         std::string source = "precision mediump float;\nstruct T0 { float g; };\n";
         // T0 is already written, so counting starts at 1 and each new type can name the one
         // before it.
         int i = 1;
         // Stops 200 bytes early to leave room for the last type, which may start just under the
         // mark, and for the uniform and main that follow.
         for (; source.size() < kAttackSize - 200; ++i) {
           source += "struct T" + std::to_string(i) + " { T" + std::to_string(i - 1) + " s; };\n";
         }
         // The loop has already moved i past the last type it wrote, so the outermost one is i -
         // 1.
         std::string last = "T" + std::to_string(i - 1);
         return One(source + "uniform " + last + " u;\nvoid main() { " + last + " t = u; bool b = t == u; }\n");
       }, "too many nested structures (limit is 64)"},
      {"NestedUniformStructsAtTheLimit", [] {
         // Exactly 64 structures, S0 to S63, the number that the limit message gives. No text is
         // expected here, while the rows with 200 and more levels must show the message.
         std::string source = NestedStructs("uniform ", "float g;", 64);
         std::string access = "s0";
         // Reaches s63, the innermost member at this depth. The bound has to follow the depth
         // above, or the access would name a member that doesn't exist or stop short of the leaf.
         for (int i = 1; i < 64; ++i) access += ".s" + std::to_string(i);
         return One(source.substr(0, source.size() - 15) + "void main() { float x = " + access + ".g; }\n");
       }, ""},
      {"StructFields", [] { return One(Numbered("precision mediump float;\nuniform struct S {", " float f%;", " } s;\nvoid main() {}\n")); }, ""},
      {"StructFieldsCompared", [] { return One(Numbered("precision mediump float;\nstruct S {", " vec4 f%;", " } s, t;\nvoid main() { bool b = s == t; s = t; }\n")); }, ""},
      {"StructConstructorArguments", [] { return One(Fill("precision mediump float;\nstruct S { float f; };\nvoid main() { S s = S(1.0", ", 1.0", "); }\n")); }, ""},
      {"ConstructorArguments", [] { return One(Fill("precision mediump float;\nvoid main() { vec4 v = vec4(1.0", ", 1.0", "); }\n")); }, "'constructor' : too many arguments"},
      {"DeepStructEquality", [] {
         std::string source = NestedStructs("", "float g;", 1000);
         source = source.substr(0, source.size() - 15);
         // Turns the closing "} s0;" into "} t0, s0;", which declares a second global of the same
         // type. Comparison and assignment both need two operands of type S0, and the nested type
         // can't be written out again under the same name.
         source.insert(source.rfind("s0;"), "t0, ");
         return One(source + "bool f(S0 a) { return a == t0; }\nvoid main() { s0 = t0; bool b = s0 == t0 && f(s0); }\n");
       }, "too many nested structures (limit is 64)"},
      {"DeepStructConstants", [] { return DeepStructConstants(64); }, ""},
      {"DeeperStructConstants", [] { return DeepStructConstants(900); }, "too many nested structures (limit is 64)"},
      {"DeepSwizzleAssignment", [] { return NestCountInMain("uniform vec4 u;\n", "vec4 v; @ = u;", "", "v", ".wzyx", 2040); }, ""},
      {"ManyArguments", [] {
         // Both lists come from one loop so that the call passes as many values as the function
         // declares. The 2500 parameters take about 31 KB and the arguments about 12 KB, so the
         // pair stays inside the input size.
         std::string parameters, arguments;
         for (int i = 0; i < 2500; ++i) {
           parameters += (i ? ", float a" : "float a") + std::to_string(i);
           arguments += i ? ", 1.0" : "1.0";
         }
         return One("precision mediump float;\nfloat f(" + parameters + ") { return a0; }\nvoid main() { float x = f(" + arguments + "); }\n");
       }, ""},
      // A constant symbol is written out as its value at every use.
      {"ConstantStructUses", [] {
         // 250 matrices of 16 floats make a constant of 4000 floats. Each later "t=s;" is 4 bytes
         // of source that stand for all 4000 of them, so the output outgrows the input by a factor
         // of thousands.
         std::string fields, arguments;
         for (int i = 0; i < 250; ++i) {
           fields += " mat4 m" + std::to_string(i) + ";";
           arguments += i ? ", mat4(1.0)" : "mat4(1.0)";
         }
         // The expected line has no source position after "ERROR:", unlike the parser's messages,
         // and its line break is part of the match, so nothing may follow the closing bracket.
         return One(Fill("precision mediump float;\nstruct S {" + fields + " };\nconst S s = S(" + arguments +
                             ");\nvoid main() {\nS t;\n", "t=s;", "}\n"));
       }, "ERROR: object code too large (limit is 8388608 bytes)\n"},
      // Each call keeps copies of its signature, which names every field of a structure argument.
      {"CallsOverLargeStructures", [] { return CallsOverStructure(2000, 1); }, "too many bytes in function call signatures (limit is 8388608)"},
      {"CallsWithManyLargeStructures", [] { return CallsOverStructure(2000, 16); }, "too many bytes in function call signatures (limit is 8388608)"},
      {"CallsOverModestStructures", [] { return CallsOverStructure(20, 4); }, ""},
      // Symbol table growth.
      {"ManyGlobals", [] { return One(Numbered("precision mediump float;\n", "float v%;\n", "void main() {}\n")); }, ""},
      {"ManyUniforms", [] { return One(Numbered("precision mediump float;\n", "uniform vec4 u%;\n", "void main() {}\n")); }, ""},
      {"ManyAttributes", [] { return One(Numbered("", "attribute vec4 a%;\n", "void main() {}\n")); }, ""},
      {"ManyDeclarators", [] { return One(Numbered("precision mediump float;\nuniform float u", ", u%", ";\nvoid main() {}\n")); }, ""},
      {"ManyLocals", [] { return One(Numbered("precision mediump float;\nvoid main() {\n", "float v% = 1.0;\n", "}\n")); }, ""},
      {"LongCallCycle", [] {
         // Each function calls the one before it and the first calls the
         // last: one cycle thousands of calls long.
         std::string source = "void last();\nvoid f0() { last(); }\n";
         // The prototype of last lets f0 call it before its body exists. With three functions the
         // cycle is last, f2, f1, f0 and back to last, so it closes only at the definition written
         // at the very end.
         int i = 1;
         // The 200 bytes held back cover the final function that starts under the mark, the body
         // of last, and main.
         for (; source.size() < kAttackSize - 200; ++i) {
           source += "void f" + std::to_string(i) + "() { f" + std::to_string(i - 1) + "(); }\n";
         }
         // Calls the highest function written, which is i - 1 since the loop leaves i one past it.
         // Any other number would either shorten the cycle or call an undeclared function.
         return One(source + "void last() { f" + std::to_string(i - 1) + "(); }\nvoid main() { last(); }\n");
       }, "recursion is not allowed"},
      {"HugeUniformStructureArrays", [] {
         // Five nested dimensions of 1000 make 10 to the power 15 floats from a few lines, far
         // more than a 32-bit count can hold. All indices in main are in range, so the size alone
         // has to cause the expected error.
         return One("precision mediump float;\nstruct A { float x[1000]; };\nstruct B { A a[1000]; };\n"
                    "struct C { B b[1000]; };\nstruct D { C c[1000]; };\nuniform D d[1000];\n"
                    "void main() { float x = d[999].c[1].b[2].a[3].x[4]; }\n");
       }, "'d' : too many uniforms"},
      {"ManyFunctions", [] { return One(Numbered("precision mediump float;\n", "float f%(float x) { return x; }\n", "void main() {}\n")); }, ""},
      {"ManyPrototypes", [] { return One(Numbered("precision mediump float;\n", "void f%();\n", "void main() {}\n")); }, ""},
      // Popped scopes are emptied and reused: a wide one, local prototypes and all, then thousands of small ones.
      {"ScopesAfterAWideOne", [] {
         // Uses only half of the input size for the wide scope, which leaves the other half for
         // the small ones. The wide scope is closed again by its own brace, while main stays open
         // for them.
         std::string wide = Numbered("precision mediump float;\nvoid main() {\n{", " void p%(); float v%;", " }\n", kAttackSize / 2);
         // The wide text serves as the opening part, and the last brace closes main. The small
         // scopes reuse short names, so a leftover from an earlier scope would show up as a
         // redefinition.
         return One(Fill(wide, "{ float a; void q(); }\n", "}\n"));
       }, ""},
      {"ManyOverloads", [] { return One(Numbered("precision mediump float;\n", "struct S% { float x; }; void f(S% s) {}\n", "void main() {}\n")); }, ""},
      {"ManyParameters", [] { return One(Numbered("precision mediump float;\nvoid f(float a", ", float a%", ") {}\nvoid main() {}\n")); }, ""},
      {"ManyStructTypes", [] { return One(Numbered("precision mediump float;\n", "struct S% { float x; } s%;\n", "void main() {}\n")); }, ""},
      {"ManyCalls", [] { return One(Fill("precision mediump float;\nfloat f(float x) { return x; }\nvoid main() { float x = 0.0;\n", "x = f(f(x));\n", "}\n")); }, ""},
      // Array sizes.
      {"HugeUniformArray", [] { return One("precision mediump float;\nuniform float a[2147483647];\nvoid main() { gl_FragColor = vec4(a[1]); }\n"); }, "integer constant overflow"},
      {"HugeArrays", [] { return One(Numbered("precision mediump float;\n", "uniform vec4 a%[2147483647];\n", "void main() { float b[2147483647]; }\n")); }, ""},
      {"HugeLocalArray", [] { return One("precision mediump float;\nvoid main() { float a[2147483647]; a[2147483646] = 1.0; }\n"); }, ""},
      {"HugeVaryingArray", [] { return One("precision mediump float;\nvarying vec4 v[2147483647];\nvoid main() {}\n"); }, ""},
      {"StructArraysOfStructArrays", [] { return One("precision mediump float;\nstruct A { float x[1000]; float y; };\nstruct B { A a[1000]; };\nstruct C { B b[1000]; };\nuniform C c[1000];\nvoid main() {}\n"); }, "too many or too deeply nested attribute and uniform members to list; the lists are incomplete"},
      {"StructArraysMany", [] { return One(Numbered("precision mediump float;\nstruct A { float x; float y; };\nstruct B { A a[65535]; };\n", "uniform B b%[65535];\n", "void main() {}\n")); }, "too many or too deeply nested attribute and uniform members to list; the lists are incomplete"},
      {"HugeArraySizesFromExpressions", [] {
         // 65535 * 32767 is 2147385345, just below the largest 32-bit integer, 2147483647. Each
         // size is therefore valid by itself, while multiplying it by an element size or by an
         // outer dimension overflows 32 bits. The index 65535 * 32766 is 2147319810, still inside
         // the array, so the accesses are not rejected for their range.
         return One("precision mediump float;\nstruct T { vec4 v[65535 * 32767]; mat4 m[65535 * 32767]; };\n"
                    "struct S { T t[65535 * 32767]; float f; };\nuniform S s[65535 * 32767];\n"
                    "uniform vec4 a[65535 * 32767];\nvarying vec4 w[65535 * 32767];\n"
                    "void main() { float b[65535 * 32767]; b[65535 * 32766] = s[5].t[7].v[9].x + a[65535 * 32767 - 1].y + w[3].z;\n"
                    "gl_FragColor = vec4(b[1]); S c = s[1]; bool e = c == s[2]; }\n");
       }, ""},
      {"ArraySizeOverflow", [] { return One("precision mediump float;\nuniform float a[65535 * 65535];\nuniform float b[2147483647 + 1];\nvoid main() {}\n"); }, "array size must be a positive integer"},
      {"ArraySizeFromLongExpression", [] { return One(Fill("precision mediump float;\nuniform float a[1", " + 1", "];\nvoid main() {}\n")); }, ""},
      // Macros.
      {"ExponentialMacros", [] { return One(DoublingMacros("x", "P P", 40) + "void main() { M40 }\n"); }, ""},
      {"ExponentialMacroStatements", [] { return One(DoublingMacros("x = 1.0;", "P P", 40) + "precision mediump float;\nfloat x;\nvoid main() { M40 }\n"); }, "macro expansion produces too many tokens", false},
      {"ExponentialMacroErrors", [] { return One(DoublingMacros("y;", "P P", 40) + "void main() { M40 }\n"); }, "", false},
      {"ExponentialMacroExpression", [] { return One(DoublingMacros("1.0", "(P + P)", 40) + "precision mediump float;\nvoid main() { float x = M40; }\n"); }, "macro expansion produces too many tokens", false},
      {"ExponentialMacroArguments", [] { return One(Nest("#define D(x) x x\nvoid main() { ", "D(", "y;", ")", " }\n")); }, "macro expansion produces too many tokens"},
      {"LongMacroArguments", [] { return One(DoublingMacros("F({ bool " + std::string(120, 'a') + "; })", "P P", 40) + "#define F(x) x x\nvoid main() { M40 }\n"); }, "", false},
      {"NestedMacroArguments", [] { return One(Nest("#define F(x) x\nprecision mediump float;\nvoid main() { float x = ", "F(", "1.0", ")", "; }\n")); }, "macro expansion produces too many tokens"},
      {"NestedMacroArgumentsModest", [] { return One("#define F(x) x\n" + Nest("precision mediump float;\nvoid main() { float x = ", "F(", "1.0", ")", "; }\n", 300)); }, "macro calls nest too deeply in macro arguments"},
      {"RecursiveMacros", [] { return One(Fill("#define A B\n#define B A\n#define f(x) f(x) g(x)\n#define g(x) f(x)\nvoid main() {", " A f(A)", "}\n")); }, ""},
      {"MacroParenthesesUnbalanced", [] { return One(Fill("#define F(x) x\nvoid main() {", " F(", "}\n")); }, ""},
      {"ManyMacros", [] { return One(Numbered("", "#define M% %\n", "void main() {}\n")); }, ""},
      {"ManyMacroParameters", [] { return One(Numbered("#define F(a", ", a%", ") a\nvoid main() {}\n")); }, ""},
      {"ManyMacroArguments", [] { return One(Fill("#define F(a) a\nvoid main() { F(1", ", 1", ") }\n")); }, "Too many args in Macro"},
      {"RedefinedMacros", [] { return One(Fill("", "#define A 1\n#undef A\n", "void main() {}\n")); }, ""},
      {"LineMacros", [] { return RepeatInMain("", "__LINE__;__FILE__;__VERSION__;\n"); }, ""},
      // The costliest tokens: long names that symbols and nodes copy, and folded comparisons of large constants.
      {"MacroLongNames", [] {
         // Three different letters keep the structure, its member and the variable distinct. Each
         // expansion opens its own block, so repeating the same 120-character names is no
         // redefinition.
         std::string a(120, 'a'), b(120, 'b'), c(120, 'c');
         return One(DoublingMacros("{ struct " + a + " { bool " + b + "; } " + c + "; }", "P P", 40) + "void main() { M40 }\n");
       }, "macro expansion produces too many tokens", false},
      {"MacroConstantComparisons", [] {
         // The same 4000-float constant as in ConstantStructUses, here compared with itself
         // instead of copied.
         std::string fields, arguments;
         for (int i = 0; i < 250; ++i) {
           fields += " mat4 m" + std::to_string(i) + ";";
           arguments += i ? ", mat4(1.0)" : "mat4(1.0)";
         }
         // The constant is declared once, ahead of the macros, and only the comparison is doubled.
         // Every copy of the short statement "b = b && s == s;" makes the compiler compare 4000
         // pairs of floats.
         return One("precision mediump float;\nstruct S {" + fields + " };\nconst S s = S(" + arguments + ");\n" +
                    DoublingMacros("b = b && s == s;", "P P", 40) + "void main() { bool b; M40 }\n");
       }, "macro expansion produces too many tokens", false},
      {"MacroTypeErrors", [] { return One(DoublingMacros("1.0 + 1;", "P P", 40) + "void main() { M40 }\n"); }, "too many errors and warnings (limit is 1000)"},
      {"MacroRedefinitions", [] { return One(DoublingMacros("float x;", "P P", 40) + "void main() { M40 }\n"); }, "too many errors and warnings (limit is 1000)"},
      {"MacroLimitationErrors", [] { return One(DoublingMacros("for (;;) {}", "P P", 14) + "void main() { M14 }\n"); }, "too many loop and indexing errors (limit is 1000)", false},
      {"MacroReservedNameWarnings", [] { return One(DoublingMacros("{ float a__b; }", "P P", 15) + "void main() { M15 }\n"); }, "too many errors and warnings (limit is 1000)"},
      {"MacroStatementsWithinBudget", [] { return One(DoublingMacros("gl_Position = vec4(1.0) * 2.0;", "P P", 14) + "precision mediump float;\nvoid main() { M14 }\n"); }, "", false},
      // Conditionals and other directives.
      {"IfNesting", [] { return One(Nest("", "#if 1\n", "void main() {}\n", "#endif\n", "")); }, "mismatched #if/#endif statements"},
      {"IfNestingSkipped", [] { return One(Nest("#if 0\n", "#if 1\n", "", "#endif\n", "#endif\nvoid main() {}\n")); }, ""},
      {"IfdefNesting", [] { return One(Nest("", "#ifdef A\n", "", "#else\n#endif\n", "void main() {}\n")); }, ""},
      {"UnterminatedIfs", [] { return One(Fill("", "#if 1\n#else\n", "void main() {}\n")); }, ""},
      {"LongIfExpression", [] { return One(Fill("#if 1", " + 1", "\nvoid main() {}\n#endif\n")); }, ""},
      {"IfExpressionParentheses", [] { return One(Nest("#if ", "(", "1", ")", "\nvoid main() {}\n#endif\n")); }, "#if expression nests too deeply"},
      {"IfExpressionUnary", [] { return One(Nest("#if ", "- ! ~ ", "1", "", "\nvoid main() {}\n#endif\n")); }, "#if expression nests too deeply"},
      {"IfExpressionTernaryLike", [] { return One(Fill("#if 1", " || 0 && 1", "\nvoid main() {}\n#endif\n")); }, ""},
      {"ManyElifs", [] { return One(Fill("#if 0\n", "#elif 0\n", "#else\nvoid main() {}\n#endif\n")); }, ""},
      {"ManyDefinedQueries", [] { return One(Fill("#if 1", " && defined(X) == 0", "\nvoid main() {}\n#endif\n")); }, ""},
      {"HugeLineNumbers", [] { return One("#line 4294967295\n#line 99999999999999999999 99999999999999999999\nvoid main() { $ }\n#line -1 -1\n#line 2147483647 65535\nx\n"); }, ""},
      {"LineWrapsPast65535", [] { return One(Fill("#line 65534 65535\n", "\n", "void main() { $ }\n")); }, ""},
      {"ManyLineDirectives", [] { return One(Numbered("", "#line % %\n", "void main() { $ }\n")); }, ""},
      {"ManyErrorDirectives", [] { return One(Fill("", "#error " + std::string(200, 'e') + "\n", "void main() {}\n")); }, ""},
      {"ManyPragmas", [] { return One(Fill("", "#pragma optimize(off)\n#pragma debug(on)\n#pragma STDGL invariant(all)\n", "void main() {}\n")); }, ""},
      {"ManyExtensions", [] { return One(Fill("", "#extension GL_OES_standard_derivatives : enable\n#extension all : warn\n#extension GL_X : require\n", "void main() {}\n")); }, ""},
      {"LongDirectiveLine", [] { return One(Fill("#define A", " a", "\nvoid main() {}\n")); }, ""},
      {"ManyEmptyDirectives", [] { return One(Fill("", "#\n", "void main() {}\n")); }, ""},
      {"UnknownDirectives", [] { return One(Fill("", "#foo bar\n", "void main() {}\n")); }, "too many errors and warnings (limit is 1000)"},
      // Lexical oddities.
      {"LongIdentifier", [] { return One(Fill("void main() { float ", "a", " = 1.0; }\n")); }, "BUFFER OVERFLOW"},
      {"LongIdentifiers", [] { return One(Fill("precision mediump float;\n", "float " + std::string(1000, 'b') + std::string("_;\n"), "void main() {}\n")); }, ""},
      {"LongIntegerLiteral", [] { return One(Fill("void main() { int i = ", "9", "; }\n")); }, ""},
      {"LongFloatLiteral", [] { return One(Fill("precision mediump float;\nvoid main() { float x = 1.", "0", "1e99999999999; }\n")); }, ""},
      {"LongHexLiteral", [] { return One(Fill("void main() { int i = 0x", "f", "; }\n")); }, ""},
      {"LongOctalLiteral", [] { return One(Fill("void main() { int i = 0", "7", "; }\n")); }, ""},
      {"LongExponent", [] { return One(Fill("precision mediump float;\nvoid main() { float x = 1e", "9", "; }\n")); }, ""},
      {"ManyStrings", [] { return ManyStrings(); }, ""},
      {"ManyStringsWithTokens", [] { return ManyStringsWithTokens(); }, ""},
      {"LongLine", [] { return One(Fill("precision mediump float;\nvoid main() { float x = 1.0;", " x = x;", "}\n")); }, ""},
      {"LongSpaces", [] { return One(Fill("void main() {", " ", "}\n")); }, ""},
      {"LongComment", [] { return One(Fill("void main() { /*", "*", "*/ }\n")); }, ""},
      {"LineComments", [] { return One(Fill("void main() {", "// \\\n", "}\n")); }, ""},
      {"UnterminatedComment", [] { return One(Fill("void main() { /*", "/* x ", "")); }, "EOF IN COMMENT"},
      {"UnterminatedCommentInSkippedGroup", [] { return One(Fill("#if 0\n/*", "#endif\n", "")); }, ""},
      {"HighBytes", [] { return One(Bytes(0x80, 0xff)); }, "preprocessor encountered non-ASCII character in shader source"},
      {"ControlBytes", [] { return One(Bytes(0x01, 0x1f)); }, ""},
      {"PunctuationNoise", [] { return One(Fill("void main() {}\n", "$@`\\'\"#", "")); }, ""},
      {"AllBytes", [] { return One(Bytes(0x01, 0xff)); }, ""},
      {"NulTruncates", [] { return One(std::string("void main() {}\n") + std::string(1, '\0') + "garbage"); }, ""},
      {"HighBytesInDirectives", [] { return One(Fill("", "#define \xff\xfe x\n#if \xff\n#endif\n", "void main() {}\n")); }, ""},
      // Many diagnostics.
      {"ManyUndeclared", [] { return RepeatInMain("", "y;"); }, ""},
      {"ManyTypeErrors", [] { return RepeatInMain("", "1.0+1;"); }, "ERROR: 0:3: '' : too many errors and warnings (limit is 1000) \n"},
      {"ManyRedefinitions", [] { return RepeatInMain("", "float x;"); }, "too many errors and warnings (limit is 1000)"},
      {"ManyBadCharacters", [] { return RepeatInMain("", "$"); }, ""},
      {"ManyPreprocessorErrors", [] { return One(Fill("", "#if\n#endif\n", "void main() {}\n")); }, "too many errors and warnings (limit is 1000)"},
      {"ManyWarnings", [] { return One(Fill("", "#extension GL_X : warn\n", "void main() {}\n")); }, "too many errors and warnings (limit is 1000)"},
      {"ManyBadCalls", [] { return RepeatInMain("", "f();"); }, "too many errors and warnings (limit is 1000)"},
      {"ManyLimitationErrors", [] { return RepeatInMain("uniform vec4 u[4];\nint k;\n", "u[k];"); }, ""},
      {"ManyBadLoops", [] { return RepeatInMain("float x;\n", "for(;;){}"); }, "too many loop and indexing errors (limit is 1000)"},
  };
  return attacks;
}

// One way to run the compiler. The default for limitations lets a configuration be written with
// two values, and only those that switch the limitations off name the third.
struct Config {
  int kind;
  ShaderSpec spec;
  bool limitations = true;
};

// Gives texts such as "fragment webgl" or "vertex gles2 without limitations". The suffix is needed
// because the same kind and rule set are run both with and without the limitations, and a failure
// must tell which run it was.
std::string ConfigName(const Config& config) {
  return std::string(config.kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " " +
         (config.spec == SPEC_WEBGL ? "webgl" : "gles2") + (config.limitations ? "" : " without limitations");
}

// Keeps failure messages readable: an attack prints as its name.
void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

// Holds no state of its own; it only carries the table row to the test.
class Bounds : public ::testing::TestWithParam<Attack> {};

// Each attack is one test that compiles the same source in several configurations. The checks in
// the loop are EXPECTs, so a failure in one configuration doesn't hide the others. The result code
// is printed but not checked: accepting and rejecting the shader are both verdicts.
TEST_P(Bounds, EndsInAVerdictWithinBounds) {
  const Attack& attack = GetParam();
  // Built once and shared by all configurations and retries, so that their figures refer to the
  // same input.
  std::vector<std::string> strings = attack.make();
  std::size_t total = 0;
  for (const std::string& text : strings) total += text.size();
  // Stops the test before any compile, because the time and memory bounds are meant for inputs up
  // to this size. The total counts bytes, not strings, so ManyStrings passes with its tens of
  // thousands of empty ones.
  ASSERT_LE(total, kAttackSize) << "the generator of " << attack.name << " makes too much";
  // Setting the variable to anything, even to nothing, prints the figures of passing compiles too,
  // which shows how much room is left below each bound.
  bool report = std::getenv("BOUNDS_REPORT") != nullptr;
  // The last two leave out the loop and indexing limitations, which would
  // otherwise stop while loops and computed indices before the dump,
  // translation and collection.
  for (Config config : {Config{GL_VERTEX_SHADER, SPEC_GLES2}, Config{GL_VERTEX_SHADER, SPEC_WEBGL},
                        Config{GL_FRAGMENT_SHADER, SPEC_GLES2}, Config{GL_FRAGMENT_SHADER, SPEC_WEBGL},
                        Config{GL_VERTEX_SHADER, SPEC_GLES2, false}, Config{GL_FRAGMENT_SHADER, SPEC_GLES2, false}}) {
    // Skips a configuration when exactly one of "vertex" and "GLES2" holds. What remains for such
    // an attack is vertex with GLES2, fragment with WebGL, and vertex with GLES2 without the
    // limitations.
    if (!attack.everyConfig && (config.kind == GL_VERTEX_SHADER) != (config.spec == SPEC_GLES2)) continue;
    // Under the sanitizers every compile is ten times slower: the memory
    // checks matter, not the coverage of configurations, so two compiles
    // (one for the budget attacks) are enough there: one with the
    // limitations and one without, which walks every tree to the end.
    bool primary = config.kind == GL_FRAGMENT_SHADER && config.spec == SPEC_WEBGL;
    // Only one of the two configurations without limitations qualifies, the vertex one.
    bool walksEverything = config.kind == GL_VERTEX_SHADER && !config.limitations;
    // The primary configuration also passes the filter above, so every attack is compiled at least
    // once under the sanitizers. It has the limitations on, so the expected text is checked there
    // as well.
    if (kSanitized && !(primary || (walksEverything && attack.everyConfig))) continue;
    // Clears that single option and leaves all others set, so the output stages still run on trees
    // that the loop and indexing checks would have rejected.
    int options = config.limitations ? kAllOptions : kAllOptions & ~OPT_VALIDATE_LOOP_INDEXING;
    Outcome outcome = Compile(config.kind, config.spec, strings, options);
    // A compile does the same work every time; on a busy machine its
    // processor time still varies with what shares the caches, so a compile
    // over the bound is tried twice more and the least time counts.
    double leastCpuSeconds = outcome.cpuSeconds;
    // Retries happen only in builds where the processor time is checked further down; elsewhere
    // they would just cost time. The loop ends with the first time under the bound, so an ordinary
    // compile runs once and a slow one at most three times.
    for (int retry = 0; kOptimised && !kSanitized && retry < 2 && leastCpuSeconds >= kMaxCpuSeconds; ++retry) {
      // Only the processor time of a retry is used. The log, the sizes, the memory growth and the
      // elapsed time stay those of the first compile, so a retry can't excuse a failure in any of
      // them.
      leastCpuSeconds = std::min(leastCpuSeconds, Compile(config.kind, config.spec, strings, options).cpuSeconds);
    }
    // Put together before the checks so that each failure shows all the figures and the start of
    // the log, not only the one value that was out of bounds.
    std::string evidence = std::string(attack.name) + ", " + ConfigName(config) + ": result " +
                           std::to_string(outcome.result) + ", " + std::to_string(leastCpuSeconds) +
                           " s of processor time (" + std::to_string(outcome.seconds) + " s elapsed), " +
                           std::to_string(outcome.memoryGrowthKiB) + " KiB more peak memory, log " +
                           std::to_string(outcome.log.size()) + " bytes, object code " +
                           std::to_string(outcome.objectCodeBytes) + " bytes; log starts:\n" + Head(outcome.log);
    if (report) std::printf("%s\n\n", evidence.c_str());
    if (!kSanitized) {
      // Sanitizers slow every step and hold freed memory back in quarantine.
      EXPECT_LT(outcome.seconds, kMaxSeconds) << evidence;
      // Measures how much the peak grew, not the total, so memory that the test process already
      // held isn't charged to the attack.
      EXPECT_LT(outcome.memoryGrowthKiB, kMaxMemoryGrowthKiB) << evidence;
      if (kOptimised) {
        // Compares the least of up to three tries, whereas the elapsed time above is that of the
        // first compile alone.
        EXPECT_LT(leastCpuSeconds, kMaxCpuSeconds) << evidence;
      }
    }
    // The limits on the log and the object code hold in every build, sanitized or not, since the
    // amount of output doesn't depend on how fast the compiler runs.
    EXPECT_LT(outcome.log.size(), kMaxResultBytes) << evidence;
    EXPECT_LT(outcome.objectCodeBytes, kMaxResultBytes) << evidence;
    // Skipped without the limitations, because some rows expect text that only those checks
    // produce, such as "too many loop and indexing errors". Those runs still have to meet the
    // bounds on size and, where they apply, on time and memory.
    if (!attack.expected.empty() && config.limitations) {
      EXPECT_NE(outcome.log.find(attack.expected), std::string::npos) << "expected: " << attack.expected << "\n"
                                                                       << evidence;
    }
  }
}

// Registers one test per table row and names it after the attack instead of its index, so a single
// one can be picked with a filter ending in, for example, "/DeepBlocks", and adding a row doesn't
// rename the others.
INSTANTIATE_TEST_SUITE_P(Attacks, Bounds, ::testing::ValuesIn(Attacks()),
                         [](const ::testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace esslc_bounds
