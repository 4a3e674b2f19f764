/*
 * Evaluates a built-in function call whose arguments are all constant nodes. foldBuiltInCall
 * gathers the argument cells into an Arguments view, picks a family by operator (component by
 * component, geometric, or comparisons and boolean reductions) and writes the outcome into new
 * cells. A null result means the call gave no constant, as with arrays, structures, unsupported
 * operators or a NaN in the result. The helpers check neither argument count nor shape, so an
 * operator must come with the arguments it reads.
 */
#include "tree/builtin_folding.h"

#include <algorithm>
#include <cmath>

#include "tree/tree_builder.h"

namespace esslc {

namespace {

constexpr std::size_t kMaxArguments = 3;

// The arguments' cells; a scalar argument stands for every component.
struct Arguments {
  const ConstantUnion* cells[kMaxArguments] = {};
  int32_t sizes[kMaxArguments] = {};
  std::size_t count = 0;

  // With a size of 1, cell 0 serves every index, so clamp(vec3, 0.0, 1.0) reads the same bounds
  // for components 0, 1 and 2. Other sizes index directly without a bound check.
  const ConstantUnion& at(std::size_t argument, int32_t component) const {
    return cells[argument][sizes[argument] == 1 ? 0 : component];
  }
  float f(std::size_t argument, int32_t component) const { return at(argument, component).getFloat(); }
};

float radiansOf(float x) { return x * 0.017453292519943295f; }
float degreesOf(float x) { return x * 57.29577951308232f; }
// Negative zero and NaN fail both comparisons and give 0.0.
float signOf(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }
// Rounding the quotient down gives the result the sign of y, unlike std::fmod: for x = -1 and y =
// 3 the floor is -1 and the result 2. A zero y ends in NaN, which foldBuiltInCall rejects.
float modOf(float x, float y) { return x - y * std::floor(x / y); }
float smoothStepOf(float edge0, float edge1, float x) {
  // With edges 0 and 2 and x = 1, t is 0.5 and the result 0.25 * 2 = 0.5. Equal edges with x on
  // them divide 0 by 0, and the NaN passes through both clamps.
  const float t = std::min(std::max((x - edge0) / (edge1 - edge0), 0.0f), 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

bool isComponentwise(Operator op) {
  switch (op) {
    case EOpRadians: case EOpDegrees: case EOpSine: case EOpCosine: case EOpTangent: case EOpArcSine:
    case EOpArcCosine: case EOpArcTangent: case EOpPow: case EOpExp: case EOpLog: case EOpExp2: case EOpLog2:
    case EOpSqrt: case EOpInverseSqrt: case EOpAbsoluteValue: case EOpSign: case EOpFloor: case EOpCeiling:
    case EOpFraction: case EOpMod: case EOpMin: case EOpMax: case EOpClamp: case EOpMix: case EOpStep:
    case EOpSmoothStep:
      return true;
    default:
      return false;
  }
}

float componentwise(Operator op, const Arguments& a, int32_t i) {
  const float x = a.f(0, i);
  switch (op) {
    case EOpRadians: return radiansOf(x);
    case EOpDegrees: return degreesOf(x);
    case EOpSine: return std::sin(x);
    case EOpCosine: return std::cos(x);
    case EOpTangent: return std::tan(x);
    case EOpArcSine: return std::asin(x);
    case EOpArcCosine: return std::acos(x);
    // One operator serves both forms of atan, so the argument count decides; in the two-argument
    // form x holds the numerator.
    case EOpArcTangent: return a.count == 2 ? std::atan2(x, a.f(1, i)) : std::atan(x);
    case EOpPow: return std::pow(x, a.f(1, i));
    case EOpExp: return std::exp(x);
    case EOpLog: return std::log(x);
    case EOpExp2: return std::exp2(x);
    case EOpLog2: return std::log2(x);
    case EOpSqrt: return std::sqrt(x);
    case EOpInverseSqrt: return 1.0f / std::sqrt(x);
    case EOpAbsoluteValue: return std::fabs(x);
    case EOpSign: return signOf(x);
    case EOpFloor: return std::floor(x);
    case EOpCeiling: return std::ceil(x);
    case EOpFraction: return x - std::floor(x);
    case EOpMod: return modOf(x, a.f(1, i));
    case EOpMin: return std::min(x, a.f(1, i));
    case EOpMax: return std::max(x, a.f(1, i));
    // The upper bound is applied last and wins when the bounds cross: clamp(5, 7, 3) gives 3.
    case EOpClamp: return std::min(std::max(x, a.f(1, i)), a.f(2, i));
    case EOpMix: return x * (1.0f - a.f(2, i)) + a.f(1, i) * a.f(2, i);
    // Here x is the edge and the second argument the value tested, so a value equal to the edge
    // gives 1.0.
    case EOpStep: return a.f(1, i) < x ? 0.0f : 1.0f;
    case EOpSmoothStep: return smoothStepOf(x, a.f(1, i), a.f(2, i));
    default: return 0.0f;
  }
}

float dotOf(const Arguments& a, std::size_t left, std::size_t right, int32_t size) {
  float sum = 0.0f;
  for (int32_t i = 0; i < size; ++i) sum += a.f(left, i) * a.f(right, i);
  return sum;
}

bool compare(Operator op, const ConstantUnion& x, const ConstantUnion& y) {
  switch (op) {
    case EOpVectorEqual: return x == y;
    case EOpVectorNotEqual: return !(x == y);
    default: break;
  }
  // The type of x selects the getter for both operands, so y must have the same type. The equality
  // operators have returned by now, which leaves int and float for the ordering ones.
  const bool isInt = x.getType() == EBasicInt;
  const float fx = isInt ? 0.0f : x.getFloat();
  const float fy = isInt ? 0.0f : y.getFloat();
  const int32_t ix = isInt ? x.getInt() : 0;
  const int32_t iy = isInt ? y.getInt() : 0;
  switch (op) {
    case EOpCompareLessThan: return isInt ? ix < iy : fx < fy;
    case EOpCompareLessThanOrEqual: return isInt ? ix <= iy : fx <= fy;
    case EOpCompareGreaterThan: return isInt ? ix > iy : fx > fy;
    case EOpCompareGreaterThanOrEqual: return isInt ? ix >= iy : fx >= fy;
    default: return false;
  }
}

// The float cells of the geometric functions; false when op is none of them.
bool geometric(Operator op, const Arguments& a, int32_t size, ConstantUnion* cells) {
  switch (op) {
    case EOpLength: cells[0].setFloat(std::sqrt(dotOf(a, 0, 0, size))); return true;
    case EOpDistance: {
      float sum = 0.0f;
      for (int32_t i = 0; i < size; ++i) {
        const float d = a.f(0, i) - a.f(1, i);
        sum += d * d;
      }
      cells[0].setFloat(std::sqrt(sum));
      return true;
    }
    case EOpDotProduct: cells[0].setFloat(dotOf(a, 0, 1, size)); return true;
    case EOpCrossProduct:
      cells[0].setFloat(a.f(0, 1) * a.f(1, 2) - a.f(1, 1) * a.f(0, 2));
      cells[1].setFloat(a.f(0, 2) * a.f(1, 0) - a.f(1, 2) * a.f(0, 0));
      cells[2].setFloat(a.f(0, 0) * a.f(1, 1) - a.f(1, 0) * a.f(0, 1));
      return true;
    case EOpNormalize: {
      // A zero vector has length 0, so each cell becomes 0 / 0 and the NaN check in
      // foldBuiltInCall drops the fold.
      const float length = std::sqrt(dotOf(a, 0, 0, size));
      for (int32_t i = 0; i < size; ++i) cells[i].setFloat(a.f(0, i) / length);
      return true;
    }
    case EOpFaceForward: {
      // The third argument is the reference normal and the second the incident vector. A dot
      // product of exactly 0 flips the first argument.
      const float sign = dotOf(a, 2, 1, size) < 0.0f ? 1.0f : -1.0f;
      for (int32_t i = 0; i < size; ++i) cells[i].setFloat(sign * a.f(0, i));
      return true;
    }
    case EOpReflect: {
      const float d = dotOf(a, 1, 0, size);
      for (int32_t i = 0; i < size; ++i) cells[i].setFloat(a.f(0, i) - 2.0f * d * a.f(1, i));
      return true;
    }
    case EOpRefract: {
      const float eta = a.f(2, 0);
      const float d = dotOf(a, 1, 0, size);
      // A negative k means total internal reflection and a zero vector: eta = 1.5 with d = 0 gives
      // 1 - 2.25 = -1.25. The test in the loop also keeps std::sqrt away from a negative k.
      const float k = 1.0f - eta * eta * (1.0f - d * d);
      for (int32_t i = 0; i < size; ++i) {
        cells[i].setFloat(k < 0.0f ? 0.0f : eta * a.f(0, i) - (eta * d + std::sqrt(k)) * a.f(1, i));
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

ConstantUnion* foldBuiltInCall(Operator op, ConstantNode* const* arguments, std::size_t count, const Type& resultType) {
  if (count == 0 || count > kMaxArguments) return nullptr;
  Arguments a;
  a.count = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (!arguments[i] || !arguments[i]->getValues() || arguments[i]->getType().isArray() ||
        arguments[i]->getType().getBasicType() == EBasicStruct) {
      return nullptr;
    }
    a.cells[i] = arguments[i]->getValues();
    a.sizes[i] = arguments[i]->getType().objectSize();
  }
  const int32_t resultSize = resultType.objectSize();
  // Reductions must loop over the argument, not the result: dot on two vec3 values reads 3
  // components but fills 1 cell.
  const int32_t argumentSize = a.sizes[0];
  if (resultSize < 1 || resultSize > 16) return nullptr;
  ConstantUnion* cells = newConstantCells(resultSize);

  if (isComponentwise(op)) {
    if (arguments[0]->getBasicType() != EBasicFloat) return nullptr;
    for (int32_t i = 0; i < resultSize; ++i) cells[i].setFloat(componentwise(op, a, i));
  } else if (geometric(op, a, argumentSize, cells)) {
    if (arguments[0]->getBasicType() != EBasicFloat) return nullptr;
  } else {
    switch (op) {
      case EOpComponentWiseMultiply:  // matrixCompMult
        for (int32_t i = 0; i < resultSize; ++i) cells[i].setFloat(a.f(0, i) * a.f(1, i));
        break;
      case EOpCompareLessThan:
      case EOpCompareLessThanOrEqual:
      case EOpCompareGreaterThan:
      case EOpCompareGreaterThanOrEqual:
      case EOpVectorEqual:
      case EOpVectorNotEqual:
        for (int32_t i = 0; i < resultSize; ++i) cells[i].setBool(compare(op, a.at(0, i), a.at(1, i)));
        break;
      case EOpAny:
      case EOpAll: {
        // Starts from the neutral value, true for all and false for any, so the first component
        // decides alone.
        bool value = op == EOpAll;
        for (int32_t i = 0; i < argumentSize; ++i) {
          value = op == EOpAll ? value && a.at(0, i).getBool() : value || a.at(0, i).getBool();
        }
        cells[0].setBool(value);
        break;
      }
      case EOpVectorLogicalNot:
        for (int32_t i = 0; i < resultSize; ++i) cells[i].setBool(!a.at(0, i).getBool());
        break;
      default:
        return nullptr;
    }
  }
  for (int32_t i = 0; i < resultSize; ++i) {
    // The type test keeps getFloat off bool cells. Infinities pass, so log(0.0) still folds, while
    // sqrt(-1.0) does not; one NaN component rejects the whole result.
    if (cells[i].getType() == EBasicFloat && std::isnan(cells[i].getFloat())) return nullptr;
  }
  return cells;
}

}  // namespace esslc
