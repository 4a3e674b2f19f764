// The active attribute and uniform lists built from hand-made trees: GL type
// enums, names and sizes of struct, array and struct-array members, tree
// order, and the budget that keeps exponential struct breakdowns bounded.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "compiler/variable_collector.h"
#include "runtime/info_sink.h"
#include "tree/intermediate.h"
#include "types/pool_fixture.h"
#include "types/type.h"

namespace esslc {
namespace {

// Builds small syntax trees by hand, runs the collector over them and compares the resulting lists
// as text. Each entry becomes one line of name, hexadecimal GL type and decimal size, so a single
// string comparison covers order, repeats and sizes together. The fixture's factories make types
// first, then symbols that carry them, then the declaration and sequence nodes around those
// symbols. A test hands the finished root to the fixture's collect helper, which empties both
// lists and the log before it fills them again.
std::string describe(const VariableInfoList& list) {
  std::ostringstream text;
  for (const VariableInfo& info : list) text << info.name << " 0x" << std::hex << info.type << std::dec << " " << info.size << "\n";
  return text.str();
}

class VariableCollectorTest : public PoolTest {
 protected:
  // Size 1 gives a scalar. The qualifier defaults to uniform, so a plain call makes something the
  // collector lists.
  static Type vector(BasicType basic, int size, Qualifier qualifier = EQualUniform) {
    return Type(basic, EPrecMedium, qualifier, size);
  }
  // The one size stands for columns and rows alike, and the final true marks the type as a matrix:
  // size 4 is a mat4, not a vec4.
  static Type matrix(int size, Qualifier qualifier = EQualUniform) {
    return Type(EBasicFloat, EPrecMedium, qualifier, size, true);
  }
  // Works on its by-value parameter, so the type passed in keeps its own array state and can be
  // reused as a plain element.
  static Type arrayOf(Type type, int size) {
    type.setArray(true, size);
    return type;
  }
  // Structure types are built without naming a qualifier, so the tests wrap them in this to
  // declare them as uniforms.
  static Type qualified(Type type, Qualifier qualifier) {
    type.setQualifier(qualifier);
    return type;
  }

  // A struct type named name with the given (field name, type) members.
  static Type structure(const char* name, std::initializer_list<std::pair<const char*, Type>> members) {
    // The list is constructed in memory from the current pool, so a pool must be current here, and
    // nothing in the tests deletes the list.
    TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    for (const auto& member : members) {
      // Each field gets its own copy of the type: the initializer list's elements are const and
      // end with the call, and the field name must not end up on the caller's type.
      Type* field = new Type(member.second);
      field->setFieldName(member.first);
      fields->push_back(TypeLine{field, makeLocation(0, 1)});
    }
    return Type(fields, name);
  }

  // Every symbol gets the id 1, even those with different names, so only the name tells them apart
  // in these trees.
  static SymbolNode* symbol(const char* name, const Type& type) { return new SymbolNode(1, name, type); }

  static AggregateNode* declaration(std::initializer_list<TreeNode*> children) {
    AggregateNode* node = new AggregateNode(EOpDeclaration);
    for (TreeNode* child : children) node->getChildren().push_back(child);
    return node;
  }
  // Children are appended as given, null ones included; a test below relies on that.
  static AggregateNode* sequence(std::initializer_list<TreeNode*> children) {
    AggregateNode* node = new AggregateNode(EOpSequence);
    for (TreeNode* child : children) node->getChildren().push_back(child);
    return node;
  }

  void collect(TreeNode* root) {
    attributes_.clear();
    uniforms_.clear();
    info_.clear();
    collectVariables(root, attributes_, uniforms_, info_);
  }

