#include "types/type.h"

#include <algorithm>

namespace esslc {

namespace {

const PoolString& emptyPoolString() {
  static const PoolString empty(PoolStlAllocator<char>(nullptr));
  return empty;
}

PoolString* newPoolCopy(std::string_view text) {
  return new (newFromCurrentPool(sizeof(PoolString))) PoolString(text.data(), text.size());
}

PoolString* newPoolCopy(const PoolString* text) { return text ? newPoolCopy(std::string_view(*text)) : nullptr; }

int64_t saturate(int64_t value) { return std::min<int64_t>(value, kMaxObjectSize); }

// Appends text while out is shorter than the decoration limit.
void appendLimited(PoolString& out, std::string_view text) {
  if (out.size() >= kMaxDecoratedNameLength) return;
  std::size_t room = kMaxDecoratedNameLength - out.size();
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

Type::Type(BasicType basicType, Precision precision, Qualifier qualifier, int size, bool matrix, bool array)
    : basicType_(basicType), precision_(precision), qualifier_(qualifier), size_(size), matrix_(matrix), array_(array) {}

Type::Type(const TypeSpec& spec)
    : basicType_(spec.basicType),
      precision_(spec.precision),
      qualifier_(spec.qualifier),
      size_(spec.size),
      matrix_(spec.matrix),
      array_(spec.array),
      arraySize_(spec.arraySize) {
  if (!spec.userDef) return;
  structure_ = spec.userDef->structure_;
  typeName_ = newPoolCopy(spec.userDef->typeName_);
}

Type::Type(TypeList* fields, std::string_view name, Precision precision)
    : basicType_(EBasicStruct), precision_(precision), structure_(fields), typeName_(newPoolCopy(name)) {}

void Type::copyFrom(const Type& source, const StructureRemap& remap) {
  basicType_ = source.basicType_;
  precision_ = source.precision_;
  qualifier_ = source.qualifier_;
  size_ = source.size_;
  matrix_ = source.matrix_;
  array_ = source.array_;
  arraySize_ = source.arraySize_;
  structure_ = nullptr;
  if (source.structure_) {
    auto mapped = remap.find(source.structure_);
    if (mapped != remap.end()) {
      structure_ = mapped->second;
    } else {
      structure_ = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
      structure_->reserve(source.structure_->size());
      for (const TypeLine& field : *source.structure_) structure_->push_back({field.type->clone(remap), field.line});
    }
  }
  fieldName_ = newPoolCopy(source.fieldName_);
  typeName_ = newPoolCopy(source.typeName_);
  decoratedName_ = newPoolCopy(source.decoratedName_);
  structureSize_ = source.structureSize_;
  maxArraySize_ = source.maxArraySize_;
  arrayInfoNext_ = nullptr;
}

Type* Type::clone(const StructureRemap& remap) const {
  Type* copy = new Type();
  copy->copyFrom(*this, remap);
  return copy;
}

const PoolString& Type::getFieldName() const { return fieldName_ ? *fieldName_ : emptyPoolString(); }

void Type::setFieldName(std::string_view name) { fieldName_ = newPoolCopy(name); }

const PoolString& Type::getTypeName() const { return typeName_ ? *typeName_ : emptyPoolString(); }

void Type::setTypeName(std::string_view name) { typeName_ = newPoolCopy(name); }

int32_t Type::objectSize() const {
  int64_t components = 0;
  if (basicType_ == EBasicStruct) {
    components = structureSize();
  } else {
    components = matrix_ ? int64_t{size_} * size_ : size_;
  }
  if (array_) {
    int64_t elements = std::max<int64_t>({arraySize_, maxArraySize_, 0});
    // Both factors are at most INT32_MAX, so the product fits in 64 bits.
    components = saturate(components) * elements;
  }
  return static_cast<int32_t>(saturate(std::max<int64_t>(components, 0)));
}

int32_t Type::structureSize() const {
  if (!structure_ || structureSize_ != 0) return structureSize_;
  int64_t sum = 0;
  for (const TypeLine& field : *structure_) sum = saturate(sum + field.type->objectSize());
  structureSize_ = static_cast<int32_t>(sum);
  return structureSize_;
}

void Type::appendDecoration(PoolString& out) const {
  if (matrix_) {
    appendLimited(out, "m");
  } else if (isVector()) {
    appendLimited(out, "v");
  }
  appendLimited(out, basicTypeDecoration(basicType_));
  if (basicType_ == EBasicStruct) {
    if (typeName_) appendLimited(out, *typeName_);
    if (structure_) {
      for (const TypeLine& field : *structure_) {
        if (out.size() >= kMaxDecoratedNameLength) break;
        appendLimited(out, "-");
        field.type->appendDecoration(out);
      }
    }
  }
  // Unsigned arithmetic: a corrupt size must not overflow.
  char digit = static_cast<char>(static_cast<unsigned>(size_) + '0');
  appendLimited(out, std::string_view(&digit, 1));
  if (array_) {
    appendLimited(out, "[");
    appendLimited(out, std::to_string(arraySize_));
    appendLimited(out, "]");
  }
}

const PoolString& Type::decoratedName() const {
  if (decoratedName_) return *decoratedName_;
  PoolString* name = newPoolCopy(std::string_view());
  appendDecoration(*name);
  name->push_back(';');
  decoratedName_ = name;
  return *decoratedName_;
}

std::string Type::completeDescription() const {
  std::string text;
  if (qualifier_ != EQualTemporary && qualifier_ != EQualGlobal) {
    text += qualifierText(qualifier_);
    text += ' ';
    text += precisionText(precision_);
    text += ' ';
  }
  if (array_) text += "array of ";
  if (matrix_) {
    text += std::to_string(size_) + "X" + std::to_string(size_) + " matrix of ";
  } else if (size_ > 1) {
    text += std::to_string(size_) + "-component vector of ";
  }
  text += basicTypeText(basicType_);
  return text;
}

bool Type::operator==(const Type& other) const {
  if (basicType_ != other.basicType_ || size_ != other.size_ || matrix_ != other.matrix_ || array_ != other.array_)
    return false;
  if (array_ && arraySize_ != other.arraySize_) return false;
  return structure_ == other.structure_;
}

}  // namespace esslc
