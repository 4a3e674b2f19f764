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

std::string typeText(const Type& type, GlslDialect dialect) {
  if (type.isMatrix()) return "mat" + std::to_string(type.getNominalSize());
  if (type.isVector()) return vectorStem(type.getBasicType()) + std::to_string(type.getNominalSize());
  if (type.getBasicType() == EBasicStruct) return desktopName(std::string_view(type.getTypeName().data(), type.getTypeName().size()), dialect);
  return basicTypeText(type.getBasicType());
}

// An array declared without a size is as large as its constant indexes
// reach; one never indexed by a constant keeps the empty brackets, which
// desktop GLSL sizes the same way.
std::string arraySizeText(const Type& type) {
  const int size = type.getArraySize() > 0 ? type.getArraySize() : type.getMaxArraySize();
  return size > 0 ? "[" + std::to_string(size) + "]" : "[]";
}

std::string_view functionNameOf(std::string_view name) { return name.substr(0, name.find('(')); }

bool writesQualifier(const Type& type) {
  return type.getQualifier() != EQualTemporary && type.getQualifier() != EQualGlobal;
}

}  // namespace esslc
