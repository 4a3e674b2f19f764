// The exported C interface: argument checks, then forwarding to the compiler
// object. Nothing is thrown across it; failures show only as 0, null or
// nothing written.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "compiler/builtin_symbols_cache.h"
#include "compiler/glsl_translator.h"
#include "esslc.h"
#include "runtime/thread_state.h"

using esslc::HandleObject;
using esslc::ShaderCompiler;
using esslc::VariableInfo;
using esslc::VariableInfoList;

namespace {

// The handle must be one that ShConstructCompiler returned and ShDestruct has not yet deleted, as
// the cast cannot check it. Null comes back both for a null handle and for an object that stands
// for no compiler.
ShaderCompiler* compilerOf(CompilerHandle handle) {
  if (handle == nullptr) return nullptr;
  return static_cast<HandleObject*>(handle)->asCompiler();
}

// A text length plus its terminator, as GL reports it; capped so it fits.
int lengthWithTerminator(std::size_t length) {
  // The cap is tested before the addition, so the int never overflows: INT32_MAX - 1 still gives
  // INT32_MAX.
  return length >= static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(length) + 1;
}

// An empty list gives 1, room for the terminator alone.
int longestNameWithTerminator(const VariableInfoList& list) {
  std::size_t longest = 0;
  for (const VariableInfo& entry : list) {
    if (entry.name.size() > longest) longest = entry.name.size();
  }
  return lengthWithTerminator(longest);
}

int countOf(const VariableInfoList& list) {
  return list.size() >= static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(list.size());
}

// The buffer must hold size() + 1 bytes; no length is passed in to check against.
void copyText(const std::string& text, char* buffer) { std::memcpy(buffer, text.c_str(), text.size() + 1); }

// A bad index or a missing required pointer leaves every output untouched; only length may be
// null. The length written leaves out the terminator: for "u[0]" it is 4, while name receives 5
// bytes.
void getActiveVariable(const VariableInfoList& list, int index, int* length, int* size, int* type, char* name) {
  if (size == nullptr || type == nullptr || name == nullptr) return;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  const VariableInfo& entry = list[static_cast<std::size_t>(index)];
  if (length != nullptr) *length = lengthWithTerminator(entry.name.size()) - 1;
  *size = entry.size;
  *type = static_cast<int>(entry.type);
  copyText(entry.name, name);
}

}  // namespace

extern "C" {

ESSLC_API int ShInitialize(void) { return esslc::initializeProcess() ? 1 : 0; }

// Compilers still alive keep their built-in sets; the cache lets go of all.
ESSLC_API int ShFinalize(void) {
  esslc::releaseSharedBuiltIns();
  return esslc::finalizeProcess() ? 1 : 0;
}

ESSLC_API void ShInitBuiltInResources(BuiltInResources* resources) {
  if (resources == nullptr) return;
  resources->maxVertexAttribs = 8;
  resources->maxVertexUniformVectors = 128;
  resources->maxVaryingVectors = 8;
  resources->maxVertexTextureImageUnits = 0;
  resources->maxCombinedTextureImageUnits = 8;
  resources->maxTextureImageUnits = 8;
  resources->maxFragmentUniformVectors = 16;
  resources->maxDrawBuffers = 1;
  resources->standardDerivatives = 0;
}

ESSLC_API CompilerHandle ShConstructCompiler(int shaderKind, ShaderSpec spec, const BuiltInResources* resources) {
  if (resources == nullptr) return nullptr;
  // Must precede the construction, whose base constructor makes the new pool current in this
  // thread's cell.
  if (!esslc::setUpThread()) return nullptr;
  try {
    std::unique_ptr<esslc::GlslTranslator> compiler(new esslc::GlslTranslator(shaderKind, spec));
    // On failure the unique_ptr deletes the compiler and its info log with it, so the host sees
    // only null.
    if (!compiler->setUp(*resources)) return nullptr;
    // Converted to HandleObject* first because compilerOf casts the handle back to exactly that
    // type.
    return static_cast<HandleObject*>(compiler.release());
  } catch (...) {
    return nullptr;
  }
}

ESSLC_API void ShDestruct(CompilerHandle handle) {
  if (compilerOf(handle) == nullptr) return;
  // The virtual destructor runs the whole chain, and HandleObject's operator delete returns the
  // block to the host heap.
  delete static_cast<HandleObject*>(handle);
}

ESSLC_API int ShCompile(CompilerHandle handle, const char* const shaderStrings[], int numStrings, int compileOptions) {
  if (!esslc::setUpThread()) return 0;
  ShaderCompiler* compiler = compilerOf(handle);
  if (compiler == nullptr) return 0;
  try {
    // Zero strings count as success: the old results are cleared and 1 is returned.
    return compiler->compile(shaderStrings, numStrings, compileOptions) ? 1 : 0;
  } catch (...) {
    // Unwinding has already popped the compile's pool scope and the user's symbol scopes.
    return 0;
  }
}

// Sizes describe the latest compile, so ask again after each one before allocating buffers.
ESSLC_API void ShGetInfo(CompilerHandle handle, int pname, int* params) {
  ShaderCompiler* compiler = compilerOf(handle);
  if (compiler == nullptr || params == nullptr) return;
  switch (pname) {
    case GL_INFO_LOG_LENGTH: *params = lengthWithTerminator(compiler->infoSink().info.size()); return;
    case GL_ACTIVE_UNIFORMS: *params = countOf(compiler->uniforms()); return;
    case GL_ACTIVE_UNIFORM_MAX_LENGTH: *params = longestNameWithTerminator(compiler->uniforms()); return;
    case GL_SHADER_SOURCE_LENGTH: *params = lengthWithTerminator(compiler->infoSink().obj.size()); return;
    case GL_ACTIVE_ATTRIBUTES: *params = countOf(compiler->attributes()); return;
    case GL_ACTIVE_ATTRIBUTE_MAX_LENGTH: *params = longestNameWithTerminator(compiler->attributes()); return;
    default: return;  // not a selector: nothing is written
  }
}

ESSLC_API void ShGetInfoLog(CompilerHandle handle, char* infoLog) {
  ShaderCompiler* compiler = compilerOf(handle);
  if (compiler == nullptr || infoLog == nullptr) return;
  copyText(compiler->infoSink().info.str(), infoLog);
}

ESSLC_API void ShGetObjectCode(CompilerHandle handle, char* objCode) {
  ShaderCompiler* compiler = compilerOf(handle);
  if (compiler == nullptr || objCode == nullptr) return;
  // The driver translates only under OPT_OBJECT_CODE.
  copyText(compiler->infoSink().obj.str(), objCode);
}

ESSLC_API void ShGetActiveAttrib(CompilerHandle handle, int index, int* length, int* size, int* type, char* name) {
  ShaderCompiler* compiler = compilerOf(handle);
  if (compiler == nullptr) return;
  getActiveVariable(compiler->attributes(), index, length, size, type, name);
}

// An index names a leaf entry, not a declaration: a uniform struct s with members float a and
// float b[3] takes two, "s.a" with size 1 and "s.b[0]" with size 3.
ESSLC_API void ShGetActiveUniform(CompilerHandle handle, int index, int* length, int* size, int* type, char* name) {
  ShaderCompiler* compiler = compilerOf(handle);
  if (compiler == nullptr) return;
  getActiveVariable(compiler->uniforms(), index, length, size, type, name);
}

}  // extern "C"
