// Typing of binary nodes: which operand types combine under which operator,
// the result type, and the rewrite of `*` and `*=` into the vector and matrix
// forms the later passes and folding distinguish.
#include <algorithm>

#include "tree/intermediate.h"

namespace esslc {

namespace {

bool isComparison(Operator op) {
  return op == EOpCompareEqual || op == EOpCompareNotEqual ||
         (op >= EOpCompareLessThan && op <= EOpCompareGreaterThanOrEqual);
}

// Scalar here means size 1 and not a matrix, as elsewhere in typing.
bool isScalarShape(const Type& type) { return type.getNominalSize() == 1 && !type.isMatrix(); }

// A matrix against a vector (either way round) does not combine for the
// element-wise operators.
bool mixesMatrixAndVector(const Type& left, const Type& right) {
  return (left.isMatrix() && right.isVector()) || (left.isVector() && right.isMatrix());
}

Type boolScalar() { return Type(EBasicBool, EPrecNone, EQualTemporary, 1, false, false); }

}  // namespace

bool BinaryNode::resolveType(InfoSink& infoSink) {
  TypedNode* leftTyped = left_ ? left_->asTyped() : nullptr;
  TypedNode* rightTyped = right_ ? right_->asTyped() : nullptr;
  if (!leftTyped || !rightTyped) return false;
  const Type& left = leftTyped->getType();
  const Type& right = rightTyped->getType();

  if (left.isArray() || right.isArray()) {
    infoSink.info.message(EMsgInternalError, "Invalid operation for arrays", getLine());
    return false;
  }
  if (left.getBasicType() != right.getBasicType()) return false;

  const Precision precision = std::max(left.getPrecision(), right.getPrecision());
  Type common = left;
  common.setPrecision(precision);
  const bool bothConst = left.getQualifier() == EQualConst && right.getQualifier() == EQualConst;
  common.setQualifier(bothConst ? EQualConst : EQualTemporary);
  setType(common);

  const int size = std::max(left.getNominalSize(), right.getNominalSize());
  const BasicType basic = left.getBasicType();
  const Operator op = getOp();

  if (size == 1) {
    if (isComparison(op)) {
      setType(boolScalar());
      return true;
    }
    if (op == EOpLogicalOr || op == EOpLogicalAnd) {
      if (basic != EBasicBool) return false;
      setType(boolScalar());
      return true;
    }
    return true;
  }

  if (left.getNominalSize() != right.getNominalSize()) {
    if (left.getNominalSize() != 1 && right.getNominalSize() != 1) return false;
    if (op == EOpMove || op == EOpInitialize) return false;
  }

  const Type vectorResult(basic, precision, EQualTemporary, size, false, false);
  const Type matrixResult(basic, precision, EQualTemporary, size, true, false);

  switch (op) {
    case EOpCompareEqual:
    case EOpCompareNotEqual:
    case EOpCompareLessThan:
    case EOpCompareGreaterThan:
    case EOpCompareLessThanOrEqual:
    case EOpCompareGreaterThanOrEqual:
      if (mixesMatrixAndVector(left, right)) return false;
      setType(boolScalar());
      return true;

    case EOpComponentWiseMultiply:
      if (!left.isMatrix() && right.isMatrix()) {
        if (left.isVector()) {
          setOp(EOpVectorTimesMatrix);
        } else {
          setOp(EOpMatrixScale);
          setType(matrixResult);
        }
        return true;
      }
      if (left.isMatrix() && !right.isMatrix()) {
        if (right.isVector()) {
          setOp(EOpMatrixTimesVector);
          setType(vectorResult);
        } else {
          setOp(EOpMatrixScale);
        }
        return true;
      }
      if (left.isMatrix() && right.isMatrix()) {
        setOp(EOpMatrixMultiply);
        return true;
      }
      // Neither is a matrix: two vectors multiply component-wise, a vector
      // and a scalar scale.
      if (isScalarShape(left) != isScalarShape(right)) {
        setOp(EOpVectorScale);
        setType(vectorResult);
      }
      return true;

    case EOpAdd:
    case EOpSubtract:
    case EOpDivide:
    case EOpMove:
    case EOpInitialize:
    case EOpAddInto:
    case EOpSubtractInto:
    case EOpDivideInto:
      if (mixesMatrixAndVector(left, right)) return false;
      setType(Type(basic, precision, EQualTemporary, size, left.isMatrix() || right.isMatrix(), false));
      return true;

    case EOpMultiplyInto:
      if (!left.isMatrix() && right.isMatrix()) {
        // Only a vector can take a matrix product in place.
        if (!left.isVector()) return false;
        setOp(EOpVectorTimesMatrixInto);
        return true;
      }
      if (left.isMatrix() && !right.isMatrix()) {
        // mat *= vec would change the left operand's type.
        if (right.isVector()) return false;
        setOp(EOpMatrixScaleInto);
        return true;
      }
      if (left.isMatrix() && right.isMatrix()) {
        setOp(EOpMatrixMultiplyInto);
        return true;
      }
      if (isScalarShape(left) == isScalarShape(right)) return true;
      // float *= vec2 would change the left operand's type.
      if (isScalarShape(left)) return false;
      setOp(EOpVectorScaleInto);
      setType(vectorResult);
      return true;

    default:
      // The logical operators (xor included) and the built-in comparisons do
      // not apply to vectors and matrices.
      return false;
  }
  infoSink.info.message(EMsgInternalError, "Missing elses", getLine());
  return false;
}

}  // namespace esslc
