// Golden tests: shader compiles through the public interface, with the
// expected results written beside the source in one case file.
//
// Case file format (*.case anywhere under tests/golden/):
//
//   kind: frag                 vert or frag
//   spec: gles2                gles2 or webgl; optional, default gles2
//   options: object_code attributes_uniforms intermediate_tree
//            validate_loop_indexing source_path
//            enforce_packing_restrictions output_glsl150
//            output_glsl330                           (optional, any subset)
//   resource: maxDrawBuffers=4 optional, repeatable; any BuiltInResources field
//   # a comment line (header only)
//   === source
//   ...shader text...          a line "=== next string" starts another string
//   === result
//   success                    or failure (left empty, the update fills it)
//   === info log
//   ...exact expected text...
//   === object code
//   ...exact expected text...
//   === variables
//   attribute a_pos GL_FLOAT_VEC4 1
//   uniform u_mvp GL_FLOAT_MAT4 1
//
// A section holds the lines between its header and the next section header,
// each with its line end, so every string and expected text ends with "\n"
// (an empty section is the empty text). Only the sections present are
// checked. With ESSLC_UPDATE_GOLDEN=1 the expected sections present are
// rewritten from the actual output (review the diff); with
// ESSLC_UPDATE_GOLDEN=all the missing ones are added too.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/gl_type_names.h"
#include "../../tools/resource_fields.h"
#include "esslc.h"

namespace esslc_golden {

// --- Compiling through the public interface --------------------------------

struct CompileRequest {
  int kind = GL_FRAGMENT_SHADER;
  ShaderSpec spec = SPEC_GLES2;
  int options = 0;
  BuiltInResources resources{};
  std::vector<std::string> sources;

  CompileRequest() { ShInitBuiltInResources(&resources); }
};

struct ActiveVariable {
  std::string name;
  int type = 0;
  int size = 0;
};

struct CompileResult {
  bool constructed = false;
  bool success = false;
  std::string infoLog;
  std::string objectCode;
  std::vector<ActiveVariable> attributes;
  std::vector<ActiveVariable> uniforms;
};

inline int queryInfo(CompilerHandle handle, int selector) {
  int value = 0;
  ShGetInfo(handle, selector, &value);
  return value;
}

inline std::vector<ActiveVariable> readActiveVariables(CompilerHandle handle, bool attributes) {
  const int count = queryInfo(handle, attributes ? GL_ACTIVE_ATTRIBUTES : GL_ACTIVE_UNIFORMS);
  const int maxLength = queryInfo(handle, attributes ? GL_ACTIVE_ATTRIBUTE_MAX_LENGTH : GL_ACTIVE_UNIFORM_MAX_LENGTH);
  std::vector<ActiveVariable> list;
  for (int i = 0; i < count; ++i) {
    std::vector<char> name(static_cast<std::size_t>(maxLength) + 1, '\0');
    int length = 0;
    ActiveVariable entry;
    if (attributes) {
      ShGetActiveAttrib(handle, i, &length, &entry.size, &entry.type, name.data());
    } else {
      ShGetActiveUniform(handle, i, &length, &entry.size, &entry.type, name.data());
    }
    entry.name.assign(name.data(), static_cast<std::size_t>(length));
    list.push_back(entry);
  }
  return list;
}

inline std::string readText(CompilerHandle handle, bool infoLog) {
  std::vector<char> buffer(static_cast<std::size_t>(queryInfo(handle, infoLog ? GL_INFO_LOG_LENGTH : GL_SHADER_SOURCE_LENGTH)));
  if (buffer.empty()) return "";
  if (infoLog) {
    ShGetInfoLog(handle, buffer.data());
  } else {
    ShGetObjectCode(handle, buffer.data());
  }
  return std::string(buffer.data());
}

// Constructs a compiler, compiles once and reads every result back, in a
// process that ShInitialize has set up already.
inline CompileResult compileInitialized(const CompileRequest& request) {
  CompileResult result;
  CompilerHandle handle = ShConstructCompiler(request.kind, request.spec, &request.resources);
  if (handle == nullptr) return result;
  result.constructed = true;
  std::vector<const char*> strings;
  for (const std::string& source : request.sources) strings.push_back(source.c_str());
  result.success = ShCompile(handle, strings.data(), static_cast<int>(strings.size()), request.options) == 1;
  result.infoLog = readText(handle, true);
  result.objectCode = readText(handle, false);
  result.attributes = readActiveVariables(handle, true);
  result.uniforms = readActiveVariables(handle, false);
  ShDestruct(handle);
  return result;
}

inline CompileResult compileShader(const CompileRequest& request) {
  if (ShInitialize() != 1) return CompileResult{};
  return compileInitialized(request);
}

// One line per entry: "attribute NAME GL_TYPE SIZE", attributes first.
inline std::string variablesText(const CompileResult& result) {
  std::string text;
  for (const ActiveVariable& v : result.attributes)
    text += "attribute " + v.name + " " + esslc_host::glTypeName(v.type) + " " + std::to_string(v.size) + "\n";
  for (const ActiveVariable& v : result.uniforms)
    text += "uniform " + v.name + " " + esslc_host::glTypeName(v.type) + " " + std::to_string(v.size) + "\n";
  return text;
}

// --- Case files ----------------------------------------------------------------

constexpr const char* kSectionSource = "source";
constexpr const char* kSectionResult = "result";
constexpr const char* kSectionInfoLog = "info log";
constexpr const char* kSectionObjectCode = "object code";
constexpr const char* kSectionVariables = "variables";
constexpr const char* kNextString = "=== next string";

struct Section {
  std::string name;
  std::string text;  // the lines of the section, each with its "\n"
};

struct GoldenCase {
  std::string path;
  std::string header;  // the header lines as written, kept for rewriting
  std::vector<Section> sections;
  CompileRequest request;
  std::string error;  // non-empty when the file is malformed

