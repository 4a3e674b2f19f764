#include "tree/intermediate.h"

namespace esslc {

bool UnaryNode::resolveType(InfoSink&) {
  TypedNode* operand = operand_ ? operand_->asTyped() : nullptr;
  if (!operand) return false;
  const BasicType basic = operand->getBasicType();
  switch (getOp()) {
    case EOpNegateValue:
    case EOpPostIncrement:
    case EOpPostDecrement:
    case EOpPreIncrement:
    case EOpPreDecrement:
      // Arithmetic only: not bool, void or a sampler.
      if (basic != EBasicFloat && basic != EBasicInt) return false;
      setType(operand->getType());
      return true;
    case EOpNegateConditional:
      if (basic != EBasicBool) return false;
      setType(operand->getType());
      return true;
    case EOpVectorLogicalNot:
    case EOpAny:
    case EOpAll:
      // The caller gives the built-in its result type.
      return true;
    default:
      // The remaining unary operators are the float built-ins.
      if (basic != EBasicFloat) return false;
      setType(operand->getType());
      return true;
  }
}

}  // namespace esslc
