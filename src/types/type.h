// The type of every expression, variable, parameter, structure field and
// function result, and the specifier record the grammar fills for a type.
//
// A Type is a plain value: copies share pointers, so every type made from one
// structure declaration shares its field list, and two structure types are
// equal only when they share that list (never by name or layout). Deep copies
// go through copyFrom with a StructureRemap. The decorated name is a cache
// allocated in the pool current at the first request, so a type that outlives
// a compile (a built-in) must have it filled before the compile starts.
//
// Hostile input: objectSize saturates at kMaxObjectSize instead of
// overflowing, and a decoration stops at kMaxDecoratedNameLength characters
// (structures with repeated fields would double it per nesting level).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/info_sink.h"
#include "runtime/pool_allocator.h"
#include "runtime/pool_containers.h"
#include "types/basic_types.h"

namespace esslc {

class Type;

// One structure field: its type (whose fieldName names the field) and where it
// was declared.
struct TypeLine {
  Type* type;
  SourceLocation line;
};

// The fields of a structure in declaration order.
using TypeList = PoolVector<TypeLine>;

// For deep copies: which field list replaces a source field list in the copy.
using StructureRemap = PoolMap<const TypeList*, TypeList*>;

// What the grammar builds for a type specifier. A trivial record so that it
// can sit in the parser's value union; setBasic gives it a defined state.
struct TypeSpec {
  BasicType basicType;
  Qualifier qualifier;
  Precision precision;
  int size;
  bool matrix;
  bool array;
  int arraySize;
  Type* userDef;  // the structure named by the specifier, or null
  SourceLocation line;

  // Sets the three and resets the rest: no precision, size 1, not a matrix,
  // not an array, array size 0, no structure.
  void setBasic(BasicType type, Qualifier qual, SourceLocation where);
  // size components; a matrix of size x size when isMatrix.
  void setAggregate(int componentCount, bool isMatrix = false) {
    size = componentCount;
    matrix = isMatrix;
  }
  void setArray(bool isArray, int elementCount = 0) {
    array = isArray;
    arraySize = elementCount;
  }
};

// Object sizes above this are reported as this (saturation, never overflow).
constexpr int32_t kMaxObjectSize = INT32_MAX;
// A type's decoration (without the final ";") is cut at this length.
constexpr std::size_t kMaxDecoratedNameLength = 4096;

class Type : public PoolObject {
 public:
  // The neutral type of a fresh node: float, no precision, temporary, scalar.
  Type() = default;
  Type(BasicType basicType, Precision precision = EPrecNone, Qualifier qualifier = EQualTemporary,
       int size = 1, bool matrix = false, bool array = false);
  explicit Type(const TypeSpec& spec);
  // A structure type: EBasicStruct, temporary, size 1, with the given fields
  // (shared, not copied) and a pool copy of the name.
  Type(TypeList* fields, std::string_view name, Precision precision = EPrecNone);

  // Deep copy of source: field lists found in remap are shared, the others
  // copied field by field; names are new pool copies; arrayInfoNext is
  // cleared. remap is only read.
  void copyFrom(const Type& source, const StructureRemap& remap);
  // A new type in the current pool filled by copyFrom.
  Type* clone(const StructureRemap& remap) const;

  BasicType getBasicType() const { return basicType_; }
  void setBasicType(BasicType type) { basicType_ = type; }
  Precision getPrecision() const { return precision_; }
  void setPrecision(Precision precision) { precision_ = precision; }
  Qualifier getQualifier() const { return qualifier_; }
  void setQualifier(Qualifier qualifier) { qualifier_ = qualifier; }

  // Components: 1 for scalars and structures, 2-4 for vectors, the dimension
  // of a matrix.
  int getNominalSize() const { return size_; }
  void setNominalSize(int size) { size_ = size; }
  bool isMatrix() const { return matrix_; }
  void setMatrix(bool matrix) { matrix_ = matrix; }
  bool isVector() const { return size_ > 1 && !matrix_; }
  bool isArray() const { return array_; }
  bool isSampler() const { return isSamplerType(basicType_); }

  // Declared element count; 0 for an array declared without a size.
  int getArraySize() const { return arraySize_; }
  void setArray(bool array, int arraySize = 0) {
    array_ = array;
    arraySize_ = arraySize;
  }
  // For an unsized array: one more than the largest constant index seen.
  int getMaxArraySize() const { return maxArraySize_; }
  void setMaxArraySize(int maxArraySize) { maxArraySize_ = maxArraySize; }
  // The list of types that share one unsized array variable's array size.
  Type* getArrayInfoNext() const { return arrayInfoNext_; }
  void setArrayInfoNext(Type* next) { arrayInfoNext_ = next; }

  // The fields of a structure type; shared, not owned. Null otherwise.
  TypeList* getStructure() const { return structure_; }
  void setStructure(TypeList* fields) { structure_ = fields; }

  bool hasFieldName() const { return fieldName_ != nullptr; }
  // Empty when the type is not a structure field.
  const PoolString& getFieldName() const;
  void setFieldName(std::string_view name);
  bool hasTypeName() const { return typeName_ != nullptr; }
  // The structure's name; empty when none was set.
  const PoolString& getTypeName() const;
  void setTypeName(std::string_view name);

  // Number of scalar cells: components (size x size for a matrix, the
  // structure size for a structure) times the element count of an array
  // (the larger of arraySize and maxArraySize; negative counts give 0).
  // Saturates at kMaxObjectSize.
  int32_t objectSize() const;
  // Sum of the fields' object sizes, cached when not 0. Saturates likewise.
  int32_t structureSize() const;

  // The overload key of the type ("vf3;", "struct-S-f1-vf21;"), built on first
  // request into the current pool and cached; copies carry the cache.
  const PoolString& decoratedName() const;
  // The text messages and the tree dump use, e.g.
  // "uniform highp 3X3 matrix of float" or "array of float".
  std::string completeDescription() const;

  // Same basic type, size, matrix and array flags, array size when both are
  // arrays, and the same field list object. Precision, qualifier and names do
  // not count.
  bool operator==(const Type& other) const;
  bool operator!=(const Type& other) const { return !(*this == other); }

 private:
  // Appends the decoration without the final ";", stopping at
  // kMaxDecoratedNameLength characters.
  void appendDecoration(PoolString& out) const;

  BasicType basicType_ = EBasicFloat;
  Precision precision_ = EPrecNone;
  Qualifier qualifier_ = EQualTemporary;
  int size_ = 1;
  bool matrix_ = false;
  bool array_ = false;
  int arraySize_ = 0;
  int maxArraySize_ = 0;
  Type* arrayInfoNext_ = nullptr;
  TypeList* structure_ = nullptr;
  mutable int32_t structureSize_ = 0;
  PoolString* fieldName_ = nullptr;
  mutable PoolString* decoratedName_ = nullptr;
  PoolString* typeName_ = nullptr;
};

}  // namespace esslc
