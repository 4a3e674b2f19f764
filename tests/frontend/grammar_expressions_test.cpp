// Expressions: literals, operators with their operand rules, indexing and
// swizzles, calls and overloads, constructors and their argument errors.
#include "grammar_test_fixture.h"

namespace esslc {
namespace {

using GrammarExpressionsTest = GrammarTest;

// Integer literals have to fit in 16 bits: 65535 passes and 65536 does not, in decimal or hex. The
// limit applies to the literal before a minus sign is applied, so -65536 gives the same message as
// 65536. A number too large even for the scanner is reported twice, first when its digits are read
// and then by the range check. There is no float suffix, so "1.0f" is read as 1.0 followed by the
// identifier f, and the parser stops at f.
TEST_F(GrammarExpressionsTest, Literals) {
  const GrammarCase cases[] = {
      {"largest int", "int i = 65535;", ""},
      {"too large", "int i = 65536;", "ERROR: 0:2: '' :  integer constant overflow \n"},
      {"hex too large", "int i = 0x10000;", "ERROR: 0:2: '' :  integer constant overflow \n"},
      {"saturated", "int i = 99999999999;",
       "ERROR: 0:2: '' : INTEGER CONSTANT OVERFLOW \nERROR: 0:2: '' :  integer constant overflow \n"},
      {"negated too large", "int i = -65536;", "ERROR: 0:2: '' :  integer constant overflow \n"},
      {"float suffix is an identifier", "float f = 1.0f;",
       "ERROR: 0:2: 'f' : syntax error \n"},
  };
  // The length is computed from the array, so adding a row needs no change here.
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// Several rows show what type an expression keeps after its operator was refused, because that
// decides whether a second message follows. "i + 1.0" goes on as its left operand, an int, so the
// initialiser of a float fails as well. A mismatched conditional goes on as its last operand, here
// the int 2. A refused comparison or && causes no further message when it initialises a bool.
TEST_F(GrammarExpressionsTest, OperatorsAndTheirOperands) {
  // No operand is converted implicitly, not even int to float. The operators %, <<, ~ and |= are
  // reserved in GLSL ES 1.00, so they fail as syntax errors without any look at their operands. An
  // undeclared name is reported at its first use only: the second assignment to x adds nothing to
  // the log.
  const GrammarCase cases[] = {
      {"arithmetic", "void main() { vec3 v; float f; v = v * f + v / 2.0 - -v; }", ""},
      {"int plus float",
       "void main() { int i; float f = i + 1.0; }",
       "ERROR: 0:2: '+' :  wrong operand types  no operation '+' exists that takes a left-hand operand of type "
       "'int' and a right operand of type 'const mediump float' (or there is no acceptable conversion)\n"
       "ERROR: 0:2: '=' :  cannot convert from 'int' to 'float'\n"},
      {"vector sizes", "void main() { vec2 a; vec3 b; a + b; }",
       "ERROR: 0:2: '+' :  wrong operand types  no operation '+' exists that takes a left-hand operand of type "
       "'2-component vector of float' and a right operand of type '3-component vector of float' "
       "(or there is no acceptable conversion)\n"},
      {"comparison of vectors", "void main() { vec2 a; bool b = a < a; }",
       "ERROR: 0:2: '<' :  wrong operand types  no operation '<' exists that takes a left-hand operand of type "
       "'2-component vector of float' and a right operand of type '2-component vector of float' "
       "(or there is no acceptable conversion)\n"},
      {"logical on floats", "void main() { float f; bool b = f && f; }",
       "ERROR: 0:2: '&&' :  wrong operand types  no operation '&&' exists that takes a left-hand operand of type "
       "'float' and a right operand of type 'float' (or there is no acceptable conversion)\n"},
      {"logical", "void main() { bool a; bool b = a && a || a ^^ !a; b = a == a; b = 1 != 2; }", ""},
      {"negating a bool", "void main() { bool a; a = -a; }",
       "ERROR: 0:2: '-' :  wrong operand type no operation '-' exists that takes an operand of type bool "
       "(or there is no acceptable conversion)\n"},
      {"not of a float", "void main() { float f; f = !f; }",
       "ERROR: 0:2: '!' :  wrong operand type no operation '!' exists that takes an operand of type float "
       "(or there is no acceptable conversion)\n"},
      {"increment a constant", "void main() { 1++; }",
       "ERROR: 0:2: '++' :  l-value required (can't modify a const)\n"},
      {"assign to uniform", "uniform float u; void main() { u = 1.0; }",
       "ERROR: 0:2: 'assign' :  l-value required \"u\" (can't modify a uniform)\n"},
      {"assign mismatch", "void main() { vec3 v; v = 1.0; }",
       "ERROR: 0:2: 'assign' :  cannot convert from 'const mediump float' to '3-component vector of float'\n"},
      {"compound assignments", "void main() { vec3 v; v += v; v -= v; v *= 2.0; v /= v; }", ""},
      {"ternary", "void main() { bool b; float f = b ? 1.0 : 2.0; }", ""},
      {"ternary mismatch", "void main() { bool b; float f = b ? 1.0 : 2; }",
       "ERROR: 0:2: ':' :  wrong operand types  no operation ':' exists that takes a left-hand operand of type "
       "'const mediump float' and a right operand of type 'const mediump int' (or there is no acceptable "
       "conversion)\n"
       "ERROR: 0:2: '=' :  cannot convert from 'const mediump int' to 'float'\n"},
      {"ternary condition", "void main() { float f = 1.0 ? 1.0 : 2.0; }",
       "ERROR: 0:2: '' : boolean expression expected \n"},
      {"comma", "void main() { float a, b; a = (a, b); }", ""},
      {"modulo", "void main() { int i = 5 % 2; }", "ERROR: 0:2: '%' : syntax error \n"},
      {"shift", "void main() { int i = 1 << 2; }", "ERROR: 0:2: '<<' : syntax error \n"},
      {"bitwise not", "void main() { int i = ~1; }", "ERROR: 0:2: '~' : syntax error \n"},
      {"or assign", "void main() { int i; i |= 1; }", "ERROR: 0:2: '|=' : syntax error \n"},
      {"undeclared once", "void main() { x = 1.0; x = 2.0; }", "ERROR: 0:2: 'x' : undeclared identifier \n"},
      // Functions are known by their decorated names, so a bare function name
      // is simply undeclared.
      {"function as variable", "float f() { return 1.0; } void main() { float x = f; }",
       "ERROR: 0:2: 'f' : undeclared identifier \n"},
  };
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// Which expressions may stand where: only a unary expression is assigned to,
// the conditional's last operand is an assignment, and the conditional makes
// a constant expression too.
TEST_F(GrammarExpressionsTest, WhereEachKindOfExpressionMayStand) {
  // "-a = 1.0" fits the grammar and fails only in the l-value check, whereas "a + a = a" is
  // already stopped at the '='. The size "true ? 2 : 1" has to fold to 2, since with 1 the later
  // x[1] would be out of range. With mixed types the conditional goes on as its last operand, the
  // int 1, so no complaint about the array size follows. In "- -a" the space matters, because
  // "--a" would be a decrement. The two g show that the branches of an if have separate scopes.
  const GrammarCase cases[] = {
      {"negation assigned to", "void main() { float a; -a = 1.0; }",
       "ERROR: 0:2: 'assign' :  l-value required \n"},
      {"pre-increment assigned to", "void main() { float a; ++a = 1.0; }",
       "ERROR: 0:2: 'assign' :  l-value required \n"},
      {"sum assigned to", "void main() { float a; a + a = a; }", "ERROR: 0:2: '=' : syntax error \n"},
      {"assignment in the last operand", "void main() { bool b; float a; a = b ? a : a = 2.0; }", ""},
      {"conditional array size", "float x[true ? 2 : 1]; void main() { x[1] = 0.0; }", ""},
      {"conditional array size of mixed types", "float x[true ? 2.0 : 1]; void main() {}",
       "ERROR: 0:2: ':' :  wrong operand types  no operation ':' exists that takes a left-hand operand of type "
       "'const mediump float' and a right operand of type 'const mediump int' (or there is no acceptable "
       "conversion)\n"},
      {"prefix chains", "void main() { float a; a = - -a; bool b = !!(a > 0.0); a = -+a; }", ""},
      {"method call", "void main() { vec2 v; float f = v.length(); }",
       "ERROR: 0:2: '' : methods are not supported \n"
       "ERROR: 0:2: 'length' : no matching overloaded function found \n"},
      {"precision on an array type", "void main() { highp float[2] a; }",
       "ERROR: 0:2: 'first-class array' : not supported \n"},
      {"bodies that declare",
       "void main() { if (true) int g = 1; else int g = 2; for (int i = 0; i < 2; i++) int j = i; }", ""},
  };
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// Indexes count from zero, so v[4] is the first one past a vec4. The wording of an out-of-range
// message depends on what is indexed: a variable vector, an array and a constant vector each have
// their own. An array without a size may be indexed by a constant, but a variable index needs the
// size to be declared first.
TEST_F(GrammarExpressionsTest, IndexingAndSelection) {
  // After a bad selection the expression still has a type, and the follow-up messages depend on
  // it. The selection "xg" goes on as a single float, so it cannot initialise a vec2, while
  // "xyzwx" initialises a float and gives one message only. A missing field goes on as the whole
  // structure and a dot on an array as the array, so both also fail to convert to float. The index
  // 1065353216 is the bit pattern of the float 1.0 read as an int. The swizzle c.wx picks 4.0 and
  // then 1.0.
  const GrammarCase cases[] = {
      {"vector index out of range", "void main() { vec4 v; float f = v[4]; }",
       "ERROR: 0:2: '[' :  field selection out of range '4'\n"},
      {"negative vector index", "void main() { vec4 v; float f = v[-1]; }",
       "ERROR: 0:2: '[' :  field selection out of range '-1'\n"},
      {"array index out of range", "void main() { float a[3]; float f = a[3]; }",
       "ERROR: 0:2: '[' :  array index out of range '3'\n"},
      {"constant vector index", "void main() { const vec4 c = vec4(1.0); float f = c[5]; }",
       "ERROR: 0:2: '[' :  vector field selection out of range '5'\n"},
      {"matrix column", "void main() { mat2 m; vec2 c = m[1]; float f = m[1][0]; }", ""},
      {"constant matrix column", "void main() { const mat2 m = mat2(1.0); const vec2 c = m[1]; }", ""},
      {"unsized array with constant index", "float a[]; void main() { float f = a[3]; }", ""},
      {"unsized array with variable index", "float a[]; void main() { int i; float f = a[i]; }",
       "ERROR: 0:2: '[' :  array must be redeclared with a size before being indexed with a variable\n"},
      {"index not an int", "void main() { vec4 v; float f = v[1.0]; }",
       // The float's cell is read as an int index, as a constant index is.
       "ERROR: 0:2: '[]' : integer expression required \n"
       "ERROR: 0:2: '[' :  field selection out of range '1065353216'\n"},
      {"index a scalar", "void main() { float s; float f = s[0]; }",
       "ERROR: 0:2: 's' :  left of '[' is not of type array, matrix, or vector  \n"},
      {"swizzles", "void main() { vec4 v; v.xy = v.zw; v.rgb = v.bgr; v.st = v.pq; float f = v.w; }", ""},
      {"mixed sets", "void main() { vec4 v; vec2 w = v.xg; }",
       "ERROR: 0:2: 'xg' : illegal - vector component fields not from the same set \n"
       "ERROR: 0:2: '=' :  cannot convert from 'float' to '2-component vector of float'\n"},
      {"too many letters", "void main() { vec4 v; float w = v.xyzwx; }",
       "ERROR: 0:2: 'xyzwx' : illegal vector field selection \n"},
      {"beyond the vector", "void main() { vec2 v; float w = v.z; }",
       "ERROR: 0:2: 'z' : vector field selection out of range \n"},
      {"duplicate components written", "void main() { vec4 v; v.xx = vec2(1.0); }",
       "ERROR: 0:2: 'assign' :  l-value of swizzle cannot have duplicate components \n"},
      {"constant swizzle", "void main() { const vec4 c = vec4(1.0, 2.0, 3.0, 4.0); const vec2 d = c.wx; }", ""},
      // Only selections that start with "_" reach the grammar: the
      // preprocessor reads ".12" as a float literal.
      {"matrix column by name", "void main() { mat2 m; vec2 c = m._1; }",
       "ERROR: 0:2: '.' :  non-scalar fields not implemented yet \n"},
      {"matrix selection by digits", "void main() { mat3 m; float f = m.12; }",
       "ERROR: 0:2: '=' :  cannot convert from '3X3 matrix of float' to 'float'\n"
       "ERROR: 0:2: '.12' : syntax error \n"},
      {"matrix selection too short", "void main() { mat2 m; float f = m.x; }",
       "ERROR: 0:2: 'x' : illegal length of matrix field selection \n"},
      {"matrix selection out of range", "void main() { mat2 m; float f = m._3; }",
       "ERROR: 0:2: '_3' : matrix field selection out of range \n"},
      {"structure field", "struct S { float a; vec2 b; }; void main() { S s; vec2 b = s.b; }", ""},
      {"no such field", "struct S { float a; }; void main() { S s; float c = s.c; }",
       "ERROR: 0:2: 'c' :  no such field in structure \n"
       "ERROR: 0:2: '=' :  cannot convert from 'structure' to 'float'\n"},
      {"dot on a float", "void main() { float f; float g = f.x; }",
       "ERROR: 0:2: 'x' :  field selection requires structure, vector, or matrix on left hand side \n"},
      {"dot on an array", "void main() { float a[2]; float b = a.x; }",
       "ERROR: 0:2: '.' : cannot apply dot operator to an array \n"
       "ERROR: 0:2: 'x' :  field selection requires structure, vector, or matrix on left hand side \n"
       "ERROR: 0:2: '=' :  cannot convert from 'array of float' to 'float'\n"},
      {"method", "void main() { vec4 v; float l = v.length(); }",
       "ERROR: 0:2: '' : methods are not supported \n"
       "ERROR: 0:2: 'length' : no matching overloaded function found \n"},
  };
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// Overloads are chosen by exact argument types, so f(1) does not find f(float). Constructors do
// convert: vec4(i, b, 1, 2.0) takes one component from each of an int, a bool, an int and a float.
TEST_F(GrammarExpressionsTest, CallsAndConstructors) {
  // "Too many arguments" means that an argument is left over after the type is full: the first two
  // already fill the vec2. "Not enough data" covers both vec3 with two floats and vec2 with none.
  // A structure needs exactly one argument per field, and the types have to match without
  // conversion; in S(1.0, 2.0) the message counts from one, so parameter 2 is the int field b. A
  // constant passed to an out parameter is reported twice, by the l-value check and by the call.
  const GrammarCase cases[] = {
      {"overloads", "float f(float x) { return x; } float f(vec2 v) { return v.x; }\n"
                    "void main() { float a = f(1.0) + f(vec2(1.0)); }",
       ""},
      {"no matching overload", "float f(float x) { return x; } void main() { float a = f(1); }",
       "ERROR: 0:2: 'f' : no matching overloaded function found \n"},
      {"call of a variable", "void main() { float g; float a = g(1.0); }",
       "ERROR: 0:2: 'g' : function name expected \n"},
      {"constant to out parameter", "void f(out float x) { x = 1.0; } void main() { f(2.0); }",
       "ERROR: 0:2: 'assign' :  l-value required (can't modify a const)\n"
       "ERROR: 0:2: 'Error' : Constant value cannot be passed for 'out' or 'inout' parameters. \n"},
      {"too many arguments", "void main() { vec2 v = vec2(1.0, 2.0, 3.0); }",
       "ERROR: 0:2: 'constructor' : too many arguments \n"},
      {"not enough data", "void main() { vec3 v = vec3(1.0, 2.0); }",
       "ERROR: 0:2: 'constructor' : not enough data provided for construction \n"},
      {"matrix from matrix and more", "void main() { mat2 m; mat2 n = mat2(m, 1.0); }",
       "ERROR: 0:2: 'constructor' : constructing matrix from matrix can only take one argument \n"},
      {"structure field count", "struct S { float a; int b; }; void main() { S s = S(1.0); }",
       "ERROR: 0:2: 'constructor' : Number of constructor parameters does not match the number of structure "
       "fields \n"},
      {"structure argument type", "struct S { float a; int b; }; void main() { S s = S(1.0, 2.0); }",
       "ERROR: 0:2: 'constructor' :  cannot convert parameter 2 from 'float' to 'int'\n"},
      {"array argument", "void main() { float a[2]; vec2 v = vec2(a); }",
       "ERROR: 0:2: 'constructor' : constructing from a non-dereferenced array \n"},
      {"sampler argument", "uniform sampler2D s; void main() { float f = float(s); }",
       "ERROR: 0:2: 'constructor' : cannot convert a sampler \n"},
      {"void constructor", "void main() { void(1.0); }", "ERROR: 0:2: 'void' : cannot construct this type \n"},
      {"conversions", "void main() { int i; bool b; vec4 v = vec4(i, b, 1, 2.0); ivec2 iv = ivec2(v); }", ""},
      {"empty constructor", "void main() { vec2 v = vec2(); }",
       "ERROR: 0:2: 'constructor' : not enough data provided for construction \n"},
      {"call with void", "float f(void) { return 1.0; } void main() { float x = f(void) + f(); }", ""},
  };
  expectLogs(cases, sizeof cases / sizeof cases[0]);
}

// Constants have to be replaced by their values even where the variable being initialised is not
// const, as with v and d here.
TEST_F(GrammarExpressionsTest, ConstantConstructorsFold) {
  ParseOutcome outcome = parse(
      "precision mediump float;\n"
      "void main() {\n"
      "  const vec3 a = vec3(1.0);\n"
      "  const float b = float(2);\n"
      "  const vec2 c = vec2(1, 2);\n"
      "  const mat2 m = mat2(2.0);\n"
      "  vec4 v = vec4(a.x, b, c);\n"
      "  vec2 d = m[1];\n"
      "}\n");
  // Fatal, because the tree of a failed parse says nothing about folding.
  ASSERT_EQ(outcome.result, 0) << outcome.log;
  // a.x is 1.0, b is the int 2 converted to 2.0, and c adds 1.0 and 2.0. The search text is one
  // unbroken run of lines, so a constructor node left between v and its four values would make it
  // fail.
  EXPECT_NE(outcome.tree.find("0:7:           'v' (4-component vector of float)\n"
                              "0:7:           1.0 (const float)\n"
                              "0:7:           2.0 (const float)\n"
                              "0:7:           1.0 (const float)\n"
                              "0:7:           2.0 (const float)\n"),
            std::string::npos)
      << outcome.tree;
  // mat2(2.0) puts 2.0 on the diagonal and zeros elsewhere, so its column 1 is (0.0, 2.0).
  EXPECT_NE(outcome.tree.find("0:8:           'd' (2-component vector of float)\n"
                              "0:8:           0.0 (const float)\n"
                              "0:8:           2.0 (const float)\n"),
            std::string::npos)
      << outcome.tree;
}

// The kind 0x1234 passed below is neither GL_VERTEX_SHADER nor GL_FRAGMENT_SHADER, so the checks
// for those two kinds have to fail.
TEST_F(GrammarExpressionsTest, ShaderKindsOtherThanVertexAndFragment) {
  // Matrices, samplers, structures, * and / and the int and bool vector
  // constructors exist only in vertex and fragment shaders.
  ParseOutcome outcome = parse(
      "precision mediump float; precision mediump int; mat2 m;\n"
      "struct S { float f; } s;\n"
      "void main() { float f = 2.0 * 1.0 / 2.0; ivec2 i = ivec2(1); f *= 2.0; }\n",
      0x1234);
  EXPECT_EQ(outcome.log,
            "ERROR: 0:1: 'mat2' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:2: 'struct' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:3: '*' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:3: '/' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:3: 'ivec2' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:3: '*=' :  supported in vertex/fragment shaders only  \n");
}

TEST_F(GrammarExpressionsTest, ShaderKindCheckOfATypeComesBeforeTheNextLine) {
  // A type's check runs before the token after the type is read, so its
  // message comes before those of the directives in between.
  ParseOutcome outcome = parse(
      "precision mediump float; mat2\n#error first\nm;\n"
      "struct S { float f; }\n#error second\ns;\n",
      0x1234);
  EXPECT_EQ(outcome.log,
            "ERROR: 0:1: 'mat2' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:2: '' :  first \n"
            "ERROR: 0:4: 'struct' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:5: '' :  second \n");
}

TEST_F(GrammarExpressionsTest, ShaderKindCheckComesFirstInAConstructor) {
  // The kind check is the constructor's first step, before the array brackets
  // of its type are rejected.
  ParseOutcome outcome = parse("void main() { ivec2(1)[0]; bvec3[2](true); }\n", 0x1234);
  EXPECT_EQ(outcome.log,
            "ERROR: 0:1: 'ivec2' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:1: 'bvec3' :  supported in vertex/fragment shaders only  \n"
            "ERROR: 0:1: 'array' : cannot construct this type \n");
}

// The sizes double as the worked example of the limit. A has four mat4, or 64 cells; B has 8 * 64
// = 512; C has 8 * 512 = 4096, which is exactly the limit and still folds; D has 2 * 4096 = 8192
// and does not.
TEST_F(GrammarExpressionsTest, LargeConstantsAreNotFolded) {
  // Each constant variable can be named for the price of its name, so nested
  // structure constructors over constants would grow exponentially; beyond
  // 4096 cells the constructor stays a constructor.
  const std::string structures =
      "precision mediump float;\n"
      "struct A { mat4 a, b, c, d; };\n"
      "struct B { A x0, x1, x2, x3, x4, x5, x6, x7; };\n"
      "struct C { B y0, y1, y2, y3, y4, y5, y6, y7; };\n"
      "struct D { C z0, z1; };\n"
      "const A ca = A(mat4(1.0), mat4(1.0), mat4(1.0), mat4(1.0));\n"
      "const B cb = B(ca, ca, ca, ca, ca, ca, ca, ca);\n"
      "const C cc = C(cb, cb, cb, cb, cb, cb, cb, cb);\n";
  // An unfolded constructor is still a valid initialiser for a variable that is not const. The
  // long selection reads the last cell of cc, so a value of exactly 4096 cells has to remain
  // usable as a constant.
  ParseOutcome folded = parse(structures + "void main() { D d = D(cc, cc); float f = cc.y7.x7.d[3][3]; }");
  EXPECT_EQ(folded.result, 0) << folded.log;
  // The same constructor now initialises a const, which needs a constant expression.
  ParseOutcome constant = parse(structures + "const D cd = D(cc, cc);");
  // The parse has to fail here, since D(cc, cc) was left as a constructor call and no longer
  // counts as constant.
  EXPECT_EQ(constant.result, 1);
  EXPECT_EQ(constant.log, "ERROR: 0:9: '=' :  assigning non-constant to 'const mediump structure'\n");
}

}  // namespace
}  // namespace esslc
