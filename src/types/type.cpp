/*
 * Builds types from parsed specs or field lists, deep-copies them, and derives from them an object
 * size, the decorated text used in function keys, and a readable description. A type's optional
 * parts sit in a details record that several types may share, so the setters here swap in a fresh
 * record instead of writing to the attached one. Size and decoration recurse through structure
 * fields, and each field list caches its own results on first use, even from const methods. A
 * list's fields therefore have to be final before its size or decoration is first asked for.
 */
#include "types/type.h"

#include <algorithm>
#include <charconv>

namespace esslc {

namespace {

// Caps only from above; a negative value passes through, and aggregateObjectSize raises it to 0
// itself.
int64_t saturate(int64_t value) { return std::min<int64_t>(value, kMaxObjectSize); }

// Appends text while out is shorter than end.
template <class String>
void appendLimited(String& out, std::string_view text, std::size_t end) {
  // Also guards the subtraction below, which is unsigned and would wrap to a huge room if out were
  // already longer than end.
  if (out.size() >= end) return;
  std::size_t room = end - out.size();
  out.append(text.data(), std::min(room, text.size()));
}

const char* basicTypeDecoration(BasicType type) {
  switch (type) {
    case EBasicFloat:
      return "f";
    case EBasicInt:
      return "i";
    case EBasicBool:
      return "b";
    case EBasicSampler2D:
      return "s2";
    case EBasicSamplerCube:
      return "sC";
    case EBasicStruct:
      return "struct-";
    case EBasicVoid:
      return "";
  }
  return "";
}

}  // namespace

// Also resets the shape, precision and userDef, so a spec that is used again carries no array size
// or structure over from its previous use.
void TypeSpec::setBasic(BasicType type, Qualifier qual, SourceLocation where) {
  basicType = type;
  qualifier = qual;
  line = where;
  precision = EPrecNone;
  size = 1;
  matrix = false;
  array = false;
  arraySize = 0;
  userDef = nullptr;
}

Type::Type(const TypeSpec& spec)
    : Type(spec.basicType, spec.precision, spec.qualifier, spec.size, spec.matrix, spec.array) {
  // The delegated constructor takes only the array flag, so the size has to be stored separately.
  arraySize_ = spec.arraySize;
  if (!spec.userDef || !spec.userDef->details_) return;
  const TypeDetails* source = spec.userDef->details_;
  // The structure's own record is shared; one that also names a field or
  // carries an array's information is not this type's to carry.
  if (!source->fieldName && !source->arrayInfoNext && source->maxArraySize == 0) {
    details_ = source;
    return;
  }
  // Only the structure and its name are taken over; the field name and array information of the
  // source stay with the source.
  TypeDetails* details = new TypeDetails();
  details->structure = source->structure;
  details->typeName = source->typeName;
  details_ = details;
}

Type::Type(TypeList* fields, std::string_view name, Precision precision)
    : Type(fields, newPoolString(name), precision) {}

Type::Type(TypeList* fields, const PoolString* name, Precision precision) : Type(EBasicStruct, precision) {
  TypeDetails* details = new TypeDetails();
  details->structure = fields;
  details->typeName = name;
  details_ = details;
}

// A structure found in remap is replaced by its mapped list; any other is cloned field by field
// with the same remap. Such a clone is not entered in remap, so two types sharing an unmapped
// structure end up with separate lists. The link to the next type of an array's list is not
// carried over. The source must be a different object, since details_ is cleared before the
// source's is read.
void Type::copyFrom(const Type& source, const StructureRemap& remap) {
  basicType_ = source.basicType_;
  precision_ = source.precision_;
  qualifier_ = source.qualifier_;
  size_ = source.size_;
  matrix_ = source.matrix_;
  array_ = source.array_;
  arraySize_ = source.arraySize_;
  details_ = nullptr;
  const TypeDetails* from = source.details_;
  if (!from) return;
  TypeDetails* details = new TypeDetails();
  if (const TypeList* fields = from->structure) {
    auto mapped = remap.find(fields);
    if (mapped != remap.end()) {
      details->structure = mapped->second;
    } else {
      TypeList* copy = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
      copy->reserve(fields->size());
      for (const TypeLine& field : *fields) copy->push_back({field.type->clone(remap), field.line});
      details->structure = copy;
    }
  }
  details->fieldName = newPoolCopy(from->fieldName);
  details->typeName = newPoolCopy(from->typeName);
  details->maxArraySize = from->maxArraySize;
  details_ = details;
}

Type* Type::clone(const StructureRemap& remap) const {
  Type* copy = new Type();
  copy->copyFrom(*this, remap);
  return copy;
}

// Makes a new record on every call, even when the current one is not shared, and leaves the old
// one untouched for other types that point to it. Changes that belong together are cheaper through
// one returned reference, as in the two-argument setStructure.
TypeDetails& Type::ownDetails() {
  TypeDetails* details = details_ ? new TypeDetails(*details_) : new TypeDetails();
  details_ = details;
  return *details;
}

void Type::setArrayInfoNext(Type* next) {
  // An unchanged link costs no new record.
  if (getArrayInfoNext() != next) ownDetails().arrayInfoNext = next;
}

void Type::setStructure(TypeList* fields) {
  if (getStructure() != fields) ownDetails().structure = fields;
}

void Type::setStructure(TypeList* fields, const PoolString* typeName) {
  TypeDetails& details = ownDetails();
  details.structure = fields;
  details.typeName = typeName;
}

const PoolString& Type::getFieldName() const { return hasFieldName() ? *details_->fieldName : emptyPoolString(); }

void Type::setFieldName(std::string_view name) { ownDetails().fieldName = newPoolString(name); }

// Keeps the pointer, so name must outlive the type; the string_view form above makes a pool copy
// instead.
void Type::setFieldName(const PoolString* name) { ownDetails().fieldName = name; }

const PoolString& Type::getTypeName() const { return hasTypeName() ? *details_->typeName : emptyPoolString(); }

void Type::setTypeName(std::string_view name) { ownDetails().typeName = newPoolString(name); }

int32_t Type::aggregateObjectSize() const {
  int64_t components = 0;
  if (basicType_ == EBasicStruct) {
    components = structureSize();
  } else {
    // Widened before multiplying, so the square is computed in 64 bits.
    components = matrix_ ? int64_t{size_} * size_ : size_;
  }
  if (array_) {
    // An array without a declared size counts by the largest size recorded for it: with arraySize_
    // 0 and a maximum of 5, a 4 by 4 matrix gives 16 * 5 = 80. With both at 0 the result is 0.
    int64_t elements = std::max<int64_t>({arraySize_, getMaxArraySize(), 0});
    // Both factors are at most INT32_MAX, so the product fits in 64 bits.
    components = saturate(components) * elements;
  }
  return static_cast<int32_t>(saturate(std::max<int64_t>(components, 0)));
}

int32_t Type::structureSize() const {
  const TypeList* fields = getStructure();
  // A cached 0 means not yet computed, so a structure whose size really is 0 is summed again on
  // each call.
  if (!fields || fields->objectSize_ != 0) return fields ? fields->objectSize_ : 0;
  int64_t sum = 0;
  for (const TypeLine& field : *fields) sum = saturate(sum + field.type->objectSize());
  fields->objectSize_ = static_cast<int32_t>(sum);
  return fields->objectSize_;
}

// The type must have a structure, as the list is used without a null check. Fields of a float and
// a three-component float vector give "-f1-vf3".
const PoolString& Type::fieldDecoration() const {
  const TypeList* fields = getStructure();
  if (fields->fieldDecoration_) return *fields->fieldDecoration_;
  PoolString* text = newPoolString(std::string_view());
  for (const TypeLine& field : *fields) {
    // Once the text is full, further fields could add nothing, so they are not visited.
    if (text->size() >= kMaxDecoratedNameLength) break;
    appendLimited(*text, "-", kMaxDecoratedNameLength);
    field.type->appendDecoration(*text, kMaxDecoratedNameLength);
  }
  fields->fieldDecoration_ = text;
  return *text;
}

// Cutting each piece at end gives the first end characters of the whole
// decoration, so a cached part cut at the limit serves every caller.
template <class String>
void Type::appendDecoration(String& out, std::size_t end) const {
  // A structure S with the fields of a float and a three-component float vector, and size_ 1,
  // becomes "struct-S-f1-vf31": the last digit is the structure's own size.
  if (matrix_) {
    appendLimited(out, "m", end);
  } else if (isVector()) {
    appendLimited(out, "v", end);
  }
  appendLimited(out, basicTypeDecoration(getBasicType()), end);
  if (basicType_ == EBasicStruct) {
    if (hasTypeName()) appendLimited(out, *details_->typeName, end);
    if (getStructure() && out.size() < end) appendLimited(out, fieldDecoration(), end);
  }
  // Unsigned arithmetic: a corrupt size must not overflow.
  char digit = static_cast<char>(static_cast<unsigned>(size_) + '0');
  appendLimited(out, std::string_view(&digit, 1), end);
  if (array_) {
    appendLimited(out, "[", end);
    appendLimited(out, std::to_string(arraySize_), end);
    appendLimited(out, "]", end);
  }
}

// The decoration and ";" of a type that is not a structure, at most 18
// characters ("ms24[-2147483648];"), written into text; returns the length.
std::size_t Type::shortDecoration(char* text) const {
  // Must spell a type exactly as appendDecoration does, plus the ";", or appendDecoratedName and
  // decoratedName would disagree on the same type.
  std::size_t length = 0;
  if (matrix_) {
    text[length++] = 'm';
  } else if (isVector()) {
    text[length++] = 'v';
  }
  // The one- and two-letter decorations directly: every call's key is made
  // of them.
  switch (getBasicType()) {
    case EBasicFloat: text[length++] = 'f'; break;
    case EBasicInt: text[length++] = 'i'; break;
    case EBasicBool: text[length++] = 'b'; break;
    default:
      for (const char* basic = basicTypeDecoration(getBasicType()); *basic; ++basic) text[length++] = *basic;
      break;
  }
  // Unsigned arithmetic: a corrupt size must not overflow.
  text[length++] = static_cast<char>(static_cast<unsigned>(size_) + '0');
  if (array_) {
    text[length++] = '[';
    // The longest int32_t text, "-2147483648", has 11 characters, so the conversion cannot run out
    // of room and its error code needs no check.
    length += static_cast<std::size_t>(std::to_chars(text + length, text + length + 11, arraySize_).ptr - (text + length));
    text[length++] = ']';
  }
  text[length++] = ';';
  return length;
}

// The limit applies to the whole of out, not to this type's part: "dot(" grows to "dot(vf3;" and
// then "dot(vf3;vf3;". A name that reaches the limit is cut there and may lack its ";".
void Type::appendDecoratedName(PoolString& out, std::size_t limit) const {
  const std::size_t start = out.size();
  if (start >= limit) return;
  if (basicType_ != EBasicStruct) {
    // The common case, in one append.
    char text[kShortDecorationLength];
    const std::size_t length = shortDecoration(text);
    out.append(text, std::min(length, limit - start));
    return;
  }
  // A structure stops at its own maximum length or at the caller's limit, whichever comes first.
  const std::size_t end = std::min(limit, start + kMaxDecoratedNameLength);
  if (getStructure()) {
    // One growth for a long structure decoration, not a doubling per append
    // (pool memory that a string outgrows is not reused).
    std::size_t length = start + 16 + getTypeName().size() + fieldDecoration().size();
    // The extra character is for the ";" appended after the decoration.
    out.reserve(std::min(length, end + 1));
  }
  appendDecoration(out, end);
  // A decoration cut at the structure maximum still gets its ";", which keeps it apart from the
  // next parameter.
  if (out.size() < limit) out.push_back(';');
}

std::string Type::decoratedName() const {
  std::string name;
  appendDecoration(name, kMaxDecoratedNameLength);
  name.push_back(';');
  return name;
}

// Computes size and decoration ahead of use, for nested structures too, so that later calls find
// the decoration and any nonzero size already stored.
void Type::fillStructureCaches() const {
  const TypeList* fields = getStructure();
  if (!fields) return;
  structureSize();
  fieldDecoration();
  for (const TypeLine& field : *fields) field.type->fillStructureCaches();
}

std::string Type::completeDescription() const {
  std::string text;
  // Temporaries and globals are described without their qualifier, and their precision is left out
  // with it.
  if (getQualifier() != EQualTemporary && getQualifier() != EQualGlobal) {
    text += qualifierText(getQualifier());
    text += ' ';
    text += precisionText(getPrecision());
    text += ' ';
  }
  if (array_) text += "array of ";
  if (matrix_) {
    // A matrix of size 3 reads "3X3 matrix of " followed by the basic type's text; a scalar gets
    // the basic type's text alone.
    text += std::to_string(size_) + "X" + std::to_string(size_) + " matrix of ";
  } else if (size_ > 1) {
    text += std::to_string(size_) + "-component vector of ";
  }
  text += basicTypeText(getBasicType());
  return text;
}

}  // namespace esslc
