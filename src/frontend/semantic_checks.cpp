// The checks on expressions, types and qualifiers that the grammar cannot
// express. Each reports its own diagnostic and returns true when it did.
#include <string>
#include <unordered_set>
#include <vector>

#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "types/type.h"

namespace esslc {

namespace {

// Whether a structure holds a sampler anywhere, through nested structures.
// Field lists are shared between every type made from one declaration, so the
// walk visits each list once: a structure made of two copies of another, many
// levels deep, would otherwise take exponential time. The walk keeps its own
// stack, so nesting depth costs no call depth.
bool structureContainsSampler(const TypeList* fields) {
  std::vector<const TypeList*> pending{fields};
  std::unordered_set<const TypeList*> seen{fields};
  while (!pending.empty()) {
    const TypeList* list = pending.back();
    pending.pop_back();
    for (const TypeLine& field : *list) {
      if (!field.type) continue;
      if (field.type->isSampler()) return true;
      const TypeList* nested = field.type->getStructure();
      if (nested && seen.insert(nested).second) pending.push_back(nested);
    }
  }
  return false;
}

// The type as the source spells it: "vec2", "bvec3", "mat4", a structure's
// name, or "structure" for an unnamed one.
std::string typeSpelling(const TypeSpec& typeSpec) {
  if (typeSpec.basicType == EBasicStruct) {
    if (typeSpec.userDef && !typeSpec.userDef->getTypeName().empty()) return typeSpec.userDef->getTypeName().c_str();
    return "structure";
  }
  if (typeSpec.matrix) return "mat" + std::to_string(typeSpec.size);
  if (typeSpec.size <= 1) return basicTypeText(typeSpec.basicType);
  const char* prefix = typeSpec.basicType == EBasicBool ? "bvec" : typeSpec.basicType == EBasicInt ? "ivec" : "vec";
  return prefix + std::to_string(typeSpec.size);
}

}  // namespace

bool ParseContext::checkPrecision(SourceLocation line, Precision precision, BasicType basicType) {
  if (precision != EPrecNone) return false;
  if (basicType == EBasicFloat) {
    error(line, "No precision specified for (float)", "", "");
    return true;
  }
  if (basicType == EBasicInt) {
    error(line, "No precision specified (int)", "", "");
    return true;
  }
  return false;
}

// precision mediump float; names a basic type alone: no vector, matrix,
// array or structure, and nothing without precision such as bool.
bool ParseContext::checkDefaultPrecisionType(const TypeSpec& typeSpec) {
  bool named = typeSpec.basicType == EBasicFloat || typeSpec.basicType == EBasicInt || isSamplerType(typeSpec.basicType);
  if (named && typeSpec.size <= 1 && !typeSpec.matrix && !typeSpec.array) return false;
  error(typeSpec.line, "default precision can only be set for int, float, sampler2D and samplerCube",
        typeSpelling(typeSpec).c_str(), "");
  return true;
}

// Only float and int types (scalars, vectors, matrices) and samplers have a
// precision: mediump bool, bvec2, a structure or void cannot take one.
bool ParseContext::checkPrecisionQualifiable(const TypeSpec& typeSpec) {
  BasicType basic = typeSpec.basicType;
  if (basic == EBasicFloat || basic == EBasicInt || isSamplerType(basic)) return false;
  error(typeSpec.line, "precision qualifiers apply only to float, int and sampler types", typeSpelling(typeSpec).c_str(),
        "");
  return true;
}

// A missing node (which the grammar never passes) fails every check below
// with the check's own message rather than being read.
bool ParseContext::checkConstant(TypedNode* node) {
  if (node && node->getType().getQualifier() == EQualConst) return false;
  error(node ? node->getLine() : 0, "constant expression required", "", "");
  return true;
}

// An int scalar, constant or not.
bool ParseContext::checkInteger(TypedNode* node, const char* token) {
  if (node && node->getType().getBasicType() == EBasicInt && node->getType().getNominalSize() == 1) return false;
  error(node ? node->getLine() : 0, "integer expression required", token, "");
  return true;
}

bool ParseContext::checkGlobalScope(SourceLocation line, bool isGlobal, const char* token) {
  if (isGlobal) return false;
  error(line, "only allowed at global scope", token, "");
  return true;
}

bool ParseContext::checkBoolean(SourceLocation line, TypedNode* node) {
  if (node) {
    const Type& type = node->getType();
    if (type.getBasicType() == EBasicBool && !type.isArray() && !type.isMatrix() && !type.isVector()) return false;
  }
  error(line, "boolean expression expected", "", "");
  return true;
}

bool ParseContext::checkBoolean(SourceLocation line, const TypeSpec& typeSpec) {
  if (typeSpec.basicType == EBasicBool && !typeSpec.array && !typeSpec.matrix && typeSpec.size <= 1) return false;
  error(line, "boolean expression expected", "", "");
  return true;
}

// Only the type itself is looked at: a structure holding a sampler passes.
bool ParseContext::checkSamplerParameter(SourceLocation line, Qualifier qualifier, const Type& type) {
  if ((qualifier != EQualOut && qualifier != EQualInOut) || !type.isSampler()) return false;
  error(line, "samplers cannot be output parameters", basicTypeText(type.getBasicType()), "");
  return true;
}

bool ParseContext::checkArraySize(SourceLocation line, TypedNode* expression, int32_t& size) {
  ConstantNode* constant = expression ? expression->asConstant() : nullptr;
  if (!constant || constant->getType().getBasicType() != EBasicInt || !constant->getValues()) {
    error(line, "array size must be a constant integer expression", "", "");
    return true;
  }
  size = constant->getValues()[0].getInt();
  if (size > 0) return false;
  error(line, "array size must be a positive integer", "", "");
  size = 1;
  return true;
}

// outer is what stands before the parameter's type (temporary when nothing,
// const), direction is in, out or inout.
bool ParseContext::checkParameterQualifier(SourceLocation line, Qualifier outer, Qualifier direction, Type& type) {
  if (outer == EQualConst) {
    if (direction == EQualIn) {
      type.setQualifier(EQualConstIn);
      return false;
    }
    // A constant cannot be written back to the caller.
    error(line, "qualifier not allowed with ", "const", "%s", qualifierText(direction));
    return true;
  }
  if (outer == EQualTemporary) {
    type.setQualifier(direction);
    return false;
  }
  error(line, "qualifier not allowed on function parameter", qualifierText(outer), "");
  return true;
}

bool ParseContext::checkVoid(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec) {
  if (typeSpec.basicType != EBasicVoid) return false;
  error(line, "illegal use of type 'void'", identifier.c_str(), "");
  return true;
}

bool ParseContext::checkSamplerUse(SourceLocation line, const TypeSpec& typeSpec, const char* reason) {
  if (typeSpec.basicType == EBasicStruct && typeSpec.userDef && typeSpec.userDef->getStructure() &&
      structureContainsSampler(typeSpec.userDef->getStructure())) {
    error(line, reason, "structure", "(structure contains a sampler)");
    return true;
  }
  if (isSamplerType(typeSpec.basicType)) {
    error(line, reason, basicTypeText(typeSpec.basicType), "");
    return true;
  }
  return false;
}

// Attributes and varyings cannot be structures; samplers (also inside
// structures) can only be uniforms.
bool ParseContext::checkStructQualifier(SourceLocation line, const TypeSpec& typeSpec) {
  Qualifier qualifier = typeSpec.qualifier;
  bool interfaceQualifier = qualifier == EQualAttribute || isVarying(qualifier);
  if (interfaceQualifier && typeSpec.basicType == EBasicStruct) {
    error(line, "cannot be used with a structure", qualifierText(qualifier), "");
    return true;
  }
  if (qualifier == EQualUniform) return false;
  return checkSamplerUse(line, typeSpec, "samplers must be uniform");
}

// The declaration goes on as a plain variable so that later uses of the name
// are not reported again.
bool ParseContext::checkConstInitialized(SourceLocation line, const PoolString& identifier, TypeSpec& typeSpec) {
  if (typeSpec.qualifier != EQualConst) return false;
  typeSpec.qualifier = EQualTemporary;
  error(line, "variables with qualifier 'const' must be initialized", identifier.c_str(), "");
  return true;
}

bool ParseContext::checkArrayQualifier(SourceLocation line, const TypeSpec& typeSpec) {
  if (typeSpec.qualifier != EQualAttribute && typeSpec.qualifier != EQualConst) return false;
  error(line, "cannot declare arrays of this qualifier", Type(typeSpec).completeDescription().c_str(), "");
  return true;
}

bool ParseContext::checkArrayOfArrays(SourceLocation line, const TypeSpec& typeSpec) {
  if (!typeSpec.array) return false;
  error(line, "cannot declare arrays of arrays", Type(typeSpec).completeDescription().c_str(), "");
  return true;
}

}  // namespace esslc