  const Section* find(const std::string& name) const {
    for (const Section& section : sections)
      if (section.name == name) return &section;
    return nullptr;
  }
};

inline bool isSectionName(const std::string& name) {
  return name == kSectionSource || name == kSectionResult || name == kSectionInfoLog ||
         name == kSectionObjectCode || name == kSectionVariables;
}

inline std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

inline std::vector<std::string> words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> list;
  for (std::string word; stream >> word;) list.push_back(word);
  return list;
}

inline bool optionBit(const std::string& word, int* bit) {
  static const std::pair<const char*, int> options[] = {
      {"validate_loop_indexing", OPT_VALIDATE_LOOP_INDEXING}, {"intermediate_tree", OPT_INTERMEDIATE_TREE},
      {"object_code", OPT_OBJECT_CODE},                       {"attributes_uniforms", OPT_ATTRIBUTES_UNIFORMS},
      {"source_path", OPT_SOURCE_PATH},
      {"enforce_packing_restrictions", OPT_ENFORCE_PACKING_RESTRICTIONS},
      {"output_glsl150", OPT_OUTPUT_GLSL_150},                {"output_glsl330", OPT_OUTPUT_GLSL_330}};
  for (const auto& option : options) {
    if (word == option.first) {
      *bit = option.second;
      return true;
    }
  }
  return false;
}

