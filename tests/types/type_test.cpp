/*
 * Checks the texts printed for basic types, qualifiers and precisions, and then the Type class
 * itself: decorated names and their length limits, copying, descriptions, sizes and equality. The
 * enum texts need no pool and use plain tests. The rest run in a fixture that builds structures
 * with their field lists in the current pool. Many tests walk a table of types with expected
 * results and print the type's description or the limit when a case fails.
 */
#include "types/type.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "types/basic_types.h"
#include "pool_fixture.h"

namespace esslc {
namespace {

// The position in each list is the enum's numeric value, so inserting or moving an enumerator
// means changing the list too. Values without a text of their own must give the fallback instead
// of reading past a table.
TEST(BasicTypesTest, TextsOfEveryValue) {
  const char* basic[] = {"void", "float", "int", "bool", "unknown type", "sampler2D", "samplerCube", "unknown type",
                         "structure", "unknown type"};
  for (int value = 0; value < 10; ++value)
    EXPECT_STREQ(basicTypeText(static_cast<BasicType>(value)), basic[value]) << "basic type " << value;

  const char* qualifiers[] = {"Temporary", "Global", "const", "attribute", "varying", "varying",
                              "invariant varying", "invariant varying", "uniform", "input", "output", "in", "out",
                              "inout", "const", "Position", "PointSize", "FragCoord", "FrontFacing",
                              "unknown qualifier", "FragColor", "FragData", "unknown qualifier"};
  for (int value = 0; value < 23; ++value)
    EXPECT_STREQ(qualifierText(static_cast<Qualifier>(value)), qualifiers[value]) << "qualifier " << value;
  // A negative value must fall back as well, so a check against the upper end alone is not enough.
  EXPECT_STREQ(qualifierText(static_cast<Qualifier>(-1)), "unknown qualifier");

  // Mediump is also the text for 0 and for the out-of-range 4.
  const char* precisions[] = {"mediump", "lowp", "mediump", "highp", "mediump"};
  for (int value = 0; value < 5; ++value)
    EXPECT_STREQ(precisionText(static_cast<Precision>(value)), precisions[value]) << "precision " << value;
}

class TypeTest : public PoolTest {
 protected:
  // A structure type whose fields are the given types, named by fieldNames.
  Type makeStruct(const char* name, std::initializer_list<Type> fieldTypes) {
    // The list is placed in pool memory and never deleted; its storage goes when the fixture pops
    // the pool.
    TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    int index = 0;
    for (const Type& fieldType : fieldTypes) {
      // Each field is a fresh copy, so naming it does not change the type passed in, and the same
      // type can serve for several fields.
      Type* field = new Type(fieldType);
      field->setFieldName(std::string("field") + std::to_string(index++));
      fields->push_back({field, makeLocation(0, 1)});
    }
    return Type(fields, name);
  }
  // Takes the type by value so that the caller's own stays a non-array.
  static Type arrayOf(Type type, int size) {
    type.setArray(true, size);
    return type;
  }
};

TEST_F(TypeTest, DecoratedNames) {
  Type floatArray = arrayOf(Type(EBasicFloat), 4);
  Type structS = makeStruct("S", {Type(EBasicFloat), Type(EBasicFloat, EPrecNone, EQualTemporary, 2)});
  Type structT = arrayOf(makeStruct("T", {Type(EBasicFloat)}), 3);
  Type nested = makeStruct("N", {structS, Type(EBasicBool, EPrecNone, EQualTemporary, 3)});
  // A text is v for a vector or m for a matrix, the basic type's letter, the size, the array size
  // in brackets and a semicolon. A structure puts its name and its fields, each after a dash,
  // before its own size: struct-S, -f1, -vf2, then 1; gives struct-S-f1-vf21;. Nested structures
  // repeat this without the inner size and semicolon.
  const struct {
    Type type;
    const char* expected;
  } cases[] = {
      {Type(EBasicFloat), "f1;"},
      {Type(EBasicInt), "i1;"},
      {Type(EBasicFloat, EPrecHigh, EQualUniform, 2), "vf2;"},
      {Type(EBasicInt, EPrecNone, EQualTemporary, 2), "vi2;"},
      {Type(EBasicBool, EPrecNone, EQualTemporary, 4), "vb4;"},
      {Type(EBasicFloat, EPrecNone, EQualTemporary, 3, true), "mf3;"},
      {Type(EBasicSampler2D), "s21;"},
      {Type(EBasicSamplerCube), "sC1;"},
      {Type(EBasicVoid), "1;"},
      {floatArray, "f1[4];"},
      {structS, "struct-S-f1-vf21;"},
      {structT, "struct-T-f11[3];"},
      {nested, "struct-N-struct-S-f1-vf21-vb31;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.type.decoratedName(), c.expected) << c.type.completeDescription();
    // Appended to a key, as function keys are built.
    PoolString key("f(");
    // The limit is far above these lengths, so the appended text must equal the stand-alone name.
    c.type.appendDecoratedName(key, 1000);
    EXPECT_EQ(std::string(key.data(), key.size()), std::string("f(") + c.expected) << c.type.completeDescription();
  }
}

TEST_F(TypeTest, DecorationFollowsChangesAndStaysWithinTheKeyLimit) {
  Type structS = makeStruct("S", {Type(EBasicFloat)});
  EXPECT_EQ(structS.decoratedName(), "struct-S-f11;");
  // The fields' part is kept once per structure: a copy made an array
  // decorates as an array, and the original as before.
  Type array = arrayOf(structS, 2);
  EXPECT_EQ(array.decoratedName(), "struct-S-f11[2];");
  EXPECT_EQ(structS.decoratedName(), "struct-S-f11;");

  // The limit counts the whole key, including the f( already in it. The full text has 18
  // characters, so 17 drops just the semicolon, and 2 leaves no room for anything.
  const struct {
    std::size_t limit;
    const char* expected;
  } keys[] = {
      {100, "f(struct-S-f11[2];"},
      {17, "f(struct-S-f11[2]"},  // no room left for the ";"
      {10, "f(struct-S"},
      {2, "f("},
  };
  Type matrices = arrayOf(Type(EBasicFloat, EPrecNone, EQualTemporary, 3, true), 12);
  // The cut may fall inside a number: at 7 characters the array size 12 is left as 1.
  for (const auto& k : {std::make_pair(std::size_t{7}, "f(mf3[1"), std::make_pair(std::size_t{9}, "f(mf3[12]")}) {
    PoolString key("f(");
    matrices.appendDecoratedName(key, k.first);
    EXPECT_EQ(key, k.second) << "limit " << k.first;
  }
  for (const auto& k : keys) {
    PoolString key("f(");
    array.appendDecoratedName(key, k.limit);
    EXPECT_EQ(key, k.expected) << "limit " << k.limit;
  }
}

// Changing a copy must never show through in the type it was copied from, in either direction of
// copying.
TEST_F(TypeTest, SettersLeaveEarlierCopiesAlone) {
  Type original = makeStruct("S", {Type(EBasicFloat)});
  Type copy = original;
  Type other;
  copy.setFieldName("f");
  copy.setArrayInfoNext(&other);
  copy.setTypeName("T");
  EXPECT_FALSE(original.hasFieldName());
  EXPECT_EQ(original.getArrayInfoNext(), nullptr);
  EXPECT_EQ(original.getTypeName(), "S");
  EXPECT_EQ(copy.getFieldName(), "f");
  EXPECT_EQ(copy.getArrayInfoNext(), &other);
  EXPECT_EQ(copy.getTypeName(), "T");
  // Renaming the type does not touch its fields: both still point at the same list.
  EXPECT_EQ(copy.getStructure(), original.getStructure());

  Type later = copy;
  // Clearing the structure affects this object alone. The later copy keeps the list, and this one
  // keeps its field name.
  copy.setStructure(nullptr);
  EXPECT_EQ(later.getStructure(), original.getStructure());
  EXPECT_EQ(later.getFieldName(), "f");
  EXPECT_EQ(copy.getStructure(), nullptr);
  EXPECT_EQ(copy.getFieldName(), "f");
}

TEST_F(TypeTest, DecorationOfDoublingStructuresStopsAtTheLimit) {
  // Each level holds two fields of the level below, so the full text would
  // double per level (2^40 characters here).
  Type level = makeStruct("L0", {Type(EBasicFloat)});
  // Both fields are copied into the new list before level is overwritten, so each round refers
  // only to the structure below it.
  for (int depth = 1; depth <= 40; ++depth)
    level = makeStruct(("L" + std::to_string(depth)).c_str(), {level, level});
  const std::string name = level.decoratedName();
  // The text is cut at the limit and the closing semicolon is added after that, hence the one
  // extra character.
  EXPECT_EQ(name.size(), kMaxDecoratedNameLength + 1);
  EXPECT_EQ(name.substr(0, 16), "struct-L40-struc");
  EXPECT_EQ(name.back(), ';');
}

// Compares addresses, not contents: the string passed by pointer has to live as long as the types
// that use it.
TEST_F(TypeTest, KeptNamesAreTheGivenStrings) {
  // A token's text serves every type declared with it, uncopied.
  const PoolString* name = newPoolString("S");
  TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  Type structure(fields, name);
  EXPECT_EQ(&structure.getTypeName(), name);
  EXPECT_EQ(structure.getStructure(), fields);
  // With no fields, just the structure's own size 1 and the semicolon follow the name.
  EXPECT_EQ(structure.decoratedName(), "struct-S1;");
  Type field(EBasicFloat);
  field.setFieldName(name);
  EXPECT_EQ(&field.getFieldName(), name);
  // A null name reads as an empty string. The cast picks the constructor that takes a PoolString
  // pointer over the one for plain characters.
  EXPECT_EQ(Type(fields, static_cast<const PoolString*>(nullptr)).getTypeName(), "");
}

TEST_F(TypeTest, CompleteDescriptions) {
  // Temporary and global types are described without qualifier or precision, even when a precision
  // is set; the other qualifiers show both. Array comes before vector or matrix in the text.
  const struct {
    Type type;
    const char* expected;
  } cases[] = {
      {Type(EBasicFloat, EPrecNone, EQualConst, 4), "const mediump 4-component vector of float"},
      {Type(EBasicFloat, EPrecHigh, EQualUniform, 3, true), "uniform highp 3X3 matrix of float"},
      {arrayOf(Type(EBasicFloat), 2), "array of float"},
      {Type(EBasicFloat, EPrecLow, EQualTemporary, 2), "2-component vector of float"},
      {Type(EBasicBool, EPrecHigh, EQualGlobal), "bool"},
      {arrayOf(Type(EBasicInt, EPrecLow, EQualUniform, 2), 3), "uniform lowp array of 2-component vector of int"},
      {makeStruct("S", {Type(EBasicFloat)}), "structure"},
      {Type(EBasicFloat, EPrecNone, EQualPointCoord, 2), "unknown qualifier mediump 2-component vector of float"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type.completeDescription(), c.expected);
}

TEST_F(TypeTest, ObjectSizes) {
  // An array with no declared size is measured by its largest recorded size, here 5. With neither
  // it counts as 0, and so does a negative size.
  Type unsizedIndexed = arrayOf(Type(EBasicFloat), 0);
  unsizedIndexed.setMaxArraySize(5);
  // The 3 x 3 matrix gives 9 and the four vec2 give 8, so the structure has 17 and an array of two
  // has 34.
  Type structure = makeStruct("S", {Type(EBasicFloat, EPrecNone, EQualTemporary, 3, true),
                                    arrayOf(Type(EBasicFloat, EPrecNone, EQualTemporary, 2), 4)});
  const struct {
    Type type;
    int32_t expected;
  } cases[] = {
      {Type(EBasicFloat), 1},
      {Type(EBasicFloat, EPrecNone, EQualTemporary, 4), 4},
      {Type(EBasicFloat, EPrecNone, EQualTemporary, 4, true), 16},
      {arrayOf(Type(EBasicFloat, EPrecNone, EQualTemporary, 4, true), 3), 48},
      {unsizedIndexed, 5},
      {arrayOf(Type(EBasicFloat), 0), 0},
      {structure, 17},
      {arrayOf(structure, 2), 34},
      {arrayOf(Type(EBasicFloat), -3), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type.objectSize(), c.expected) << c.type.completeDescription();
  EXPECT_EQ(structure.structureSize(), 17);
}

TEST_F(TypeTest, HugeSizesSaturateInsteadOfOverflowing) {
  // 16 cells times INT32_MAX does not fit in 32 bits, so the result must stop at the cap.
  Type hugeMatrices = arrayOf(Type(EBasicFloat, EPrecNone, EQualTemporary, 4, true), INT32_MAX);
  EXPECT_EQ(hugeMatrices.objectSize(), kMaxObjectSize);

  // Structures of huge arrays of structures of huge arrays.
  Type level = makeStruct("A", {arrayOf(Type(EBasicFloat), 1 << 20)});
  // Each field alone is 2^20 x 2^20 = 2^40 cells, so both the multiplication and the sum over
  // fields have to saturate.
  Type outer = makeStruct("B", {arrayOf(level, 1 << 20), arrayOf(level, 1 << 20)});
  EXPECT_EQ(level.objectSize(), 1 << 20);
  EXPECT_EQ(outer.objectSize(), kMaxObjectSize);
  // Multiplying a size that is already at the cap must not wrap either.
  EXPECT_EQ(arrayOf(outer, INT32_MAX).objectSize(), kMaxObjectSize);
}

// Basic type, vector size, matrix flag and array size decide equality; precision and qualifier do
// not.
TEST_F(TypeTest, Equality) {
  Type vec3High(EBasicFloat, EPrecHigh, EQualUniform, 3);
  Type vec3Low(EBasicFloat, EPrecLow, EQualTemporary, 3);
  EXPECT_TRUE(vec3High == vec3Low);
  EXPECT_TRUE(vec3High != Type(EBasicFloat, EPrecHigh, EQualUniform, 4));
  EXPECT_TRUE(vec3High != Type(EBasicInt, EPrecHigh, EQualUniform, 3));
  EXPECT_TRUE(vec3High != Type(EBasicFloat, EPrecHigh, EQualUniform, 3, true));
  EXPECT_TRUE(arrayOf(vec3High, 2) != vec3High);
  EXPECT_TRUE(arrayOf(vec3High, 2) != arrayOf(vec3Low, 3));
  EXPECT_TRUE(arrayOf(vec3High, 2) == arrayOf(vec3Low, 2));

  // Array sizes only count when both types are arrays.
  Type notArray = vec3High;
  notArray.setArray(false, 7);
  EXPECT_TRUE(notArray == vec3Low);

  Type first = makeStruct("S", {Type(EBasicFloat)});
  Type second = makeStruct("S", {Type(EBasicFloat)});
  // Structures are compared by their field list's identity. Equal names and fields in separate
  // lists differ, while one list under two names is equal.
  EXPECT_TRUE(first != second);
  Type sameList(first.getStructure(), "Other");
  EXPECT_TRUE(first == sameList);
}

// Sets every other field first, so that anything the second setBasic fails to reset is seen. The
// size goes back to 1, not 0, because a scalar has one component.
TEST_F(TypeTest, TypeSpecSetBasicResetsTheRest) {
  Type structure = makeStruct("S", {Type(EBasicFloat)});
  TypeSpec spec;
  spec.setBasic(EBasicFloat, EQualUniform, makeLocation(1, 2));
  spec.precision = EPrecHigh;
  spec.setAggregate(3, true);
  spec.setArray(true, 4);
  spec.userDef = &structure;
  spec.setBasic(EBasicInt, EQualConst, makeLocation(0, 9));
  EXPECT_EQ(spec.basicType, EBasicInt);
  EXPECT_EQ(spec.qualifier, EQualConst);
  EXPECT_EQ(spec.line, makeLocation(0, 9));
  EXPECT_EQ(spec.precision, EPrecNone);
  EXPECT_EQ(spec.size, 1);
  EXPECT_FALSE(spec.matrix);
  EXPECT_FALSE(spec.array);
  EXPECT_EQ(spec.arraySize, 0);
  EXPECT_EQ(spec.userDef, nullptr);
}

TEST_F(TypeTest, TypeFromSpecTakesTheStructure) {
  Type structure = makeStruct("S", {Type(EBasicFloat)});
  TypeSpec spec;
  spec.setBasic(EBasicStruct, EQualUniform, 0);
  spec.precision = EPrecLow;
  spec.setArray(true, 2);
  spec.userDef = &structure;
  // The field list and type name come from userDef, while qualifier, precision and array size come
  // from the spec itself.
  Type type(spec);
  EXPECT_EQ(type.getStructure(), structure.getStructure());
  EXPECT_EQ(type.getTypeName(), "S");
  EXPECT_EQ(type.getQualifier(), EQualUniform);
  EXPECT_EQ(type.getPrecision(), EPrecLow);
  EXPECT_EQ(type.getArraySize(), 2);
  EXPECT_EQ(type.decoratedName(), "struct-S-f11[2];");
}

TEST_F(TypeTest, DeepCopyCopiesUnmappedStructuresAndSharesMappedOnes) {
  Type inner = makeStruct("I", {Type(EBasicInt)});
  Type outer = makeStruct("O", {inner, Type(EBasicFloat)});
  outer.setFieldName("o");
  // Called for its effect only: the fields' text is already kept in the source when the copy is
  // made, and the copy must still decorate the same.
  outer.decoratedName();
  Type other;
  outer.setArrayInfoNext(&other);

  StructureRemap empty;
  Type copy;
  copy.copyFrom(outer, empty);
  ASSERT_NE(copy.getStructure(), nullptr);
  EXPECT_NE(copy.getStructure(), outer.getStructure());
  ASSERT_EQ(copy.getStructure()->size(), 2u);
  const TypeLine& copiedInner = (*copy.getStructure())[0];
  EXPECT_NE(copiedInner.type, inner.getStructure()->front().type);
  // The copy goes down into nested structures, so the inner list is new as well.
  EXPECT_NE(copiedInner.type->getStructure(), inner.getStructure());
  EXPECT_EQ(copiedInner.type->getFieldName(), "field0");
  EXPECT_EQ(copiedInner.line, makeLocation(0, 1));
  EXPECT_EQ(copy.getFieldName(), "o");
  EXPECT_NE(&copy.getFieldName(), &outer.getFieldName());
  EXPECT_EQ(copy.decoratedName(), outer.decoratedName());
  // The link to other array information is dropped, while the field name is copied into a string
  // of its own.
  EXPECT_EQ(copy.getArrayInfoNext(), nullptr);
  EXPECT_EQ(copy.objectSize(), outer.objectSize());

  StructureRemap remap;
  TypeList replacement;
  // Only the inner structure is mapped. The outer one is still copied, but its first field must
  // point at the replacement, whose contents do not matter here.
  remap[inner.getStructure()] = &replacement;
  Type* mapped = outer.clone(remap);
  EXPECT_EQ((*mapped->getStructure())[0].type->getStructure(), &replacement);
  // Cloning the unmapped outer structure adds no entry to the map.
  EXPECT_EQ(remap.size(), 1u);
}

}  // namespace
}  // namespace esslc
