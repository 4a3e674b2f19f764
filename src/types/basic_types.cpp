/*
 * Turns basic types, qualifiers and precisions into text through switches whose cases expand from
 * the same tables that define the enumerators, so a new table row needs no edit here.
 */
#include "types/basic_types.h"

namespace esslc {

const char* basicTypeText(BasicType type) {
  // Two rows with the same value would pass in the enumeration but fail to compile here as
  // duplicate case labels.
  switch (type) {
#define ESSLC_BASIC_TYPE(member, value, text) \
  case member:                                \
    return text;
#include "types/basic_types.def"
#undef ESSLC_BASIC_TYPE
  }
  return "unknown type";
}

const char* qualifierText(Qualifier qualifier) {
  switch (qualifier) {
#define ESSLC_QUALIFIER(member, value, text) \
  case member:                               \
    return text;
#include "types/qualifiers.def"
#undef ESSLC_QUALIFIER
  }
  // Reached only by values without a row, as the switch has no default.
  return "unknown qualifier";
}

const char* precisionText(Precision precision) {
  switch (precision) {
#define ESSLC_PRECISION(member, value, text) \
  case member:                               \
    return text;
#include "types/precisions.def"
#undef ESSLC_PRECISION
  }
  // A valid keyword, unlike the other two fallbacks, so the text alone doesn't reveal an unlisted
  // value.
  return "mediump";
}

}  // namespace esslc
