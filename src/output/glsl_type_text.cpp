/*
 * Spells types, array sizes and function names as GLSL text; typeText tries the constant tables
 * through builtInTypeText first and builds a string only when that gives null.
 */
#include "output/glsl_type_text.h"

#include "output/desktop_names.h"
#include "types/type.h"

namespace esslc {

namespace {

const char* vectorStem(BasicType type) {
  switch (type) {
    case EBasicInt: return "ivec";
    case EBasicBool: return "bvec";
    case EBasicFloat:
    case EBasicVoid:
    case EBasicSampler2D:
    case EBasicSamplerCube:
    case EBasicStruct: return "vec";
  }
  return "vec";
}

}  // namespace

const char* builtInTypeText(const Type& type) {
  static const char* const kMatrices[] = {"mat2", "mat3", "mat4"};
  static const char* const kVectors[][3] = {{"vec2", "vec3", "vec4"}, {"ivec2", "ivec3", "ivec4"}, {"bvec2", "bvec3", "bvec4"}};
  const int size = type.getNominalSize();
  // Sizes 2 to 4 map to entries 0 to 2, so size 3 reads "mat3" at index 1; the range test keeps
  // other sizes from indexing outside the table.
  if (type.isMatrix()) return size >= 2 && size <= 4 ? kMatrices[size - 2] : nullptr;
  if (type.isVector()) {
    if (size < 2 || size > 4) return nullptr;
    const int stem = type.getBasicType() == EBasicInt ? 1 : type.getBasicType() == EBasicBool ? 2 : 0;
    return kVectors[stem][size - 2];
  }
  if (type.getBasicType() == EBasicStruct) return nullptr;
  return basicTypeText(type.getBasicType());
}

std::string typeText(const Type& type, GlslDialect dialect) {
  if (const char* text = builtInTypeText(type)) return text;
  // A matrix or vector gets here only with a size outside 2 to 4, and must be caught before the
  // last line, which goes by the type name.
  if (type.isMatrix()) return "mat" + std::to_string(type.getNominalSize());
  if (type.isVector()) return vectorStem(type.getBasicType()) + std::to_string(type.getNominalSize());
  return desktopName(nameView(type.getTypeName()), dialect);
}

// An array declared without a size is as large as its constant indexes
// reach; one never indexed by a constant keeps the empty brackets, which
// desktop GLSL sizes the same way.
std::string arraySizeText(const Type& type) {
  const int size = type.getArraySize() > 0 ? type.getArraySize() : type.getMaxArraySize();
  return size > 0 ? "[" + std::to_string(size) + "]" : "[]";
}

// Without a "(", find gives npos and substr keeps the whole name. The result views the caller's
// characters, so it must not outlive them.
std::string_view functionNameOf(std::string_view name) { return name.substr(0, name.find('(')); }

bool writesQualifier(const Type& type) {
  return type.getQualifier() != EQualTemporary && type.getQualifier() != EQualGlobal;
}

}  // namespace esslc
