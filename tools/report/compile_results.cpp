/*
 * Runs one compile, copies what it leaves in the handle into plain values, and prints those values
 * as JSON. compileAndCollect has to compile before it reads, because the queries that follow
 * report on that compile. Texts and variable lists are fetched in two steps, first a length or
 * count, then the data into a buffer of that size. appendResultsJson works from the collected
 * struct alone and needs no handle.
 */
#include "compile_results.h"

#include "gl_type_names.h"
#include "json_text.h"

namespace esslc_report {

namespace {

// The value starts at 0, so a query that writes nothing reads as an empty text or an empty list.
int queryInfo(CompilerHandle handle, int selector) {
  int value = 0;
  ShGetInfo(handle, selector, &value);
  return value;
}

// read is given no buffer size, so lengthSelector must ask for the length of the very text that
// read copies; a mismatched pair could write past the buffer.
std::string readText(CompilerHandle handle, int lengthSelector, void (*read)(CompilerHandle, char*)) {
  const int length = queryInfo(handle, lengthSelector);
  // The length counts the terminating NUL: 6 means five characters, and 1 means an empty text that
  // needs no read.
  if (length <= 1) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  read(handle, &text[0]);
  text.resize(static_cast<std::size_t>(length) - 1);
  return text;
}

using ReadVariable = void (*)(CompilerHandle, int, int*, int*, int*, char*);

std::vector<ActiveVariable> readVariables(CompilerHandle handle, int countSelector, int maxLengthSelector,
                                          ReadVariable read) {
  std::vector<ActiveVariable> variables;
  const int count = queryInfo(handle, countSelector);
  const int maxLength = queryInfo(handle, maxLengthSelector);
  // One buffer serves all variables of the list and has at least one element, leaving room for a
  // terminator.
  std::string name(static_cast<std::size_t>(maxLength > 0 ? maxLength : 1), '\0');
  for (int i = 0; i < count; ++i) {
    int length = 0;
    ActiveVariable variable;
    read(handle, i, &length, &variable.size, &variable.glType, &name[0]);
    // Takes only the reported length, since the buffer may still hold the tail of a longer earlier
    // name. A length outside 1 to maxLength - 1 gives an empty name: with maxLength 8, 7 is kept
    // and 8 is not.
    variable.name.assign(name.data(), static_cast<std::size_t>(length > 0 && length < maxLength ? length : 0));
    variables.push_back(std::move(variable));
  }
  return variables;
}

void appendNumberOrNull(std::string& out, bool present, int value) {
  out += present ? std::to_string(value) : "null";
}

// The flag decides, not the text: an empty text that is present prints as "", an absent one as
// null.
void appendStringOrNull(std::string& out, bool present, const std::string& text) {
  if (present) {
    appendJsonString(out, text);
  } else {
    out += "null";
  }
}

void appendDiagnostics(std::string& out, const std::vector<Diagnostic>& diagnostics) {
  out += '[';
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    const Diagnostic& diagnostic = diagnostics[i];
    if (i != 0) out += ", ";
    out += "{\"severity\": ";
    out += diagnostic.error ? "\"error\"" : "\"warning\"";
    out += ", \"string\": ";
    appendNumberOrNull(out, diagnostic.hasString, diagnostic.string);
    out += ", \"line\": ";
    appendNumberOrNull(out, diagnostic.hasLine, diagnostic.line);
    out += ", \"token\": ";
    appendStringOrNull(out, diagnostic.hasToken, diagnostic.token);
    out += ", \"message\": ";
    appendJsonString(out, diagnostic.message);
    out += '}';
  }
  out += ']';
}

void appendVariables(std::string& out, const std::vector<ActiveVariable>& variables) {
  out += '[';
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const ActiveVariable& variable = variables[i];
    if (i != 0) out += ", ";
    out += "{\"name\": ";
    appendJsonString(out, variable.name);
    out += ", \"type\": ";
    appendJsonString(out, jsonTypeName(variable.glType));
    out += ", \"glType\": " + std::to_string(variable.glType) + ", \"size\": " + std::to_string(variable.size) + "}";
  }
  out += ']';
}

}  // namespace

CompileResults compileAndCollect(CompilerHandle handle, const char* const strings[], int count, int compileOptions) {
  CompileResults results;
  results.compiled = ShCompile(handle, strings, count, compileOptions) == 1;
  results.infoLog = readText(handle, GL_INFO_LOG_LENGTH, ShGetInfoLog);
  results.diagnostics = parseDiagnostics(results.infoLog);
  results.hasObjectCode = results.compiled && (compileOptions & OPT_OBJECT_CODE) != 0;
  if (results.hasObjectCode) results.objectCode = readText(handle, GL_SHADER_SOURCE_LENGTH, ShGetObjectCode);
  // Depends on the option alone, so the lists are read after a failed compile too. Without the
  // option they stay empty and print as [].
  if (compileOptions & OPT_ATTRIBUTES_UNIFORMS) {
    results.attributes =
        readVariables(handle, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, ShGetActiveAttrib);
    results.uniforms = readVariables(handle, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, ShGetActiveUniform);
  }
  return results;
}

// Only a leading "GL_" is cut, so the hexadecimal fallback stays whole: 0 gives "NONE", while
// 0x8B5D, which the table lacks, gives "0x8B5D".
std::string jsonTypeName(int glType) {
  const std::string name = esslc_host::glTypeName(glType);
  return name.compare(0, 3, "GL_") == 0 ? name.substr(3) : name;
}

void appendResultsJson(std::string& out, const CompileResults& results) {
  out += "\"compiled\": ";
  out += results.compiled ? "true" : "false";
  out += ", \"infoLog\": ";
  appendJsonString(out, results.infoLog);
  out += ", \"diagnostics\": ";
  appendDiagnostics(out, results.diagnostics);
  out += ", \"objectCode\": ";
  appendStringOrNull(out, results.hasObjectCode, results.objectCode);
  out += ", \"attributes\": ";
  appendVariables(out, results.attributes);
  out += ", \"uniforms\": ";
  appendVariables(out, results.uniforms);
}

}  // namespace esslc_report
