// Declarations: prototypes and definitions, parameters, declarator lists with
// arrays and initialisers, qualifiers per shader kind, structures and type
// names, precision statements.
#include "grammar_test_fixture.h"

namespace esslc {
namespace {

class GrammarDeclarationsTest : public GrammarTest {};

// GLSL ES gives fragment shaders no default float precision, so the sources would otherwise need a
// precision on their floats. It is also the reason that some messages name types such as 'const
// mediump float'. The text ends in its only newline, and the line numbers of the expected messages
// depend on that.
const char kPrecision[] = "precision mediump float; precision mediump int;\n";

// Some rows pin down how often a message appears. A field is reported once for each earlier field
// of the same name, and the first declaration of a structure is not checked. In "float a; float b;
// float a, a;" the second a meets one earlier a and the third meets two, which makes three
// messages, while "float a, a;" alone gives none. Likewise "int a[0];" reports its size twice, but
// only once as a later declarator in "int b, a[0];".
TEST_F(GrammarDeclarationsTest, LogsMatch) {
  // Sources start on line 2, after the precision statements.
  const GrammarCase cases[] = {
      {"void parameter list", "float f(void); void main() {}", ""},
      {"void among parameters", "float f(float a, void);",
       "ERROR: 0:2: 'void' : cannot be an argument type except for '(void)' \n"},
      {"named void parameter", "float f(void a);", "ERROR: 0:2: 'a' : illegal use of type 'void' \n"},
      {"return types differ", "float f(float a);\nint f(float b);",
       "ERROR: 0:3: 'int' : overloaded functions must have the same return type \n"},
      {"parameter qualifiers differ", "float f(in float a);\nfloat f(out float b);",
       "ERROR: 0:3: 'out' : overloaded functions must have the same parameter qualifiers \n"},
      {"repeated prototype", "float f(float a);\nfloat f(float a);", ""},
      {"second body", "void g() {}\nvoid g() {}", "ERROR: 0:3: 'g' : function already has a body \n"},
      {"main with parameter", "void main(float x) {}",
       "ERROR: 0:2: 'main' : function cannot take any parameter(s) \n"},
      {"main returning float", "float main() { return 1.0; }",
       "ERROR: 0:2: 'float' :  main function cannot return a value\n"},
      {"no return value", "float f() { }", "ERROR: 0:2: '' : function does not return a value: f\n"},
      {"one return suffices", "float f(bool b) { if (b) return 1.0; }", ""},
      {"qualified return", "uniform float f();",
       "ERROR: 0:2: 'uniform' : no qualifiers allowed for function return \n"},
      {"const out parameter", "void f(const out float x);",
       "ERROR: 0:2: 'const' : qualifier not allowed with  out\n"},
      {"sampler out parameter", "void f(out sampler2D s);",
       "ERROR: 0:2: 'sampler2D' : samplers cannot be output parameters \n"},
      {"parameter redefinition", "void f(float a, float a) {}", "ERROR: 0:2: 'a' : redefinition \n"},
      {"bool attribute", "attribute bool b;",
       "ERROR: 0:2: 'attribute' :  supported in vertex shaders only  \n"
       "ERROR: 0:2: 'attribute' : cannot be bool or int \n"},
      {"int varying", "varying int i;", "ERROR: 0:2: 'varying' : cannot be bool or int \n"},
      {"invariant int varying", "invariant varying int i;", "ERROR: 0:2: 'invariant varying' : cannot be bool or int \n"},
      {"uniform in function", "void main() { uniform float u; }",
       "ERROR: 0:2: 'uniform' : only allowed at global scope \n"},
      {"first-class array", "float[2] a;", "ERROR: 0:2: 'first-class array' : not supported \n"},
      {"duplicate field", "struct S { float a; float a; };",
       "ERROR: 0:2: 'struct' : duplicate field name in structure: a\n"},
      {"duplicate in first declaration", "struct S { float a, a; };", ""},
      {"duplicate twice", "struct S { float a; float b; float a, a; };",
       "ERROR: 0:2: 'struct' : duplicate field name in structure: a\n"
       "ERROR: 0:2: 'struct' : duplicate field name in structure: a\n"
       "ERROR: 0:2: 'struct' : duplicate field name in structure: a\n"},
      {"structure redefinition", "struct S { float a; };\nstruct S { float b; };",
       "ERROR: 0:3: 'S' : redefinition struct\n"},
      {"type name then variable of the same name", "struct S { float f; }; S s; void main() { S a, S; }", ""},
      {"same name in the structure's scope", "struct S { float f; }; S a, S;", "ERROR: 0:2: 'S' : redefinition \n"},
      {"type names in a parameter list", "struct S { float f; }; void f(S a, S b);", ""},
      {"structure in scope only", "void f() { struct T { float x; }; T t; }\nT u;",
       "ERROR: 0:3: 'T' : syntax error \n"},
      {"void field", "struct S { void v; };", "ERROR: 0:2: 'v' : illegal use of type 'void' \n"},
      {"bad array size twice", "int a[0];",
       "ERROR: 0:2: '' : array size must be a positive integer \n"
       "ERROR: 0:2: '' : array size must be a positive integer \n"},
      {"bad array size in list once", "int b, a[0];", "ERROR: 0:2: '' : array size must be a positive integer \n"},
      {"non-constant array size", "float n; float a[n];",
       "ERROR: 0:2: '' : constant expression required \n"
       "ERROR: 0:2: '' : array size must be a constant integer expression \n"
       "ERROR: 0:2: '' : array size must be a constant integer expression \n"},
      {"const without initialiser", "const float c;",
       "ERROR: 0:2: 'c' : variables with qualifier 'const' must be initialized \n"},
      // The uninitialised constant is declared as a plain variable, so its
      // uses read no value that was never given.
      {"uninitialised const used", "const float c; void main() { float x = c + 1.0; }",
       "ERROR: 0:2: 'c' : variables with qualifier 'const' must be initialized \n"},
      {"invariant list", "varying vec2 v, w; invariant v, w;", "", GL_VERTEX_SHADER},
      {"invariant list with an array", "varying vec2 v; invariant v, w[2];",
       "ERROR: 0:2: 'w' : only variable names may follow an invariant declaration \n", GL_VERTEX_SHADER},
      {"invariant list with an initialiser", "varying vec2 v; invariant v, w = 1.0;",
       "ERROR: 0:2: 'w' : only variable names may follow an invariant declaration \n", GL_VERTEX_SHADER},
      {"const in a list", "const float c = 1.0, d;",
       "ERROR: 0:2: 'd' : variables with qualifier 'const' must be initialized \n"},
      // The list's type loses its const at the first later declarator that
      // reports it, so the declarators after that are plain variables.
      {"const list without initialisers", "const float a, b, c; const float d, e[2];",
       "ERROR: 0:2: 'a' : variables with qualifier 'const' must be initialized \n"
       "ERROR: 0:2: 'b' : variables with qualifier 'const' must be initialized \n"
       "ERROR: 0:2: 'd' : variables with qualifier 'const' must be initialized \n"
       "ERROR: 0:2: 'e' : variables with qualifier 'const' must be initialized \n"},
      {"redefinition", "float x; float x;", "ERROR: 0:2: 'x' : redefinition \n"},
      {"const array", "const float a[2];",
       "ERROR: 0:2: 'a' : variables with qualifier 'const' must be initialized \n"
       "ERROR: 0:2: 'const mediump float' : cannot declare arrays of this qualifier \n"},
      {"invariant vertex output in a fragment shader", "invariant gl_Position;",
       "ERROR: 0:2: 'gl_Position' : undeclared identifier \n"},
      {"initialised uniform", "uniform float u = 1.0;",
       "ERROR: 0:2: 'uniform' :  cannot initialize this type of qualifier  \n"},
  };
  // The rows are independent, since each source is parsed by a call of its own. The checks are not
  // fatal, so one wrong row does not hide the others.
  for (const GrammarCase& c : cases) {
    std::string source = std::string(kPrecision) + c.source;
    // The kind matters for the rows that set it: their invariant lists are tried as vertex
    // shaders, while a row such as "bool attribute" relies on not being one.
    ParseOutcome outcome = parse(source, c.kind);
    // The log is compared as a whole, so the order of the messages, their repetition and even
    // their doubled or trailing spaces are part of what is expected.
    EXPECT_EQ(outcome.log, c.log) << c.name << "\n" << source;
    // An empty log has to go with result 0 and any other log with 1. This works because the logs
    // expected here hold errors only; a row that expected nothing but a warning would need its own
    // result.
    EXPECT_EQ(outcome.result, c.log[0] == '\0' ? 0 : 1) << c.name;
  }
}

// Long structures count their field names in a table instead of walking the
// fields: the duplicates reported must be the same on either side of the
// switch, and across it within one declaration.
TEST_F(GrammarDeclarationsTest, DuplicateFieldsOfLongStructures) {
  // Builds distinct fields numbered from zero: fields(3) is " float f0; float f1; float f2;". A
  // duplicate therefore appears only where a case repeats a name after them.
  auto fields = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " float f" + std::to_string(i) + ";";
    return text;
  };
  const std::string duplicate = "ERROR: 0:2: 'struct' : duplicate field name in structure: ";
  // In the first case f3 repeats one earlier field, giving one message; the first extra f19 meets
  // one earlier f19 and the second meets two, giving three. In the second case fifteen fields come
  // before a declaration of four more: the two f1 give one and two messages, the first f20 none
  // and the second f20 one. The field counts are chosen around the point where the table takes
  // over, so they have to follow if that point moves.
  const struct {
    const char* name;
    // Held as std::string, since the sources and logs are put together at run time and a pointer
    // to such a temporary would dangle.
    std::string source;
    std::string log;
  } cases[] = {
      {"past the switch", "struct S {" + fields(20) + " float f3; float f19, f19; };",
       duplicate + "f3\n" + duplicate + "f19\n" + duplicate + "f19\n" + duplicate + "f19\n"},
      {"switching within a declaration", "struct S {" + fields(15) + " float f1, f1, f20, f20; };",
       duplicate + "f1\n" + duplicate + "f1\n" + duplicate + "f1\n" + duplicate + "f20\n"},
      {"long and distinct", "struct S {" + fields(40) + " };", ""},
  };
  // Only the logs are compared; the long structure without duplicates has to leave its log empty,
  // which shows that the table reports no false matches.
  for (const auto& c : cases) {
    ParseOutcome outcome = parse(std::string(kPrecision) + c.source, GL_FRAGMENT_SHADER);
    EXPECT_EQ(outcome.log, c.log) << c.name;
  }
}

}  // namespace
}  // namespace esslc
