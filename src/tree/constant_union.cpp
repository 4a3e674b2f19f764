/*
 * Comparison, arithmetic and logic on single constant cells, used by folding one component at a
 * time. The left cell's type selects the operation, so both operands are expected to hold the same
 * type.
 */
#include "tree/constant_union.h"

#include <cmath>

namespace esslc {

bool ConstantUnion::operator>(const ConstantUnion& other) const {
  switch (type_) {
    case EBasicInt: return getInt() > other.getInt();
    case EBasicFloat: return getFloat() > other.getFloat();
    // Types without an order compare false in both directions.
    default: return false;
  }
}

bool ConstantUnion::operator<(const ConstantUnion& other) const {
  switch (type_) {
    case EBasicInt: return getInt() < other.getInt();
    case EBasicFloat: return getFloat() < other.getFloat();
    default: return false;
  }
}

ConstantUnion ConstantUnion::operator+(const ConstantUnion& other) const {
  // Starting from a copy means a cell that is neither int nor float comes back unchanged.
  ConstantUnion result = *this;
  if (type_ == EBasicInt) result.setInt(wrappingAdd(getInt(), other.getInt()));
  if (type_ == EBasicFloat) result.setFloat(getFloat() + other.getFloat());
  return result;
}

ConstantUnion ConstantUnion::operator-(const ConstantUnion& other) const {
  ConstantUnion result = *this;
  if (type_ == EBasicInt) result.setInt(wrappingSubtract(getInt(), other.getInt()));
  if (type_ == EBasicFloat) result.setFloat(getFloat() - other.getFloat());
  return result;
}

ConstantUnion ConstantUnion::operator*(const ConstantUnion& other) const {
  ConstantUnion result = *this;
  // Signed overflow is undefined in C++, so int products go through the wrapping helper.
  if (type_ == EBasicInt) result.setInt(wrappingMultiply(getInt(), other.getInt()));
  if (type_ == EBasicFloat) result.setFloat(getFloat() * other.getFloat());
  return result;
}

// Being overloaded, this does not short-circuit: both operand expressions are evaluated before the
// call.
ConstantUnion ConstantUnion::operator&&(const ConstantUnion& other) const {
  ConstantUnion result;
  result.setBool(getBool() && other.getBool());
  return result;
}

ConstantUnion ConstantUnion::operator||(const ConstantUnion& other) const {
  ConstantUnion result;
  result.setBool(getBool() || other.getBool());
  return result;
}

int32_t floatToIntSaturating(float value) {
  // Tested first because NaN fails both range checks below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // 2^31 is exactly representable; every float below it truncates into range.
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  // Truncates towards zero: 3.9 gives 3 and -3.9 gives -3.
  return static_cast<int32_t>(value);
}

}  // namespace esslc
