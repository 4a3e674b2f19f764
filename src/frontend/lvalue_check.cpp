// Whether an expression may be written: the target of an assignment, an
// increment or an out argument.
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "types/type.h"

namespace esslc {

namespace {

constexpr int kSwizzleOffsetCount = 4;

// The message for a value that can never be written, chosen by qualifier
// first and then by basic type; null when the value may be written.
const char* unwritableReason(const Type& type) {
  switch (type.getQualifier()) {
    case EQualConst:
    case EQualConstIn:
      return "can't modify a const";
    case EQualAttribute:
      return "can't modify an attribute";
    case EQualVaryingIn:
    case EQualInvariantVaryingIn:
      return "can't modify a varying";
    case EQualUniform:
      return "can't modify a uniform";
    case EQualInput:
      return "can't modify an input";
    case EQualFragCoord:
      return "can't modify gl_FragCoord";
    case EQualFrontFacing:
      return "can't modify gl_FrontFacing";
    case EQualPointCoord:
      return "can't modify gl_PointCoord";
    default:
      break;
  }
  if (type.getBasicType() == EBasicVoid) return "can't modify void";
  if (type.isSampler()) return "can't modify a sampler";
  return nullptr;
}

// Writing through a swizzle needs distinct components: v.xx = ... is rejected.
bool swizzleRepeatsComponent(const BinaryNode& swizzle) {
  TreeNode* right = swizzle.getRight();
  AggregateNode* offsets = right ? right->asAggregate() : nullptr;
  if (!offsets) return false;
  int seen[kSwizzleOffsetCount] = {};
  for (TreeNode* child : offsets->getChildren()) {
    ConstantNode* constant = child ? child->asConstant() : nullptr;
    if (!constant || !constant->getValues()) continue;
    int32_t offset = constant->getValues()[0].getInt();
    if (offset < 0 || offset >= kSwizzleOffsetCount) continue;
    if (++seen[offset] > 1) return true;
  }
  return false;
}

}  // namespace

// Walks down through indexing, field selection and swizzles to the value that
// is written. The walk is a loop, not recursion, so a long chain such as
// v.xy.yx.xy... costs no call depth. A fault further down wins over a repeated
// swizzle component further up, so the repeat is reported only once the base
// has passed.
bool ParseContext::checkLValue(SourceLocation line, const char* op, TypedNode* node) {
  bool repeatedComponent = false;
  TypedNode* current = node;
  while (BinaryNode* binary = current ? current->asBinary() : nullptr) {
    switch (binary->getOp()) {
      case EOpDirectIndex:
      case EOpIndirectIndex:
      case EOpDirectIndexForStructure:
        break;
      case EOpVectorSwizzle:
        if (swizzleRepeatsComponent(*binary)) repeatedComponent = true;
        break;
      default:
        error(line, " l-value required", op, "");
        return true;
    }
    TreeNode* left = binary->getLeft();
    current = left ? left->asTyped() : nullptr;
  }

  if (!current) {
    error(line, " l-value required", op, "");
    return true;
  }
  SymbolNode* symbol = current->asSymbol();
  if (const char* reason = unwritableReason(current->getType())) {
    if (symbol) {
      error(line, " l-value required", op, "\"%s\" (%s)", symbol->getName().c_str(), reason);
    } else {
      error(line, " l-value required", op, "(%s)", reason);
    }
    return true;
  }
  if (!symbol) {
    error(line, " l-value required", op, "");
    return true;
  }
  if (repeatedComponent) {
    error(line, " l-value of swizzle cannot have duplicate components", op, "");
    return true;
  }
  // The target itself is writable: a clash of fragment outputs is its own
  // error, not an l-value one.
  if (checkFragmentOutputWrite(line, symbol->getType(), symbol->getName())) recover();
  return false;
}

// A fragment shader writes its colour through gl_FragColor or through
// gl_FragData, never both; the first write of the second kind is reported,
// once. Both carry the FragColor qualifier; gl_FragData is the array.
bool ParseContext::checkFragmentOutputWrite(SourceLocation line, const Type& type, const PoolString& name) {
  if (type.getQualifier() != EQualFragColor) return false;
  bool& written = type.isArray() ? fragDataWritten : fragColorWritten;
  written = true;
  if (!fragColorWritten || !fragDataWritten || fragmentOutputsReported) return false;
  fragmentOutputsReported = true;
  error(line, "a fragment shader cannot write both gl_FragColor and gl_FragData", name.c_str(), "");
  return true;
}

}  // namespace esslc
