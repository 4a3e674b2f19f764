// esslc seen from the driver tests: the translation of ESSL source into
// desktop GLSL, and the object code of the golden cases. Kept apart from the
// GL code so that the library header and the GL headers never meet.
#pragma once

#include <string>
#include <vector>

enum class ShaderKind { Vertex, Fragment };

struct Translation {
  bool success = false;
  std::string infoLog;
  std::string objectCode;
};

// Translates with OPT_OBJECT_CODE under the OpenGL ES 2.0 rules, with vertex
// texture units and standard derivatives available so that the corpus can use
// every built-in function.
// extraOptions: more option bits, such as a core output dialect.
Translation translateShader(ShaderKind kind, const std::string& source, int extraOptions = 0);

// The golden case files that expect a successful compile with object code.
// Only reads the files, so it may run before the tests start.
std::vector<std::string> goldenObjectCodeCases();

// The words of object code that core-profile GLSL deprecates and a forward
// compatible context may refuse (attribute, varying, gl_FragColor,
// gl_FragData, the ES texture lookups), space separated in order of
// appearance; "" when there is none. Mesa accepts them, so the tests check.
std::string compatibilityOnlyNames(const std::string& objectCode);

// A golden case compiled again through the library as it is now.
struct GoldenObjectCode {
  ShaderKind kind = ShaderKind::Fragment;
  std::string source;  // the source strings, concatenated
  Translation translation;
};

// extraOptions are added to the case's own options.
GoldenObjectCode compileGoldenCase(const std::string& path, int extraOptions = 0);
// Whether the case itself asks for a core dialect.
bool goldenCaseIsCore(const std::string& path);
