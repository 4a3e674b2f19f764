// The type of every expression, variable, parameter, structure field and
// function result, and the specifier record the grammar fills for a type.
//
// A Type is a small plain value (16 bytes): every typed tree node holds one,
// so its size is much of the memory a compile touches. The few members most
// types leave empty (the structure, its name, the field name, the link and
// the implied size of an unsized array) sit in one shared TypeDetails record that is never changed
// once a type points to it: a setter gives its type a new record, so copies
// made earlier keep what they had. Every type made from one structure
// declaration shares its field list, and two structure types are equal only
// when they share that list (never by name or layout). Deep copies go through
// copyFrom with a StructureRemap.
//
// What a structure's types compute from its fields (the object size and the
// decoration of the fields) is cached on the field list, once per structure
// rather than once per copy; the cache lands in the pool current at the first
// request, so a structure that outlives a compile (a built-in) must have it
// filled before the compile starts (fillStructureCaches).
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

// The fields of a structure in declaration order, with what the structure's
// types compute from them, filled on first request: a list is complete
// before any type points to it.
class TypeList : public PoolVector<TypeLine> {
 public:
  using PoolVector<TypeLine>::PoolVector;

  // How deeply structures nest in this one, counting itself: 1 when no field
  // is a structure. Set by the parse when the declaration is complete; 0 for
  // lists it did not declare.
  int32_t nestingDepth() const { return nestingDepth_; }
  void setNestingDepth(int32_t depth) { nestingDepth_ = depth; }

 private:
  friend class Type;
  // The object size of the fields; 0 until computed (and for a structure
  // whose fields sum to 0, which is then summed again at each request).
  mutable int32_t objectSize_ = 0;
  int32_t nestingDepth_ = 0;
  // "-" and the decoration of each field in turn, cut at the decoration
  // limit; null until first requested.
  mutable const PoolString* fieldDecoration_ = nullptr;
};

// The members of a type that most types leave empty. Never changed once a
// type points to it (see Type).
struct TypeDetails : PoolObject {
  TypeList* structure = nullptr;
  const PoolString* typeName = nullptr;
  const PoolString* fieldName = nullptr;
  Type* arrayInfoNext = nullptr;
  int32_t maxArraySize = 0;
};

// For deep copies: which field list replaces a source field list in the copy.
using StructureRemap = PoolMap<const TypeList*, TypeList*>;

// What the grammar builds for a type specifier. A trivial record so that it
// can sit in the parser's value union; setBasic gives it a defined state.
// The parser copies its values at every step, so the members are ordered
// and the enumerations narrowed to leave no padding but the end's.
struct TypeSpec {
  Type* userDef;  // the structure named by the specifier, or null
  SourceLocation line;
  int size;
  int arraySize;
  BasicType basicType : 8;
  Qualifier qualifier : 8;
  Precision precision : 8;
  bool matrix;
  bool array;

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
  Type() : Type(EBasicFloat) {}
  Type(BasicType basicType, Precision precision = EPrecNone, Qualifier qualifier = EQualTemporary,
       int size = 1, bool matrix = false, bool array = false)
      : basicType_(static_cast<uint8_t>(basicType)),
        qualifier_(static_cast<uint8_t>(qualifier)),
        size_(static_cast<int8_t>(size)),
        precision_(static_cast<uint8_t>(precision)),
        matrix_(matrix),
        array_(array),
        arraySize_(0),
        details_(nullptr) {}
  explicit Type(const TypeSpec& spec);
  // A structure type: EBasicStruct, temporary, size 1, with the given fields
  // (shared, not copied) and a pool copy of the name.
  Type(TypeList* fields, std::string_view name, Precision precision = EPrecNone);
  // The same, keeping name itself: a pool string that outlives the type and
  // never changes (a token's text).
  Type(TypeList* fields, const PoolString* name, Precision precision = EPrecNone);

  // Deep copy of source: field lists found in remap are shared, the others
  // copied field by field; names are new pool copies; arrayInfoNext is
  // cleared. remap is only read.
  void copyFrom(const Type& source, const StructureRemap& remap);
  // A new type in the current pool filled by copyFrom.
  Type* clone(const StructureRemap& remap) const;

  BasicType getBasicType() const { return static_cast<BasicType>(basicType_); }
  void setBasicType(BasicType type) { basicType_ = static_cast<uint8_t>(type); }
  Precision getPrecision() const { return static_cast<Precision>(precision_); }
  void setPrecision(Precision precision) { precision_ = static_cast<uint8_t>(precision); }
  Qualifier getQualifier() const { return static_cast<Qualifier>(qualifier_); }
  void setQualifier(Qualifier qualifier) { qualifier_ = static_cast<uint8_t>(qualifier); }

