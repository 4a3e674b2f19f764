/*
 * Checks which qualifiers structures and samplers may be declared with. Small helpers build
 * structure types from field lists and wrap them in the type specs that checkStructQualifier and
 * checkSamplerUse take; both return true after logging an error. A sampler counts even when it is
 * buried in nested structures, so the check has to walk the field lists, and the last test limits
 * how long that may take.
 */
#include <chrono>
#include <string>

#include "parse_context_test_fixture.h"

namespace esslc {
namespace {

class ParseContextStructuresTest : public ParseContextTest {
 protected:
  static TypeList* fields(std::initializer_list<Type> types) {
    // The list is placed in the current pool and is not deleted here, so it must not be used after
    // that pool is gone.
    TypeList* list = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    int number = 0;
    for (const Type& type : types) {
      // Each field needs a copy of its own, because it gets its own name (f0, f1 and so on) and
      // the types passed in may be temporaries. A copied structure type still refers to the same
      // field list, which the sharing test depends on.
      Type* field = new Type(type);
      field->setFieldName("f" + std::to_string(number++));
      list->push_back(TypeLine{field, kLine});
    }
    return list;
  }

  static Type* structure(const char* name, TypeList* list) { return new Type(list, name); }

  static TypeSpec structSpec(Type* structure, Qualifier qualifier) {
    TypeSpec result = spec(EBasicStruct, qualifier, EPrecNone);
    // The basic type only says that this is a structure; the fields are reached through userDef.
    result.userDef = structure;
    return result;
  }
};

TEST_F(ParseContextStructuresTest, InterfaceQualifiersCannotTakeStructures) {
  Type* plain = structure("S", fields({Type(EBasicFloat)}));
  struct Case {
    Qualifier qualifier;
    const char* expected;
  };
  // The structure holds a single float, so these errors come from the qualifier alone. Both
  // varying directions print the same word.
  const Case cases[] = {
      {EQualAttribute, "ERROR: 0:1: 'attribute' : cannot be used with a structure \n"},
      {EQualVaryingIn, "ERROR: 0:1: 'varying' : cannot be used with a structure \n"},
      {EQualVaryingOut, "ERROR: 0:1: 'varying' : cannot be used with a structure \n"},
      {EQualUniform, ""},
      {EQualGlobal, ""},
      {EQualTemporary, ""},
  };
  for (const Case& c : cases) {
    clearLog();
    EXPECT_EQ(context().checkStructQualifier(kLine, structSpec(plain, c.qualifier)), *c.expected != '\0');
    EXPECT_EQ(log(), c.expected) << qualifierText(c.qualifier);
  }
}

TEST_F(ParseContextStructuresTest, SamplersMustBeUniform) {
  EXPECT_FALSE(context().checkStructQualifier(kLine, spec(EBasicSampler2D, EQualUniform, EPrecNone)));
  EXPECT_TRUE(context().checkStructQualifier(kLine, spec(EBasicSampler2D, EQualGlobal, EPrecNone)));
  EXPECT_TRUE(context().checkStructQualifier(kLine, spec(EBasicSamplerCube, EQualTemporary, EPrecNone)));
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'sampler2D' : samplers must be uniform \n"
            "ERROR: 0:1: 'samplerCube' : samplers must be uniform \n");
}

TEST_F(ParseContextStructuresTest, SamplerInsideNestedStructureMustBeUniform) {
  Type* inner = structure("Inner", fields({Type(EBasicFloat), Type(EBasicSampler2D)}));
  // The sampler sits one level below the structure being declared, so looking only at the outer
  // fields would miss it.
  Type* outer = structure("Outer", fields({Type(EBasicFloat), *inner}));
  EXPECT_FALSE(context().checkStructQualifier(kLine, structSpec(outer, EQualUniform)));
  EXPECT_TRUE(context().checkStructQualifier(kLine, structSpec(outer, EQualGlobal)));
  // The caller's reason is printed as given, and the note about the structure is added behind it.
  // The token is 'structure', not the name Outer.
  EXPECT_TRUE(context().checkSamplerUse(kLine, structSpec(outer, EQualTemporary), "reason text"));
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'structure' : samplers must be uniform (structure contains a sampler)\n"
            "ERROR: 0:1: 'structure' : reason text (structure contains a sampler)\n");
}

TEST_F(ParseContextStructuresTest, StructureWithoutSamplerPasses) {
  Type* inner = structure("Inner", fields({Type(EBasicFloat), Type(EBasicInt)}));
  // Inner appears twice, and meeting its field list again must not be mistaken for finding a
  // sampler.
  Type* outer = structure("Outer", fields({*inner, *inner}));
  EXPECT_FALSE(context().checkStructQualifier(kLine, structSpec(outer, EQualTemporary)));
  EXPECT_EQ(log(), "");
}

// Each level holds the previous one twice: walking every path would take 2^60
// steps, each shared field list is visited once instead.
TEST_F(ParseContextStructuresTest, SharedNestedStructuresAreWalkedOnce) {
  Type* level = structure("L0", fields({Type(EBasicFloat)}));
  for (int depth = 1; depth <= 60; ++depth) {
    // Both fields refer to the previous level's list, so 60 rounds build just 61 lists, although
    // 2^60 paths lead down to L0.
    level = structure(("L" + std::to_string(depth)).c_str(), fields({*level, *level}));
  }
  Type* withSampler = structure("Top", fields({*level, Type(EBasicSamplerCube)}));
  auto start = std::chrono::steady_clock::now();
  // There is no sampler to find here, so the walk cannot stop early and has to finish the whole
  // graph.
  EXPECT_FALSE(context().checkSamplerUse(kLine, structSpec(level, EQualGlobal), "samplers must be uniform"));
  EXPECT_TRUE(context().checkSamplerUse(kLine, structSpec(withSampler, EQualGlobal), "samplers must be uniform"));
  // The limit is generous for a walk over 61 lists and out of reach for one that follows every
  // path.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace esslc