  VariableInfoList attributes_;
  VariableInfoList uniforms_;
  InfoText info_;
};

TEST_F(VariableCollectorTest, GlTypeOfEveryLeafType) {
  struct Case {
    Type type;
    uint32_t gl;
  };
  // Covers each scalar, vector and matrix size and both samplers. Three cases are special: an
  // array reports the type of its element, so a vec3[5] is GL_FLOAT_VEC3, while void and a struct
  // have no GL type and give GL_NONE_TYPE.
  const Case cases[] = {
      {vector(EBasicFloat, 1), GL_FLOAT},        {vector(EBasicFloat, 2), GL_FLOAT_VEC2},
      {vector(EBasicFloat, 3), GL_FLOAT_VEC3},   {vector(EBasicFloat, 4), GL_FLOAT_VEC4},
      {vector(EBasicInt, 1), GL_INT},            {vector(EBasicInt, 2), GL_INT_VEC2},
      {vector(EBasicInt, 3), GL_INT_VEC3},       {vector(EBasicInt, 4), GL_INT_VEC4},
      {vector(EBasicBool, 1), GL_BOOL},          {vector(EBasicBool, 2), GL_BOOL_VEC2},
      {vector(EBasicBool, 3), GL_BOOL_VEC3},     {vector(EBasicBool, 4), GL_BOOL_VEC4},
      {matrix(2), GL_FLOAT_MAT2},                {matrix(3), GL_FLOAT_MAT3},
      {matrix(4), GL_FLOAT_MAT4},                {vector(EBasicSampler2D, 1), GL_SAMPLER_2D},
      {vector(EBasicSamplerCube, 1), GL_SAMPLER_CUBE},
      {arrayOf(vector(EBasicFloat, 3), 5), GL_FLOAT_VEC3},
      {vector(EBasicVoid, 1), GL_NONE_TYPE},     {structure("S", {{"f", vector(EBasicFloat, 1)}}), GL_NONE_TYPE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.gl, glTypeOf(c.type)) << c.type.completeDescription();
}

TEST_F(VariableCollectorTest, PlainAndArrayDeclarationsInTreeOrder) {
  AggregateNode* root = sequence({
      declaration({symbol("a", vector(EBasicFloat, 1)), symbol("b", arrayOf(vector(EBasicFloat, 1), 2))}),
      declaration({symbol("pos", vector(EBasicFloat, 4, EQualAttribute))}),
      declaration({symbol("m", arrayOf(matrix(4), 4))}),
      declaration({symbol("s", vector(EBasicSampler2D, 1))}),
      // A repeated name stays repeated.
      declaration({symbol("a", vector(EBasicFloat, 1))}),
  });
  collect(root);
  // An array of a basic type is one entry, named after its first element and sized by its length:
  // the float array b of 2 becomes "b[0]" with size 2. The attribute between the uniforms goes to
  // its own list and does not disturb their order.
  EXPECT_EQ("a 0x1406 1\nb[0] 0x1406 2\nm[0] 0x8b5c 4\ns 0x8b5e 1\na 0x1406 1\n", describe(uniforms_));
  EXPECT_EQ("pos 0x8b52 1\n", describe(attributes_));
  EXPECT_EQ("", info_.str());
}

TEST_F(VariableCollectorTest, StructMembersAreListedLeafByLeaf) {
  Type s = structure("S", {{"f", vector(EBasicFloat, 1)}, {"v", arrayOf(vector(EBasicFloat, 2), 3)}});
  Type t = structure("T", {{"g", vector(EBasicFloat, 1)}});
  Type inner = structure("N", {{"x", vector(EBasicInt, 1)}});
  Type outer = structure("O", {{"n", inner}, {"b", vector(EBasicBool, 3)}});
  collect(sequence({declaration({symbol("s", qualified(s, EQualUniform))}),
                    declaration({symbol("t", qualified(arrayOf(t, 2), EQualUniform))}),
                    declaration({symbol("o", qualified(outer, EQualUniform))})}));
  // An array inside a struct stays one entry ("s.v[0]" with size 3), but an array of structs is
  // spelled out element by element, so t with 2 elements gives t[0].g and t[1].g, each of size 1.
  // Nested names are joined with dots, as in o.n.x.
  EXPECT_EQ(
      "s.f 0x1406 1\n"
      "s.v[0] 0x8b50 3\n"
      "t[0].g 0x1406 1\n"
      "t[1].g 0x1406 1\n"
      "o.n.x 0x1404 1\n"
      "o.b 0x8b58 1\n",
      describe(uniforms_));
}

TEST_F(VariableCollectorTest, OnlyGlobalAttributeAndUniformDeclarationsCount) {
  // The declaration inside this body is a uniform like the others, so only its place within a
  // function keeps it off the list.
  AggregateNode* function = new AggregateNode(EOpFunctionDefinition);
  function->getChildren().push_back(sequence({declaration({symbol("inside", vector(EBasicFloat, 1))})}));
  AggregateNode* root = sequence({
      declaration({symbol("v", vector(EBasicFloat, 2, EQualVaryingIn))}),
      declaration({symbol("c", vector(EBasicFloat, 1, EQualConst))}),
      declaration({symbol("g", vector(EBasicFloat, 1, EQualGlobal))}),
      function,
      // A statement list standing directly in the root is looked into.
      sequence({declaration({symbol("nested", vector(EBasicFloat, 1))}), sequence({}),
                sequence({declaration({symbol("deeper", vector(EBasicFloat, 1))})})}),
      declaration({}),
      nullptr,
      declaration({symbol("after", vector(EBasicFloat, 1))}),
  });
  collect(root);
  // The last entry shows that the empty declaration and the null child before it are passed over
  // without ending the walk. The order is that of the tree: nested comes before deeper.
  EXPECT_EQ("nested 0x1406 1\ndeeper 0x1406 1\nafter 0x1406 1\n", describe(uniforms_));
  EXPECT_EQ("", describe(attributes_));

  // A shader of one declaration is that declaration, with no list around it.
  collect(declaration({symbol("alone", vector(EBasicFloat, 4, EQualAttribute))}));
  // The uniforms and attributes of the tree above are gone because the collect helper clears the
  // lists first.
  EXPECT_EQ("alone 0x8b52 1\n", describe(attributes_));
}

TEST_F(VariableCollectorTest, ExponentialStructBreakdownIsCutShortWithAWarning) {
  // Each level holds 64 copies of the previous one: 64^5 leaves in all.
  Type level = structure("L0", {{"f", vector(EBasicFloat, 1)}});
  // Only five more struct types are built, but the leaves multiply by 64 each time: 64, 4096,
  // 262144, 16777216 and finally 1073741824.
  for (int depth = 1; depth <= 5; ++depth) level = structure("L", {{"e", arrayOf(level, 64)}});
  collect(sequence({declaration({symbol("huge", qualified(level, EQualUniform))}),
                    declaration({symbol("after", vector(EBasicFloat, 1))})}));
  // The upper bound is 16777216 entries, one 64th of the full breakdown. The lower bound shows
  // that the listing is cut short, not dropped altogether.
  EXPECT_LT(uniforms_.size(), size_t{1} << 24);
  EXPECT_GT(uniforms_.size(), size_t{1000});
  // The walk goes depth first, so the first entry is a complete leaf with one index for each of
  // the five array levels.
  EXPECT_EQ("huge.e[0].e[0].e[0].e[0].e[0].f", uniforms_.front().name);
  // The whole log is compared, so the warning must appear exactly once, however many leaves were
  // left out.
  EXPECT_EQ("WARNING: too many or too deeply nested attribute and uniform members to list; the lists are incomplete\n", info_.str());
}

TEST_F(VariableCollectorTest, StructNestingBeyondTheLimitIsNotListed) {
  Type level = structure("L0", {{"f", vector(EBasicFloat, 1)}});
  // There are no arrays here, so the 1000 levels lead to a single leaf: depth alone has to trigger
  // the warning, not the number of entries.
  for (int depth = 1; depth <= 1000; ++depth) level = structure("L", {{"n", level}});
  collect(sequence({declaration({symbol("deep", qualified(level, EQualUniform))})}));
  // Nothing is listed for the variable, not even a name cut off at the limit.
  EXPECT_TRUE(uniforms_.empty());
  EXPECT_EQ("WARNING: too many or too deeply nested attribute and uniform members to list; the lists are incomplete\n", info_.str());
}

}  // namespace
}  // namespace esslc
