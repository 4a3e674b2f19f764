// Decodes a fuzz input into a compile request: the first bytes choose the
// shader kind, the rule set, the option bits and how the source is split into
// strings; the rest is the source text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "esslc.h"

namespace esslc_fuzz {

struct CompileRequest {
  int kind = GL_FRAGMENT_SHADER;
  ShaderSpec spec = SPEC_GLES2;
  int options = 0;
  std::vector<std::string> strings;
};

// Byte 0: bit 0 vertex/fragment, bit 1 WebGL/ES 2.0, bits 2-5 the four pass
// options, bit 6 split the source, bit 7 the GLSL 3.30 core output (the
// core dialects share their writer; 1.50 differs only in its first lines).
// Byte 1: where to split (up to four strings).
constexpr std::size_t kRequestHeaderSize = 2;

inline CompileRequest decodeRequest(const uint8_t* data, std::size_t size) {
  CompileRequest request;
  uint8_t flags = size > 0 ? data[0] : 0;
  uint8_t split = size > 1 ? data[1] : 0;
  std::size_t skip = size < kRequestHeaderSize ? size : kRequestHeaderSize;
  std::string source(reinterpret_cast<const char*>(data + skip), size - skip);

  request.kind = (flags & 1) ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
  request.spec = (flags & 2) ? SPEC_WEBGL : SPEC_GLES2;
  if (flags & 4) request.options |= OPT_VALIDATE_LOOP_INDEXING;
  if (flags & 8) request.options |= OPT_INTERMEDIATE_TREE;
  if (flags & 16) request.options |= OPT_OBJECT_CODE;
  if (flags & 32) request.options |= OPT_ATTRIBUTES_UNIFORMS;
  if (flags & 128) request.options |= OPT_OUTPUT_GLSL_330;

  if (!(flags & 64) || source.empty()) {
    request.strings.push_back(source);
    return request;
  }
  // Up to three cut points, each taken from two bits of the split byte as a
  // quarter of the remaining text.
  std::size_t start = 0;
  for (int cut = 0; cut < 3; ++cut) {
    std::size_t quarter = (split >> (2 * cut)) & 3;
    std::size_t length = (source.size() - start) * quarter / 4;
    request.strings.push_back(source.substr(start, length));
    start += length;
  }
  request.strings.push_back(source.substr(start));
  return request;
}

struct CompileResult {
  int success = 0;
  std::string infoLog;
  std::string objectCode;
  std::vector<std::string> variables;

  bool operator==(const CompileResult& other) const {
    return success == other.success && infoLog == other.infoLog && objectCode == other.objectCode &&
           variables == other.variables;
  }
};

inline std::string readText(CompilerHandle compiler, int lengthSelector, bool log) {
  int length = 0;
  ShGetInfo(compiler, lengthSelector, &length);
  if (length < 1) return "<bad length>";
  std::string text(static_cast<std::size_t>(length), '\0');
  if (log) ShGetInfoLog(compiler, &text[0]); else ShGetObjectCode(compiler, &text[0]);
  if (text.back() != '\0') return "<missing terminator>";
  text.pop_back();
  return text;
}

inline void readVariables(CompilerHandle compiler, bool attributes, std::vector<std::string>& out) {
  int count = 0, maxLength = 0;
  ShGetInfo(compiler, attributes ? GL_ACTIVE_ATTRIBUTES : GL_ACTIVE_UNIFORMS, &count);
  ShGetInfo(compiler, attributes ? GL_ACTIVE_ATTRIBUTE_MAX_LENGTH : GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  if (maxLength < 1) maxLength = 1;
  std::vector<char> name(static_cast<std::size_t>(maxLength), '\0');
  for (int i = 0; i < count; ++i) {
    int length = -1, size = 0, type = 0;
    if (attributes) ShGetActiveAttrib(compiler, i, &length, &size, &type, name.data());
    else ShGetActiveUniform(compiler, i, &length, &size, &type, name.data());
    if (length < 0 || length >= maxLength) __builtin_trap();
    out.push_back(std::string(name.data(), static_cast<std::size_t>(length)) + " " + std::to_string(type) + " " +
                  std::to_string(size));
  }
}

inline CompileResult compile(CompilerHandle compiler, const CompileRequest& request) {
  std::vector<const char*> strings;
  for (const std::string& text : request.strings) strings.push_back(text.c_str());
  CompileResult result;
  result.success = ShCompile(compiler, strings.data(), static_cast<int>(strings.size()), request.options);
  result.infoLog = readText(compiler, GL_INFO_LOG_LENGTH, true);
  result.objectCode = readText(compiler, GL_SHADER_SOURCE_LENGTH, false);
  readVariables(compiler, true, result.variables);
  readVariables(compiler, false, result.variables);
  return result;
}

}  // namespace esslc_fuzz