// Applies one "key: value" header line; returns an error text or "".
inline std::string applyHeaderLine(const std::string& line, CompileRequest& request) {
  const std::string content = trimmed(line);
  if (content.empty() || content[0] == '#') return "";
  const std::size_t colon = content.find(':');
  if (colon == std::string::npos) return "header line without ':': " + line;
  const std::string key = trimmed(content.substr(0, colon));
  const std::string value = trimmed(content.substr(colon + 1));
  if (key == "kind") {
    if (value == "vert") request.kind = GL_VERTEX_SHADER;
    else if (value == "frag") request.kind = GL_FRAGMENT_SHADER;
    else return "kind must be vert or frag: " + line;
  } else if (key == "spec") {
    if (value == "gles2") request.spec = SPEC_GLES2;
    else if (value == "webgl") request.spec = SPEC_WEBGL;
    else return "spec must be gles2 or webgl: " + line;
  } else if (key == "options") {
    for (const std::string& word : words(value)) {
      int bit = 0;
      if (!optionBit(word, &bit)) return "unknown option '" + word + "'";
      request.options |= bit;
    }
  } else if (key == "resource") {
    if (!esslc_host::setResource(request.resources, value)) return "bad resource assignment: " + line;
  } else {
    return "unknown header key '" + key + "'";
  }
  return "";
}

inline std::vector<std::string> splitSourceStrings(const std::string& text) {
  std::vector<std::string> strings(1);
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line == kNextString) {
      strings.emplace_back();
    } else {
      strings.back() += line + "\n";
    }
  }
  return strings;
}

inline GoldenCase parseCase(const std::string& path, const std::string& text) {
  GoldenCase golden;
  golden.path = path;
  bool seenKind = false;
  Section* current = nullptr;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.compare(0, 4, "=== ") == 0 && isSectionName(line.substr(4))) {
      golden.sections.push_back(Section{line.substr(4), ""});
      current = &golden.sections.back();
      continue;
    }
    if (current != nullptr) {
      current->text += line + "\n";
      continue;
    }
    golden.header += line + "\n";
    if (trimmed(line).compare(0, 5, "kind:") == 0) seenKind = true;
    const std::string error = applyHeaderLine(line, golden.request);
    if (!error.empty() && golden.error.empty()) golden.error = error;
  }
  if (golden.error.empty() && !seenKind) golden.error = "missing 'kind:' line";
  const Section* source = golden.find(kSectionSource);
  if (golden.error.empty() && source == nullptr) golden.error = "missing '=== source' section";
  if (source != nullptr) golden.request.sources = splitSourceStrings(source->text);
  return golden;
}

inline bool readFile(const std::string& path, std::string* text) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  text->assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return true;
}

inline GoldenCase readCase(const std::string& path) {
  std::string text;
  if (!readFile(path, &text)) {
    GoldenCase golden;
    golden.path = path;
    golden.error = "cannot read the file";
    return golden;
  }
  return parseCase(path, text);
}

// The expected text of a section as the actual result gives it.
inline std::string actualSectionText(const std::string& name, const CompileResult& result) {
  if (name == kSectionResult) return result.success ? "success\n" : "failure\n";
  if (name == kSectionInfoLog) return result.infoLog;
  if (name == kSectionObjectCode) return result.objectCode;
  if (name == kSectionVariables) return variablesText(result);
  return "";
}

// A text that does not end with a line end cannot be kept in a section; the
// rewrite adds one (and the comparison then reports the difference).
inline std::string asSectionText(const std::string& text) {
  if (text.empty() || text.back() == '\n') return text;
  return text + "\n";
}

// The case file with its expected sections replaced by the actual results.
inline std::string rewrittenCase(const GoldenCase& golden, const CompileResult& result, bool addMissing) {
  std::string text = golden.header;
  std::vector<std::string> written;
  for (const Section& section : golden.sections) {
    text += "=== " + section.name + "\n";
    text += section.name == kSectionSource ? section.text : asSectionText(actualSectionText(section.name, result));
    written.push_back(section.name);
  }
  if (addMissing) {
    for (const char* name : {kSectionResult, kSectionInfoLog, kSectionObjectCode, kSectionVariables}) {
      if (golden.find(name) != nullptr) continue;
      text += std::string("=== ") + name + "\n" + asSectionText(actualSectionText(name, result));
    }
  }
  return text;
}

}  // namespace esslc_golden