  // Components: 1 for scalars and structures, 2-4 for vectors, the dimension
  // of a matrix.
  int getNominalSize() const { return size_; }
  void setNominalSize(int size) { size_ = static_cast<int8_t>(size); }
  bool isMatrix() const { return matrix_; }
  void setMatrix(bool matrix) { matrix_ = matrix; }
  bool isVector() const { return size_ > 1 && !matrix_; }
  bool isArray() const { return array_; }
  bool isSampler() const { return isSamplerType(getBasicType()); }

  // Declared element count; 0 for an array declared without a size.
  int getArraySize() const { return arraySize_; }
  void setArray(bool array, int arraySize = 0) {
    array_ = array;
    arraySize_ = arraySize;
  }
  // For an unsized array: one more than the largest constant index seen.
  int getMaxArraySize() const { return details_ ? details_->maxArraySize : 0; }
  void setMaxArraySize(int maxArraySize) {
    if (getMaxArraySize() != maxArraySize) ownDetails().maxArraySize = maxArraySize;
  }
  // The list of types that share one unsized array variable's array size.
  Type* getArrayInfoNext() const { return details_ ? details_->arrayInfoNext : nullptr; }
  void setArrayInfoNext(Type* next);

  // The fields of a structure type; shared, not owned. Null otherwise.
  TypeList* getStructure() const { return details_ ? details_->structure : nullptr; }
  void setStructure(TypeList* fields);
  // The fields and the structure's name at once, in one new record; keeps
  // typeName, which must outlive the type and never change.
  void setStructure(TypeList* fields, const PoolString* typeName);

  bool hasFieldName() const { return details_ && details_->fieldName; }
  // Empty when the type is not a structure field.
  const PoolString& getFieldName() const;
  void setFieldName(std::string_view name);
  // Keeps name itself, which must outlive the type and never change.
  void setFieldName(const PoolString* name);
  bool hasTypeName() const { return details_ && details_->typeName; }
  // The structure's name; empty when none was set.
  const PoolString& getTypeName() const;
  void setTypeName(std::string_view name);

  // Number of scalar cells: components (size x size for a matrix, the
  // structure size for a structure) times the element count of an array
  // (the larger of arraySize and maxArraySize; negative counts give 0).
  // Saturates at kMaxObjectSize.
  int32_t objectSize() const {
    // Scalars, vectors and matrices, the common case, inline.
    if (basicType_ != EBasicStruct && !array_ && size_ >= 0) return matrix_ ? size_ * size_ : size_;
    return aggregateObjectSize();
  }
  // Sum of the fields' object sizes, cached on the field list when not 0.
  // Saturates likewise.
  int32_t structureSize() const;

  // Appends the overload key of the type ("vf3;", "struct-S-f1-vf21;") to out
  // without letting out grow past limit characters.
  void appendDecoratedName(PoolString& out, std::size_t limit) const;
  // The overload key on its own, for messages and tests.
  std::string decoratedName() const;
  // Room for the decoration and ";" of a type that is not a structure.
  static constexpr std::size_t kShortDecorationLength = 24;
  // Writes that decoration and ";" into text; returns the length. Only for
  // types that are not structures.
  std::size_t shortDecoration(char* text) const;
  // Fills the caches of this type's structure and of every structure nested
  // in it, in the current pool (see the file comment).
  void fillStructureCaches() const;
  // The text messages and the tree dump use, e.g.
  // "uniform highp 3X3 matrix of float" or "array of float".
  std::string completeDescription() const;

  // Same basic type, size, matrix and array flags, array size when both are
  // arrays, and the same field list object. Precision, qualifier and names do
  // not count.
  bool operator==(const Type& other) const {
    if (basicType_ != other.basicType_ || size_ != other.size_ || matrix_ != other.matrix_ || array_ != other.array_)
      return false;
    if (array_ && arraySize_ != other.arraySize_) return false;
    return getStructure() == other.getStructure();
  }
  bool operator!=(const Type& other) const { return !(*this == other); }

 private:
  // Appends the decoration without the final ";", stopping at end characters.
  template <class String>
  void appendDecoration(String& out, std::size_t end) const;
  // objectSize of a structure or an array.
  int32_t aggregateObjectSize() const;
  // The fields' part of this structure type's decoration, cached on its list.
  const PoolString& fieldDecoration() const;
  // A record of this type's own to change: a copy of the shared one (or an
  // empty one), which replaces it.
  TypeDetails& ownDetails();

  // Every constructor sets every member.
  uint8_t basicType_;
  uint8_t qualifier_;
  int8_t size_;
  uint8_t precision_ : 4;
  bool matrix_ : 1;
  bool array_ : 1;
  int32_t arraySize_;
  const TypeDetails* details_;
};

static_assert(sizeof(Type) <= 16, "every typed node holds a Type: keep it small");

}  // namespace esslc
