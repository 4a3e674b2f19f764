// Statements with their scopes, the loop and return checks, syntax errors and
// the limits on nesting.
#include "grammar_test_fixture.h"

namespace esslc {
namespace {

using GrammarStatementsTest = GrammarTest;

// Loop nesting is tracked per function, so a loop in f does not make a break in main legal. Scopes
// end with their block or loop: the i of a for statement is undeclared right after it, and an
// inner int x leaves the outer float x assignable afterwards.
TEST_F(GrammarStatementsTest, LoopsJumpsAndScopes) {
  const GrammarCase cases[] = {
      {"continue outside a loop", "void main() { continue; }",
       "ERROR: 0:2: '' : continue statement only allowed in loops \n"},
      {"break outside a loop", "void main() { break; }", "ERROR: 0:2: '' : break statement only allowed in loops \n"},
      {"jumps in loops", "void main() { for (int i = 0; i < 2; ++i) { if (i == 1) break; continue; }\n"
                         "  while (true) { break; } do { continue; } while (false); }",
       ""},
      {"loop of an earlier function", "void f() { while (true) { } }\nvoid main() { break; }",
       "ERROR: 0:3: '' : break statement only allowed in loops \n"},
      {"discard in a vertex shader", "void main() { discard; }",
       "ERROR: 0:2: 'discard' :  supported in fragment shaders only  \n", GL_VERTEX_SHADER},
      {"discard in a fragment shader", "void main() { discard; }", ""},
      {"bare return from float", "float f() { return; }",
       "ERROR: 0:2: 'return' : non-void function must return a value \n"
       "ERROR: 0:2: '' : function does not return a value: f\n"},
      {"value from void", "void f() { return 1.0; }", "ERROR: 0:2: 'return' : void function cannot return a value \n"},
      {"int from float", "float f() { return 1; }", "ERROR: 0:2: 'return' : function return is not matching type: \n"},
      {"for variable ends with the loop", "void main() { for (int i = 0; i < 2; i++) {} i = 1.0; }",
       "ERROR: 0:2: 'i' : undeclared identifier \n"},
      {"block scope", "void main() { { float x; } x = 1.0; }", "ERROR: 0:2: 'x' : undeclared identifier \n"},
      {"shadowing in a block", "void main() { float x; { int x; x = 1; } x = 1.0; }", ""},
      {"while with a declared condition", "void main() { while (bool b = true) { b = false; } }", ""},
      {"while with a float condition", "void main() { while (float f = 1.0) { } }",
       "ERROR: 0:2: '' : boolean expression expected \n"},
      {"if condition", "void main() { if (1.0) { } }", "ERROR: 0:2: '' : boolean expression expected \n"},
      {"do-while condition", "void main() { do { } while (1); }", "ERROR: 0:2: '' : boolean expression expected \n"},
      {"for condition", "void main() { for (;1;) { } }", "ERROR: 0:2: '' : boolean expression expected \n"},
      {"empty statements", "void main() { ; {} for (;;) { break; } }", ""},
      {"dangling else", "void main() { bool a; if (a) if (a) a = false; else a = true; }", ""},
  };
  // The count is taken here, where cases is still an array; inside expectLogs it is only a
  // pointer.
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// The message names the token at which the parser can no longer continue, not the place where
// something was left out: for a missing semicolon after x that is the closing brace. Parsing stops
// at the first syntax error, but messages from checks that ran before it stay in the log, as with
// the undeclared x.
TEST_F(GrammarStatementsTest, SyntaxErrors) {
  const GrammarCase cases[] = {
      {"missing semicolon", "void main() { float x }", "ERROR: 0:2: '}' : syntax error \n"},
      {"at the end", "void main() {", "ERROR: 0:2: 'unexpected EOF' : syntax error \n"},
      {"a statement at global scope", "x = 1;", "ERROR: 0:2: 'x' : syntax error \n"},
      {"only the first is reported", "void main() { float x } } }", "ERROR: 0:2: '}' : syntax error \n"},
      // Initialisers, empty statements and basic types are reduced straight
      // into their declaration, list or type: errors there are still found
      // at the same token, after the same checks.
      {"missing initialiser", "void main() { float x = ; }", "ERROR: 0:2: ';' : syntax error \n"},
      {"missing later initialiser", "void main() { int a = 1, b = ; }", "ERROR: 0:2: ';' : syntax error \n"},
      {"missing condition initialiser", "void main() { for (int i = 0; bool b = ; ) {} }",
       "ERROR: 0:2: ';' : syntax error \n"},
      {"empty statements before an error", "void main() { ; ; x }",
       "ERROR: 0:2: 'x' : undeclared identifier \n"
       "ERROR: 0:2: '}' : syntax error \n"},
      {"array type specifier", "void main() { vec4[2] a; }", "ERROR: 0:2: 'first-class array' : not supported \n"},
  };
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// Comments and blank lines produce no tokens, so such sources fail just as the empty string does,
// at the end of the input.
TEST_F(GrammarStatementsTest, EmptySourceIsASyntaxError) {
  for (const char* source : {"", "// only a comment\n", "/* and */  \n\n"}) {
    ParseOutcome outcome = parse(source);
    EXPECT_EQ(outcome.result, 1);
    // The line number depends on how many newlines the source holds, so everything before the
    // first quote is dropped and only the token and message are compared.
    EXPECT_EQ(outcome.log.substr(outcome.log.find('\'')), "'unexpected EOF' : syntax error \n") << source;
  }
}

// The dump shows the function and its empty parameter list but no node for the body, so empty
// blocks add nothing to the tree.
TEST_F(GrammarStatementsTest, EmptyBlockLeavesNoTrace) {
  ParseOutcome outcome = parse("void main() { {} {} }");
  // The fixture fills in the tree only after a successful parse, so a failure has to stop the test
  // before the dump is compared.
  ASSERT_EQ(outcome.result, 0) << outcome.log;
  EXPECT_EQ(outcome.tree,
            "0:1: Function Definition: main( (void)\n"
            "0:1:   Function Parameters: \n");
}

TEST_F(GrammarStatementsTest, UnknownCharactersFailTheCompile) {
  // A character that is no token ends the input with an error, so what came
  // before may be complete but the compile still fails.
  const char* const cases[][2] = {
      {"void main() {}\n$ garbage that would otherwise be ignored", "ERROR: 0:2: '<undefined>' : Unknown char \n"},
      {"void main() {} @", "ERROR: 0:1: '<undefined>' : Unknown char \n"},
      {"void main() {} `", "ERROR: 0:1: '<undefined>' : Unknown char \n"},
      {"void main() { int x = 1 $ 2; }",
       "ERROR: 0:1: '<undefined>' : Unknown char \nERROR: 0:1: '<undefined>' : syntax error \n"},
  };
  for (const auto& c : cases) {
    ParseOutcome outcome = parse(std::string("precision mediump int;") + c[0]);
    EXPECT_EQ(outcome.result, 1) << c[0];
    EXPECT_EQ(outcome.log, c[1]) << c[0];
  }
}

TEST_F(GrammarStatementsTest, DollarBetweenDeclaredOperandsDoesNotFormAComparison) {
  // Spelled out as "<undefined>" the character would read as a < undefined > b.
  ParseOutcome outcome = parse(
      "precision mediump float; float a; float undefined; bool b;\n"
      "void main() { bool r = a $ b; }");
  EXPECT_EQ(outcome.result, 1);
  // The input ends at the dollar sign, so the initialiser is just a. It is checked against bool
  // before the syntax error is raised, which puts the conversion message between the other two.
  EXPECT_EQ(outcome.log,
            "ERROR: 0:2: '<undefined>' : Unknown char \n"
            "ERROR: 0:2: '=' :  cannot convert from 'float' to 'bool'\n"
            "ERROR: 0:2: '<undefined>' : syntax error \n");
}

// The shader is already complete when the reserved word arrives, so no syntax error follows. The
// result must be 1 on the strength of the lexer's message alone.
TEST_F(GrammarStatementsTest, ReservedWordFailsEvenAfterACompleteShader) {
  ParseOutcome outcome = parse("void main() {} class");
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.log, "ERROR: 0:1: 'class' : Illegal use of reserved word \n");
}

// Builds long sources from a short piece; a count of zero or less gives an empty string.
std::string repeated(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// Each open parenthesis stays on the parser's stack until its partner is read, so 4000 of them
// need a stack that grows. Together with the next test this places the limit between 4000 and
// 20000 levels.
TEST_F(GrammarStatementsTest, StacksGrowPastTheirFirstRoom) {
  ParseOutcome outcome = parse("precision mediump float; uniform float a;\nvoid main() { float x = " +
                               repeated("(", 4000) + "a" + repeated(")", 4000) + "; }");
  // Only the first 200 characters of the log are printed, to keep a failure readable.
  EXPECT_EQ(outcome.result, 0) << outcome.log.substr(0, 200);
}

// The stack fills while the parentheses are being opened, so the error names an opening one and
// the rest of the source is never reached. Running out must end in a reported failure rather than
// a crash.
TEST_F(GrammarStatementsTest, DeepParenthesesExhaustTheParserStack) {
  ParseOutcome outcome = parse("void main() { float x = " + repeated("(", 20000) + "1.0" + repeated(")", 20000) +
                               "; }");
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.log, "ERROR: 0:1: '(' : memory exhausted \n");
}

TEST_F(GrammarStatementsTest, LongLeftChainsAreBoundedInDepth) {
  // Left-recursive chains never deepen the parser's stack; the expression
  // depth limit keeps their trees bounded.
  std::string header = "precision mediump float; uniform float a; uniform vec4 v;\n";
  // With 5000 additions the tree leans left, one level per operator. The limit is reported exactly
  // once, although many more operators follow the one that crosses it.
  ParseOutcome sum = parse(header + "void main() { float x = a" + repeated(" + a", 5000) + "; }");
  EXPECT_EQ(sum.result, 1);
  EXPECT_EQ(sum.log, "ERROR: 0:2: '+' : expression too deeply nested \n");

  // Selecting xyzw from a vec4 gives a vec4 again, so every step of the chain is valid by type and
  // depth is the only reason to reject it.
  ParseOutcome swizzles = parse(header + "void main() { vec4 w; w" + repeated(".xyzw", 5000) + " = v; }");
  EXPECT_EQ(swizzles.result, 1);
  EXPECT_EQ(swizzles.log, "ERROR: 0:2: '.' : expression too deeply nested \n");

  // A chain of 1000 additions must still parse, which guards against setting the depth limit too
  // low for long but reasonable expressions.
  ParseOutcome accepted = parse(header + "void main() { float x = a" + repeated(" + a", 1000) + "; }");
  EXPECT_EQ(accepted.result, 0) << accepted.log;
}

}  // namespace
}  // namespace esslc
