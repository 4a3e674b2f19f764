#include "output/glsl_type_text.h"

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

std::string typeText(const Type& type) {
  if (type.isMatrix()) return "mat" + std::to_string(type.getNominalSize());
  if (type.isVector()) return vectorStem(type.getBasicType()) + std::to_string(type.getNominalSize());
  if (type.getBasicType() == EBasicStruct) return std::string(type.getTypeName().data(), type.getTypeName().size());
  return basicTypeText(type.getBasicType());
}

std::string arraySizeText(const Type& type) { return "[" + std::to_string(type.getArraySize()) + "]"; }

std::string_view functionNameOf(std::string_view name) { return name.substr(0, name.find('(')); }

bool writesQualifier(const Type& type) {
  return type.getQualifier() != EQualTemporary && type.getQualifier() != EQualGlobal;
}

}  // namespace esslc
