// Folding of operators whose operands are all constants into a new constant.
//
// Operand cells are never changed; every result gets fresh pool cells. A
// fold that is not possible returns null and the builder keeps the operator
// node, so an unfoldable case is never an error of the user's shader.
// Int arithmetic wraps around and division edge cases (by zero, INT_MIN / -1)
// have fixed results, so no constant expression reaches undefined behaviour.
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "tree/equality_memo.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"

namespace esslc {

namespace {

// The two operands after widening a single cell against a longer operand.
struct Operands {
  const ConstantUnion* left;
  int32_t leftCount;
  const ConstantUnion* right;
  int32_t rightCount;
  int32_t count;  // cells of the result for element-wise operators

  const ConstantUnion& leftAt(int32_t i) const { return left[leftCount == 1 ? 0 : i]; }
  const ConstantUnion& rightAt(int32_t i) const { return right[rightCount == 1 ? 0 : i]; }
};

Type constBoolScalar() { return Type(EBasicBool, EPrecNone, EQualConst, 1, false, false); }

ConstantUnion boolCell(bool value) {
  ConstantUnion cell;
  cell.setBool(value);
  return cell;
}

ConstantNode* newConstant(ConstantUnion* cells, const Type& type, SourceLocation line) {
  ConstantNode* node = new ConstantNode(cells, type);
  node->setLine(line);
  return node;
}

// Every cell pair equal. For a structure this is the field-by-field
// comparison: fields lie one after another in declaration order (nested
// structures and arrays of them included), so walking the fields visits
// exactly the cells in order.
//
// Large equal structures are the costly case (a constant compared with itself
// over and over): when the cells are bitwise the same, each is equal to its
// partner exactly when it is equal to itself, which is the cheaper test (it
// fails only for a NaN or a cell of no value type).
bool allCellsEqual(const Operands& operands) {
  const std::size_t bytes = sizeof(ConstantUnion) * static_cast<std::size_t>(operands.count);
  if (operands.leftCount == operands.count && operands.rightCount == operands.count && operands.count > 0 &&
      std::memcmp(operands.left, operands.right, bytes) == 0) {
    bool equal = true;
    for (int32_t i = 0; i < operands.count; ++i) equal &= operands.left[i].equalsItself();
    return equal;
  }
  for (int32_t i = 0; i < operands.count; ++i) {
    if (operands.leftAt(i) != operands.rightAt(i)) return false;
  }
  return true;
}

ConstantUnion divideCell(const ConstantUnion& left, const ConstantUnion& right, BasicType basic, InfoSink& infoSink,
                         SourceLocation line) {
  ConstantUnion result;
  if (basic == EBasicFloat) {
    if (right == 0.0f) {
      infoSink.info.message(EMsgWarning, "Divide by zero error during constant folding", line);
      result.setFloat(FLT_MAX);
    } else {
      result.setFloat(left.getFloat() / right.getFloat());
    }
    return result;
  }
  const int32_t divisor = right.getInt();
  if (divisor == 0) {
    infoSink.info.message(EMsgWarning, "Divide by zero error during constant folding", line);
    result.setInt(INT32_MAX);
  } else if (divisor == -1) {
    // INT_MIN / -1 overflows; it wraps to INT_MIN like the other int folds.
    result.setInt(wrappingNegate(left.getInt()));
  } else {
    result.setInt(left.getInt() / divisor);
  }
  return result;
}

// Element-wise operators; null result cells mean "not folded".
ConstantUnion* foldElementWise(Operator op, const Operands& operands, BasicType leftBasic, InfoSink& infoSink,
                               SourceLocation line) {
  if (op == EOpDivide && leftBasic != EBasicFloat && leftBasic != EBasicInt) {
    infoSink.info.message(EMsgInternalError, "Constant folding cannot be done for \"/\"", line);
    return nullptr;
  }
  ConstantUnion* cells = newConstantCells(operands.count);
  for (int32_t i = 0; i < operands.count; ++i) {
    const ConstantUnion& a = operands.leftAt(i);
    const ConstantUnion& b = operands.rightAt(i);
    switch (op) {
      case EOpAdd: cells[i] = a + b; break;
      case EOpSubtract: cells[i] = a - b; break;
      case EOpComponentWiseMultiply:
      case EOpVectorScale:
      case EOpMatrixScale: cells[i] = a * b; break;
      case EOpDivide: cells[i] = divideCell(a, b, leftBasic, infoSink, line); break;
      case EOpLogicalAnd: cells[i] = a && b; break;
      case EOpLogicalOr: cells[i] = a || b; break;
      case EOpLogicalXor: cells[i] = boolCell(a.getBool() != b.getBool()); break;
      default: return nullptr;
    }
  }
  return cells;
}

// result[k] = the vector dotted with column k of the matrix.
ConstantUnion* vectorTimesMatrix(const ConstantUnion* vector, const ConstantUnion* matrix, int32_t size) {
  ConstantUnion* cells = newConstantCells(size);
  for (int32_t k = 0; k < size; ++k) {
    float sum = 0.0f;
    for (int32_t i = 0; i < size; ++i) sum += vector[i].getFloat() * matrix[k * size + i].getFloat();
    cells[k].setFloat(sum);
  }
  return cells;
}

// result[k] = row k of the matrix dotted with the vector.
ConstantUnion* matrixTimesVector(const ConstantUnion* matrix, const ConstantUnion* vector, int32_t size) {
  ConstantUnion* cells = newConstantCells(size);
  for (int32_t k = 0; k < size; ++k) {
    float sum = 0.0f;
    for (int32_t i = 0; i < size; ++i) sum += matrix[i * size + k].getFloat() * vector[i].getFloat();
    cells[k].setFloat(sum);
  }
  return cells;
}

// Column-major product: cell (column j, row i) is row i of left dotted with
// column j of right.
ConstantUnion* matrixTimesMatrix(const ConstantUnion* left, const ConstantUnion* right, int32_t size) {
  ConstantUnion* cells = newConstantCells(size * size);
  for (int32_t j = 0; j < size; ++j) {
    for (int32_t i = 0; i < size; ++i) {
      float sum = 0.0f;
      for (int32_t k = 0; k < size; ++k) sum += left[k * size + i].getFloat() * right[j * size + k].getFloat();
      cells[j * size + i].setFloat(sum);
    }
  }
  return cells;
}

bool isMatrixSizeValid(int32_t size) { return size >= 2 && size <= 4; }

// allCellsEqual, remembered in memo for large operands of equal length.
bool cellsEqual(const Operands& operands, EqualityMemo* memo) {
  const bool kept = memo && operands.count >= EqualityMemo::kMinimumCells && operands.leftCount == operands.count &&
                    operands.rightCount == operands.count;
  if (!kept) return allCellsEqual(operands);
  if (const bool* verdict = memo->find(operands.left, operands.right, operands.count)) return *verdict;
  const bool equal = allCellsEqual(operands);
  memo->remember(operands.left, operands.right, operands.count, equal);
  return equal;
}

}  // namespace

ConstantNode* ConstantNode::foldOperation(Operator op, ConstantNode* rightNode, InfoSink& infoSink,
                                          EqualityMemo* memo) {
  const SourceLocation line = getLine();
  if (!values_) return nullptr;

  if (!rightNode) {
    // The unary built-ins stay in the tree.
    if (op != EOpNegateValue && op != EOpNegateConditional) return nullptr;
    const int32_t count = getType().objectSize();
    ConstantUnion* cells = newConstantCells(count);
    for (int32_t i = 0; i < count; ++i) {
      const ConstantUnion& cell = values_[i];
      if (op == EOpNegateValue && cell.getType() == EBasicFloat) {
        cells[i].setFloat(-cell.getFloat());
      } else if (op == EOpNegateValue && cell.getType() == EBasicInt) {
        cells[i].setInt(wrappingNegate(cell.getInt()));
      } else if (op == EOpNegateConditional && cell.getType() == EBasicBool) {
        cells[i].setBool(!cell.getBool());
      } else {
        infoSink.info.message(EMsgInternalError, "Unary operation not folded into constant", line);
        return nullptr;
      }
    }
    return newConstant(cells, getType(), line);
  }

  if (!rightNode->getValues()) return nullptr;
  const Type& leftType = getType();
  const Type& rightType = rightNode->getType();
  Operands operands{values_, leftType.objectSize(), rightNode->getValues(), rightType.objectSize(), 0};
  operands.count = operands.leftCount;
  Type resultType = leftType;
  if (operands.leftCount == 1 && operands.rightCount > 1) {
    operands.count = operands.rightCount;
    resultType = rightType;
  }

  switch (op) {
    case EOpVectorTimesMatrix: {
      if (leftType.getBasicType() != EBasicFloat) {
        infoSink.info.message(EMsgInternalError, "Constant Folding cannot be done for vector times matrix", line);
        return nullptr;
      }
      const int32_t size = leftType.getNominalSize();
      if (!isMatrixSizeValid(size) || operands.leftCount < size || operands.rightCount < size * size) return nullptr;
      return newConstant(vectorTimesMatrix(values_, rightNode->getValues(), size), leftType, line);
    }
    case EOpMatrixTimesVector: {
      if (rightType.getBasicType() != EBasicFloat) {
        infoSink.info.message(EMsgInternalError, "Constant Folding cannot be done for matrix times vector", line);
        return nullptr;
      }
      const int32_t size = leftType.getNominalSize();
      if (!isMatrixSizeValid(size) || operands.leftCount < size * size || operands.rightCount < size) return nullptr;
      return newConstant(matrixTimesVector(values_, rightNode->getValues(), size), rightType, line);
    }
    case EOpMatrixMultiply: {
      if (leftType.getBasicType() != EBasicFloat || rightType.getBasicType() != EBasicFloat) {
        infoSink.info.message(EMsgInternalError, "Constant Folding cannot be done for matrix multiply", line);
        return nullptr;
      }
      const int32_t size = leftType.getNominalSize();
      const int32_t cellCount = size * size;
      if (!isMatrixSizeValid(size) || operands.leftCount < cellCount || operands.rightCount < cellCount) return nullptr;
      return newConstant(matrixTimesMatrix(values_, rightNode->getValues(), size), leftType, line);
    }
    default: break;
  }

  // The builder matched the operand types; an operand that is neither one
  // cell nor as long as the result cannot be folded element by element.
  const bool lengthsMatch = (operands.leftCount == 1 || operands.leftCount >= operands.count) &&
                            (operands.rightCount == 1 || operands.rightCount >= operands.count);

  switch (op) {
    case EOpCompareEqual:
    case EOpCompareNotEqual: {
      if (!lengthsMatch) return nullptr;
      const bool equal = cellsEqual(operands, memo);
      ConstantUnion* cells = newConstantCells(1);
      cells[0].setBool(op == EOpCompareEqual ? equal : !equal);
      return newConstant(cells, constBoolScalar(), line);
    }
    case EOpCompareLessThan:
    case EOpCompareGreaterThan:
    case EOpCompareLessThanOrEqual:
    case EOpCompareGreaterThanOrEqual: {
      if (operands.leftCount < 1 || operands.rightCount < 1) return nullptr;
      const ConstantUnion& a = operands.left[0];
      const ConstantUnion& b = operands.right[0];
      bool result = false;
      if (op == EOpCompareLessThan) result = a < b;
      if (op == EOpCompareGreaterThan) result = a > b;
      if (op == EOpCompareLessThanOrEqual) result = !(a > b);
      if (op == EOpCompareGreaterThanOrEqual) result = !(a < b);
      ConstantUnion* cells = newConstantCells(1);
      cells[0].setBool(result);
      return newConstant(cells, constBoolScalar(), line);
    }
    case EOpAdd:
    case EOpSubtract:
    case EOpComponentWiseMultiply:
    case EOpVectorScale:
    case EOpMatrixScale:
    case EOpDivide:
    case EOpLogicalAnd:
    case EOpLogicalOr:
    case EOpLogicalXor: {
      if (!lengthsMatch) return nullptr;
      ConstantUnion* cells = foldElementWise(op, operands, leftType.getBasicType(), infoSink, line);
      return cells ? newConstant(cells, resultType, line) : nullptr;
    }
    default:
      infoSink.info.message(EMsgInternalError, "Invalid operator for constant folding", line);
      return nullptr;
  }
}

}  // namespace esslc
