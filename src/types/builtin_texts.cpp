// The built-in declaration texts, in the order the driver parses them.
#include <string>
#include <string_view>
#include <vector>

#include "types/builtin_declarations.h"

namespace esslc {

namespace {

// The concrete type a signature token stands for at one size; tokens that are
// not placeholders stand for themselves.
std::string resolveToken(std::string_view token, int size) {
  std::string digit(1, static_cast<char>('0' + size));
  if (token == "T") return size == 1 ? "float" : "vec" + digit;
  if (token == "V") return "vec" + digit;
  if (token == "B") return "bvec" + digit;
  if (token == "I") return "ivec" + digit;
  return std::string(token);
}

// Splits "R(P1,P2)" into its return type and parameter types.
std::vector<std::string_view> signatureTokens(std::string_view signature) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    char c = signature[i];
    if (c != '(' && c != ',' && c != ')') continue;
    if (i > start) tokens.push_back(signature.substr(start, i - start));
    start = i + 1;
  }
  return tokens;
}

// One declaration per size the placeholders of the signature range over.
void appendSignature(std::string& out, std::string_view name, std::string_view signature) {
  static const char* const parameterNames[] = {"x", "y", "z", "w"};
  std::vector<std::string_view> tokens = signatureTokens(signature);
  int firstSize = 1, lastSize = 1;
  for (std::string_view token : tokens) {
    if (token == "T") firstSize = 1, lastSize = 4;
    if (token == "V" || token == "B" || token == "I") firstSize = 2, lastSize = 4;
  }
  for (int size = firstSize; size <= lastSize; ++size) {
    out += resolveToken(tokens[0], size);
    out += ' ';
    out += name;
    out += '(';
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      if (i > 1) out += ", ";
      out += resolveToken(tokens[i], size);
      out += ' ';
      out += parameterNames[(i - 1) % 4];
    }
    out += ");";
  }
}

// Every overload of name, the signatures separated by "|".
void appendFunction(std::string& out, std::string_view name, std::string_view overloads) {
  std::size_t start = 0;
  while (start <= overloads.size()) {
    std::size_t end = overloads.find('|', start);
    if (end == std::string_view::npos) end = overloads.size();
    appendSignature(out, name, overloads.substr(start, end - start));
    start = end + 1;
  }
}

std::string commonFunctions() {
  std::string text;
#define ESSLC_BUILTIN_FUNCTION(name, overloads, op) appendFunction(text, name, overloads);
#include "types/builtin_functions.def"
#undef ESSLC_BUILTIN_FUNCTION
  return text;
}

std::string vertexTextureLookups(const BuiltInResources& resources) {
  if (resources.maxVertexTextureImageUnits <= 0) return std::string();
  std::string text;
  appendFunction(text, "texture2D", "vec4(sampler2D,vec2)");
  appendFunction(text, "texture2DProj", "vec4(sampler2D,vec3)|vec4(sampler2D,vec4)");
  appendFunction(text, "textureCube", "vec4(samplerCube,vec3)");
  appendFunction(text, "texture2DLod", "vec4(sampler2D,vec2,float)");
  appendFunction(text, "texture2DProjLod", "vec4(sampler2D,vec3,float)|vec4(sampler2D,vec4,float)");
  appendFunction(text, "textureCubeLod", "vec4(samplerCube,vec3,float)");
  return text;
}

// The lookups, then the same with a bias, then the derivatives when the
// resources offer them.
std::string fragmentTextureLookups(const BuiltInResources& resources) {
  std::string text;
  appendFunction(text, "texture2D", "vec4(sampler2D,vec2)");
  appendFunction(text, "texture2DProj", "vec4(sampler2D,vec3)|vec4(sampler2D,vec4)");
  appendFunction(text, "textureCube", "vec4(samplerCube,vec3)");
  appendFunction(text, "texture2D", "vec4(sampler2D,vec2,float)");
  appendFunction(text, "texture2DProj", "vec4(sampler2D,vec3,float)|vec4(sampler2D,vec4,float)");
  appendFunction(text, "textureCube", "vec4(samplerCube,vec3,float)");
  if (!resources.standardDerivatives) return text;
  appendFunction(text, "dFdx", "T(T)");
  appendFunction(text, "dFdy", "T(T)");
  appendFunction(text, "fwidth", "T(T)");
  return text;
}

std::string depthRange() {
  return "struct gl_DepthRangeParameters {"
         "    highp float near;"
         "    highp float far;"
         "    highp float diff;"
         "};"
         "uniform gl_DepthRangeParameters gl_DepthRange;";
}

// precision is "" or a precision keyword with its trailing blank.
std::string resourceConstants(const BuiltInResources& resources, const char* precision) {
  const struct {
    const char* name;
    int value;
  } constants[] = {
      {"gl_MaxVertexAttribs", resources.maxVertexAttribs},
      {"gl_MaxVertexUniformVectors", resources.maxVertexUniformVectors},
      {"gl_MaxVaryingVectors", resources.maxVaryingVectors},
      {"gl_MaxVertexTextureImageUnits", resources.maxVertexTextureImageUnits},
      {"gl_MaxCombinedTextureImageUnits", resources.maxCombinedTextureImageUnits},
      {"gl_MaxTextureImageUnits", resources.maxTextureImageUnits},
      {"gl_MaxFragmentUniformVectors", resources.maxFragmentUniformVectors},
      {"gl_MaxDrawBuffers", resources.maxDrawBuffers},
  };
  std::string text;
  for (const auto& constant : constants) {
    text += "const ";
    text += precision;
    text += "int ";
    text += constant.name;
    text += " = ";
    text += std::to_string(constant.value);
    text += ';';
  }
  return text;
}

}  // namespace

std::vector<std::string> collectBuiltInTexts(int shaderKind, ShaderSpec, const BuiltInResources& resources) {
  // Other kinds are accepted at construction, but their grammar rejects
  // matrices, samplers and structures, so they get the constants only; with
  // no default int precision in force each states its own.
  if (shaderKind != GL_VERTEX_SHADER && shaderKind != GL_FRAGMENT_SHADER)
    return {resourceConstants(resources, "highp ")};

  std::vector<std::string> texts;
  if (shaderKind == GL_VERTEX_SHADER) {
    texts.push_back("precision highp int;precision highp float;");
    texts.push_back(commonFunctions());
    texts.push_back(vertexTextureLookups(resources));
  } else {
    texts.push_back("precision mediump int;");
    texts.push_back(commonFunctions());
    texts.push_back(fragmentTextureLookups(resources));
  }
  texts.push_back(depthRange());
  texts.push_back(resourceConstants(resources, ""));
  return texts;
}

}  // namespace esslc
