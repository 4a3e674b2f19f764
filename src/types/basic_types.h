// The three enumerations all type reasoning rests on: basic types, storage
// qualifiers and precisions, with the texts that messages and dumps print.
//
// Values are fixed (other code stores them, compares ranges and tags constant
// cells with BasicType), so each enumeration comes from one table file. The
// text functions accept any value: out-of-table values get the "unknown" text
// of their family, and EPrecNone prints "mediump" because a type without a
// stated precision behaves as the default one in every message.
#pragma once

#include <cstdint>

namespace esslc {

enum BasicType : int32_t {
#define ESSLC_BASIC_TYPE(member, value, text) member = value,
#include "types/basic_types.def"
#undef ESSLC_BASIC_TYPE
};

enum Qualifier : int32_t {
#define ESSLC_QUALIFIER(member, value, text) member = value,
#include "types/qualifiers.def"
#undef ESSLC_QUALIFIER
};

enum Precision : int32_t {
#define ESSLC_PRECISION(member, value, text) member = value,
#include "types/precisions.def"
#undef ESSLC_PRECISION
};

// "unknown type" for values outside the table (4, 7, ...).
const char* basicTypeText(BasicType type);
// "unknown qualifier" for values outside the table.
const char* qualifierText(Qualifier qualifier);
// "mediump" for every value other than EPrecLow and EPrecHigh.
const char* precisionText(Precision precision);

// A varying of either shader kind, invariant or not.
inline bool isVarying(Qualifier qualifier) {
  return qualifier == EQualVaryingIn || qualifier == EQualVaryingOut || qualifier == EQualInvariantVaryingIn ||
         qualifier == EQualInvariantVaryingOut;
}

inline bool isSamplerType(BasicType type) { return type == EBasicSampler2D || type == EBasicSamplerCube; }

}  // namespace esslc
