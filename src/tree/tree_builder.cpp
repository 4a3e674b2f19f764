// Expression nodes: binary and unary operators, assignment, indexing,
// conversions and the leaves.
#include "tree/tree_builder.h"

#include <new>

namespace esslc {

namespace {

// AddBinaryMath asks this before resolveType runs, so a product is still the component-wise
// operator and not yet a vector or matrix form.
bool isArithmetic(Operator op) {
  return op == EOpAdd || op == EOpSubtract || op == EOpComponentWiseMultiply || op == EOpDivide;
}

// Depends on the order of the operator table: a row inserted between these two would count as an
// ordered comparison.
bool isOrderedComparison(Operator op) { return op >= EOpCompareLessThan && op <= EOpCompareGreaterThanOrEqual; }

bool isLogical(Operator op) { return op >= EOpLogicalOr && op <= EOpLogicalAnd; }

// Operand shapes each binary operator refuses outright, judged by the left
// operand; the rest is left to type resolution.
bool leftOperandRejected(Operator op, const Type& left) {
  const bool isStruct = left.getBasicType() == EBasicStruct;
  if (isArithmetic(op)) return isStruct || left.getBasicType() == EBasicBool;
  // Structures and matrices may be compared for equality; of the shapes tested here, arrays alone
  // are refused.
  if (op == EOpCompareEqual || op == EOpCompareNotEqual) return left.isArray();
  if (isOrderedComparison(op)) return left.isMatrix() || left.isArray() || left.isVector() || isStruct;
  if (isLogical(op)) {
    return left.getBasicType() != EBasicBool || left.isMatrix() || left.isArray() || left.isVector();
  }
  return false;
}

BasicType constructorTarget(Operator op) {
  switch (op) {
    case EOpConstructInt: return EBasicInt;
    case EOpConstructBool: return EBasicBool;
    case EOpConstructFloat: return EBasicFloat;
    // Void means "not a scalar constructor"; AddConversion takes it as the sign that no change of
    // basic type is allowed.
    default: return EBasicVoid;
  }
}

}  // namespace

// A count of zero or less still gets one cell, so the result points at real storage: 0 asks for 8
// bytes, 4 for 32. The cells hold no value or tag until a setter runs.
ConstantUnion* newConstantCells(int32_t count) {
  const std::size_t cells = count > 0 ? static_cast<std::size_t>(count) : 1;
  return static_cast<ConstantUnion*>(newFromCurrentPool(cells * sizeof(ConstantUnion)));
}

// Control returns after the message, so callers must still return null themselves.
void TreeBuilder::internalError(const char* text, SourceLocation line) {
  infoSink_.info.message(EMsgInternalError, text, line);
}

// Refuses bad shapes, matches the operand types, resolves the result type, then folds if both
// operands are constants. Null means the operands do not combine; no message is written here for
// that.
TypedNode* TreeBuilder::AddBinaryMath(Operator op, TypedNode* left, TypedNode* right, SourceLocation line) {
  if (!left || !right) return nullptr;
  if (leftOperandRejected(op, left->getType())) return nullptr;

  if (left->getType().getStructure() && right->getType().getStructure()) {
    if (left->getType() != right->getType()) return nullptr;
  } else if (TypedNode* converted = AddConversion(op, left->getType(), right)) {
    right = converted;
  } else if (TypedNode* convertedLeft = AddConversion(op, right->getType(), left)) {
    left = convertedLeft;
  } else {
    // For 1 + 2.0, EOpAdd is no constructor and int differs from float in both directions, so both
    // AddConversion calls give null and the sum is refused.
    return nullptr;
  }

  BinaryNode* node = new BinaryNode(op);
  node->setLine(line != 0 ? line : right->getLine());
  node->setLeft(left);
  node->setRight(right);
  if (!node->resolveType(infoSink_)) return nullptr;

  ConstantNode* leftConstant = left->asConstant();
  ConstantNode* rightConstant = right->asConstant();
  if (leftConstant && rightConstant) {
    // Folding takes the operator from the node because resolveType may have rewritten a product
    // into a matrix or vector form. If folding gives null, the operator node is returned instead.
    if (ConstantNode* folded = leftConstant->foldOperation(node->getOp(), rightConstant, infoSink_, &equalities_)) return folded;
  }
  return node;
}

// Only the right side goes through AddConversion, since the left must stay the very operand that
// is written. The result is never folded.
BinaryNode* TreeBuilder::AddAssign(Operator op, TypedNode* left, TypedNode* right, SourceLocation line) {
  if (!left || !right) return nullptr;
  BinaryNode* node = new BinaryNode(op);
  node->setLine(line != 0 ? line : left->getLine());
  TypedNode* converted = AddConversion(op, left->getType(), right);
  if (!converted) return nullptr;
  node->setLeft(left);
  node->setRight(converted);
  if (!node->resolveType(infoSink_)) return nullptr;
  return node;
}

// Neither checks nor types anything: the node leaves with the neutral float type of OperatorNode,
// so the caller has to set the element's type.
BinaryNode* TreeBuilder::AddIndex(Operator op, TypedNode* base, TypedNode* index, SourceLocation line) {
  BinaryNode* node = new BinaryNode(op);
  node->setLine(line != 0 ? line : (index ? index->getLine() : 0));
  node->setLeft(base);
  node->setRight(index);
  return node;
}

TypedNode* TreeBuilder::AddUnaryMath(Operator op, TreeNode* operandNode, SourceLocation line) {
  TypedNode* operand = operandNode ? operandNode->asTyped() : nullptr;
  if (!operand) {
    internalError("Bad type in AddUnaryMath", line);
    return nullptr;
  }
  const Type& type = operand->getType();
  const bool structOrArray = type.getBasicType() == EBasicStruct || type.isArray();
  if ((op == EOpNegateValue || isIncrementOrDecrement(op)) && structOrArray) return nullptr;
  if (op == EOpNegateConditional &&
      (type.getBasicType() != EBasicBool || type.isMatrix() || type.isArray() || type.isVector())) {
    return nullptr;
  }

  if (isScalarConstructor(op)) {
    // Changes the basic type and keeps the operand's size and shape: an ivec3 under
    // EOpConstructFloat becomes three floats, not one.
    const Type target(constructorTarget(op), type.getPrecision(), EQualTemporary, type.getNominalSize(),
                      type.isMatrix(), type.isArray());
    return AddConversion(op, target, operand);
  }

  ConstantNode* constant = operand->asConstant();
  UnaryNode* node = new UnaryNode(op);
  node->setLine(line != 0 ? line : operand->getLine());
  node->setOperand(operand);
  // Typing comes before folding, so an operator that does not apply is refused for constants too.
  if (!node->resolveType(infoSink_)) return nullptr;
  if (constant) {
    if (ConstantNode* folded = constant->foldOperation(op, nullptr, infoSink_)) return folded;
  }
  return node;
}

// Yields the node itself when nothing has to change, a new constant for a constant operand, a
// conversion node otherwise, or null when the types cannot be matched. Callers must therefore use
// the result in place of the node they passed.
TypedNode* TreeBuilder::AddConversion(Operator op, const Type& type, TypedNode* node) {
  if (!node) return nullptr;
  const BasicType source = node->getBasicType();
  if (source == EBasicVoid || isSamplerType(source)) return nullptr;
  // This test must precede the next one, which would refuse even identical structures and arrays.
  // Void and samplers are already turned away above, whatever the other type is.
  if (node->getType() == type) return node;
  if (type.getStructure() || node->getType().getStructure() || type.isArray() || node->isArray()) return nullptr;

  // Only the scalar-type constructors convert; every other operator needs
  // the same basic type on both sides.
  const BasicType target = constructorTarget(op);
  // Sizes are not compared: a float against a vec3 passes here, and resolveType judges whether the
  // shapes combine.
  if (target == EBasicVoid) return source == type.getBasicType() ? node : nullptr;

  if (ConstantNode* constant = node->asConstant()) return PromoteConstant(target, constant);

  Operator conversion = EOpNull;
  switch (target) {
    case EBasicFloat:
      if (source == EBasicInt) conversion = EOpConvertIntToFloat;
      if (source == EBasicBool) conversion = EOpConvertBoolToFloat;
      break;
    case EBasicInt:
      if (source == EBasicFloat) conversion = EOpConvertFloatToInt;
      if (source == EBasicBool) conversion = EOpConvertBoolToInt;
      break;
    case EBasicBool:
      if (source == EBasicFloat) conversion = EOpConvertFloatToBool;
      if (source == EBasicInt) conversion = EOpConvertIntToBool;
      break;
    default:
      internalError("Bad promotion type", node->getLine());
      return nullptr;
  }
  // Reached when the source already has the target's basic type but the types differ otherwise, or
  // when it is not int, float or bool.
  if (conversion == EOpNull) {
    internalError("Bad promotion node", node->getLine());
    return nullptr;
  }

  UnaryNode* converted = new UnaryNode(conversion);
  // Size, shape and precision come from the operand, not from the requested type, which
  // contributes nothing but its basic type.
  converted->setType(Type(target, node->getPrecision(), EQualTemporary, node->getNominalSize(), node->isMatrix(),
                          node->isArray()));
  converted->setLine(node->getLine());
  converted->setOperand(node);
  return converted;
}

ConstantNode* TreeBuilder::PromoteConstant(BasicType target, ConstantNode* node) {
  if (!node) return nullptr;
  const Type& type = node->getType();
  const BasicType source = type.getBasicType();
  const int32_t count = type.objectSize();
  const ConstantUnion* values = node->getValues();
  if (!values && count > 0) return nullptr;
  // The result needs fresh cells: uses of a constant variable share theirs, and equality verdicts
  // are remembered by cell address, so converting in place would corrupt both.
  ConstantUnion* cells = newConstantCells(count);
  for (int32_t i = 0; i < count; ++i) {
    const ConstantUnion& cell = values[i];
    // Both type checks sit inside the loop, so a constant without cells passes with no message.
    if (target != EBasicFloat && target != EBasicInt && target != EBasicBool) {
      internalError("Incorrect data type found", node->getLine());
      return nullptr;
    }
    if (source != EBasicFloat && source != EBasicInt && source != EBasicBool) {
      internalError("Cannot promote", node->getLine());
      return nullptr;
    }
    switch (target) {
      case EBasicFloat:
        if (source == EBasicFloat) cells[i].setFloat(cell.getFloat());
        if (source == EBasicInt) cells[i].setFloat(static_cast<float>(cell.getInt()));
        if (source == EBasicBool) cells[i].setFloat(cell.getBool() ? 1.0f : 0.0f);
        break;
      case EBasicInt:
        // 2.7 gives 2, -2.7 gives -2, 1e30 gives 2147483647 and NaN gives 0.
        if (source == EBasicFloat) cells[i].setInt(floatToIntSaturating(cell.getFloat()));
        if (source == EBasicInt) cells[i].setInt(cell.getInt());
        if (source == EBasicBool) cells[i].setInt(cell.getBool() ? 1 : 0);
        break;
      default:
        // NaN becomes true because it compares unequal to zero; -0.0 becomes false.
        if (source == EBasicFloat) cells[i].setBool(cell.getFloat() != 0.0f);
        if (source == EBasicInt) cells[i].setBool(cell.getInt() != 0);
        if (source == EBasicBool) cells[i].setBool(cell.getBool());
        break;
    }
  }
  Type promoted(target, type.getPrecision(), type.getQualifier(), type.getNominalSize(), type.isMatrix(),
                type.isArray());
  // Keep the element count so the promoted type still covers its cells.
  if (type.isArray()) promoted.setArray(true, type.getArraySize());
  return AddConstant(cells, promoted, node->getLine());
}

// A small table indexed by the address of the text lets repeated uses of a name share one pool
// string. Equal text at two addresses may still get two copies, so compare names by text, not by
// pointer.
const PoolString* TreeBuilder::keptName(std::string_view name) {
  if (!keptNames_) {
    keptNames_ = static_cast<KeptName*>(newFromCurrentPool(sizeof(KeptName) * kKeptNames));
    // A null name marks an empty slot, and pool memory does not start out cleared. The table
    // belongs to the pool current at the first call and must not be used after that pool is gone.
    for (int32_t i = 0; i < kKeptNames; ++i) keptNames_[i] = KeptName{nullptr, nullptr};
  }
  // The text is compared too: the same place may since hold other text.
  KeptName& kept = keptNames_[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % kKeptNames];
  // The null test comes first because it guards the dereference, and because an empty view may
  // have null data, which would match an unused slot's source.
  if (!kept.name || kept.source != name.data() || std::string_view(*kept.name) != name) {
    // Addresses 0x1000 and 0x1004 both shift to 0x200 and so share a slot, each evicting the
    // other. Nodes holding the evicted string are unaffected, as only the slot is overwritten.
    kept = KeptName{name.data(), newPoolString(name)};
  }
  return kept.name;
}

SymbolNode* TreeBuilder::AddSymbol(int32_t id, std::string_view name, const Type& type, SourceLocation line) {
  return AddSymbol(id, keptName(name), type, line);
}

SymbolNode* TreeBuilder::AddSymbol(int32_t id, const PoolString* name, const Type& type, SourceLocation line) {
  SymbolNode* node = new SymbolNode(id, name, type);
  node->setLine(line);
  return node;
}

// The node points at the given cells, so they must cover the whole type and stay unchanged
// afterwards.
ConstantNode* TreeBuilder::AddConstant(ConstantUnion* values, const Type& type, SourceLocation line) {
  ConstantNode* node = new ConstantNode(values, type);
  node->setLine(line);
  return node;
}

// Places node and cell in one allocation and copies the value, so the caller's cell may be a
// temporary. The type must need no more than one cell.
ConstantNode* TreeBuilder::AddScalarConstant(const ConstantUnion& value, const Type& type, SourceLocation line) {
  // The cell starts sizeof(ConstantNode) bytes in, so that size must be a multiple of the cell's
  // alignment.
  static_assert(sizeof(ConstantNode) % alignof(ConstantUnion) == 0, "the cell follows the node");
  char* memory = static_cast<char*>(newFromCurrentPool(sizeof(ConstantNode) + sizeof(ConstantUnion)));
  ConstantUnion* cell = new (memory + sizeof(ConstantNode)) ConstantUnion(value);
  ConstantNode* node = new (memory) ConstantNode(cell, type);
  node->setLine(line);
  return node;
}

}  // namespace esslc
