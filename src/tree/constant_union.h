// One compile-time constant cell: a 32-bit int, float or bool value with the
// BasicType tag saying which. A constant of any type is an array of these in
// component order (matrices column by column, structures field by field).
//
// The value is kept as a raw 32-bit pattern and read back through memcpy, so
// reading a cell never type-puns through a union. Int arithmetic wraps around
// in two's complement, which is what a GPU does and what folding promises, and
// is computed on unsigned values so that no input can reach signed overflow.
#pragma once

#include <cstdint>
#include <cstring>

#include "types/basic_types.h"

namespace esslc {

class ConstantUnion {
 public:
  // Cells are made in uninitialised pool arrays; every producer sets both the
  // value and the tag, so there is deliberately no initialising constructor.
  ConstantUnion() = default;

  void setInt(int32_t value) {
    std::memcpy(&bits_, &value, sizeof bits_);
    type_ = EBasicInt;
  }
  void setFloat(float value) {
    std::memcpy(&bits_, &value, sizeof bits_);
    type_ = EBasicFloat;
  }
  void setBool(bool value) {
    bits_ = value ? 1u : 0u;
    type_ = EBasicBool;
  }

  int32_t getInt() const {
    int32_t value;
    std::memcpy(&value, &bits_, sizeof value);
    return value;
  }
  float getFloat() const {
    float value;
    std::memcpy(&value, &bits_, sizeof value);
    return value;
  }
  bool getBool() const { return (bits_ & 0xFFu) != 0; }
  BasicType getType() const { return type_; }

  // The zero test of division: true for a float cell equal to value (so -0.0
  // equals 0.0).
  bool operator==(float value) const { return type_ == EBasicFloat && getFloat() == value; }

  // Int, float and bool cells compare by value; cells of any other type
  // never equal anything. Inline: folding compares whole structures.
  bool operator==(const ConstantUnion& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
      case EBasicInt: return getInt() == other.getInt();
      case EBasicFloat: return getFloat() == other.getFloat();
      case EBasicBool: return getBool() == other.getBool();
      default: return false;
    }
  }
  bool operator!=(const ConstantUnion& other) const { return !(*this == other); }
  // The same as *this == *this (false only for a NaN or a cell of no value
  // type), without branches, so that a loop over many cells vectorises.
  bool equalsItself() const {
    return (type_ == EBasicInt) | (type_ == EBasicBool) |
           ((type_ == EBasicFloat) & ((bits_ & 0x7FFFFFFFu) <= 0x7F800000u));
  }
  // Ordered comparisons are defined for float and int cells; false otherwise.
  bool operator>(const ConstantUnion& other) const;
  bool operator<(const ConstantUnion& other) const;

  // Arithmetic on float or int cells; the result has the left cell's tag.
  ConstantUnion operator+(const ConstantUnion& other) const;
  ConstantUnion operator-(const ConstantUnion& other) const;
  ConstantUnion operator*(const ConstantUnion& other) const;

  // Logic on bool cells; the result is a bool cell.
  ConstantUnion operator&&(const ConstantUnion& other) const;
  ConstantUnion operator||(const ConstantUnion& other) const;

 private:
  uint32_t bits_;
  BasicType type_;
};

static_assert(sizeof(ConstantUnion) == 8, "a constant cell is a 4-byte value and a 4-byte tag");

// Two's-complement wrap-around helpers shared by every fold of int cells.
inline int32_t wrapInt(uint32_t bits) {
  int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline int32_t wrappingAdd(int32_t a, int32_t b) { return wrapInt(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wrappingSubtract(int32_t a, int32_t b) { return wrapInt(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t wrappingMultiply(int32_t a, int32_t b) { return wrapInt(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t wrappingNegate(int32_t a) { return wrapInt(0u - static_cast<uint32_t>(a)); }

// A float converted to int the way a constant conversion does: truncated
// toward zero, saturated at the int range, NaN giving 0. A plain cast would be
// undefined for values outside the range, and shader text can write 1e30.
int32_t floatToIntSaturating(float value);

}  // namespace esslc
