/*
 * Checks how the symbol table scopes, numbers and finds names, how functions get their overload
 * keys, and how symbols are dumped, cloned and given constant storage. The fixture opens a pool
 * through PoolTest and pushes level 0 for the built-ins, so a test that pushes once more is
 * working in user globals. Symbols come from two small helpers and are handed to insert, which
 * assigns the next id. Symbols that stay out of the table are deleted by hand in several tests. At
 * the end the levels are popped before the pool's scope is released.
 */
#include "types/symbol_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pool_fixture.h"
#include "tree/constant_union.h"

namespace esslc {
namespace {

// Puts the size first because most cases vary only that; the Type constructor wants precision and
// qualifier before it.
Type vecType(int size, Precision precision = EPrecNone, Qualifier qualifier = EQualTemporary) {
  return Type(EBasicFloat, precision, qualifier, size);
}

// Each test starts with exactly one level, so levelAt(0) is the built-in scope and levelAt(1) the
// first scope a test pushes.
class SymbolTableTest : public PoolTest {
 protected:
  void SetUp() override {
    // The base goes first so that a pool is current before the level and any symbols are made.
    PoolTest::SetUp();
    table_.pushLevel();  // built-ins
  }
  // A test may end with scopes still pushed, so the loop runs until the count is zero instead of
  // matching single pushes. It must come before the base's TearDown, which clears the current pool
  // and pops its scopes.
  void TearDown() override {
    while (table_.levelCount() > 0) table_.popLevel();
    PoolTest::TearDown();
  }

  Variable* variable(const char* name, const Type& type = Type(EBasicFloat)) { return new Variable(name, type); }
  // A function with parameters of the given types.
  Function* function(const char* name, std::initializer_list<Type> parameterTypes, Operator op = EOpNull) {
    Function* result = new Function(name, Type(EBasicFloat), op);
    // Each parameter gets its own new Type because the list's elements are temporaries of the
    // calling expression, while the function keeps pointers.
    for (const Type& parameterType : parameterTypes) result->addParameter({nullptr, new Type(parameterType)});
    return result;
  }

  // This object is destroyed only after TearDown has popped the pool, so its levels have to be
  // gone by then.
  SymbolTable table_;
};

TEST_F(SymbolTableTest, DuplicateInScopeFailsButConsumesAnIdAndNestedScopesHide) {
  Variable* first = variable("x");
  ASSERT_TRUE(table_.insert(first));
  EXPECT_EQ(first->getUniqueId(), 1);
  Variable* duplicate = variable("x");
  EXPECT_FALSE(table_.insert(duplicate));
  // The refused insert has still used up id 2, which is why the inner symbol below gets 3.
  EXPECT_EQ(duplicate->getUniqueId(), 2);
  EXPECT_EQ(table_.find("x"), first);
  // The table did not take the refused symbol, so the test still has to delete it.
  delete duplicate;

  table_.pushLevel();
  Variable* inner = variable("x");
  EXPECT_TRUE(table_.insert(inner));
  EXPECT_EQ(inner->getUniqueId(), 3);
  EXPECT_EQ(table_.find("x"), inner);
  table_.popLevel();
  EXPECT_EQ(table_.find("x"), first);
  // Popping a scope gives no ids back. The counter stays at 3, so a later symbol cannot share an
  // id with one from a closed scope.
  EXPECT_EQ(table_.getUniqueIdCounter(), 3);
}

// A scope's table grows from nothing and shifts later entries back into the
// hole a removal leaves: every other name must stay reachable, whatever the
// probe runs look like.
TEST_F(SymbolTableTest, ManySymbolsInOneScopeSurviveGrowthAndRemoval) {
  table_.pushLevel();
  std::vector<Variable*> variables;
  for (int i = 0; i < 300; ++i) {
    variables.push_back(variable(("v" + std::to_string(i)).c_str()));
    ASSERT_TRUE(table_.insert(variables.back()));
  }
  // Takes out 0, 3, ... 297, which is 100 of the 300 names. Removal hands back the symbol itself,
  // so the pointer is compared and not just the success.
  for (int i = 0; i < 300; i += 3) EXPECT_EQ(table_.removeFromTopLevel("v" + std::to_string(i)), variables[i]);
  EXPECT_EQ(table_.removeFromTopLevel("v0"), nullptr);
  // Looks up every name, removed or not: a badly closed hole would make a surviving name
  // unreachable or let a removed one show up.
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(table_.findInTopLevel("v" + std::to_string(i)), i % 3 == 0 ? nullptr : variables[i]) << i;
  }
  EXPECT_EQ(table_.levelAt(1)->symbolCount(), 200u);
  // Puts the very symbol that was removed first back into the scope, so find must give the same
  // pointer.
  EXPECT_TRUE(table_.restoreToTopLevel(variables[0]));
  EXPECT_EQ(table_.find("v0"), variables[0]);
}

// A popped scope is emptied and serves the next push: nothing of what it
// held may show through, small table or large.
TEST_F(SymbolTableTest, ReusedScopesStartEmpty) {
  table_.pushLevel();  // user globals
  ASSERT_TRUE(table_.insert(variable("g")));
  // Each round fills level 2 with count names and level 3 with one, pops both, then pushes two
  // again so that the same depths are used a second time.
  for (int count : {1, 5, 40}) {
    table_.pushLevel();
    for (int i = 0; i < count; ++i) ASSERT_TRUE(table_.insert(variable(("x" + std::to_string(i)).c_str())));
    table_.pushLevel();
    ASSERT_TRUE(table_.insert(variable("y")));
    table_.popLevel();
    table_.popLevel();
    EXPECT_EQ(table_.find("x0"), nullptr) << count;
    EXPECT_EQ(table_.find("y"), nullptr) << count;
    table_.pushLevel();
    table_.pushLevel();
    EXPECT_EQ(table_.findInTopLevel("y"), nullptr) << count;
    EXPECT_EQ(table_.levelAt(2)->symbolCount(), 0u) << count;
    EXPECT_EQ(table_.levelAt(3)->symbolCount(), 0u) << count;
    // Had an old x0 stayed behind, this insert would be refused as a duplicate.
    EXPECT_TRUE(table_.insert(variable("x0"))) << count;
    table_.popLevel();
    table_.popLevel();
  }
  EXPECT_NE(table_.find("g"), nullptr);
}

// Uses three levels: built-ins at 0, user globals at 1 and a function body at 2. The first flag
// tells whether the search ended at level 0, the second whether it ended in the innermost scope.
TEST_F(SymbolTableTest, FindReportsWhereTheHitIs) {
  ASSERT_TRUE(table_.insert(variable("gl_Thing")));
  ASSERT_TRUE(table_.insert(variable("hidden")));
  table_.pushLevel();  // user globals
  Variable* user = variable("hidden");
  ASSERT_TRUE(table_.insert(user));
  table_.pushLevel();  // a function body

  // A name that is nowhere counts as built-in, since the search runs down to level 0 before giving
  // up.
  const struct {
    const char* name;
    bool found, builtIn, sameScope;
  } cases[] = {
      {"gl_Thing", true, true, false},
      {"hidden", true, false, false},
      {"missing", false, true, false},
  };
  for (const auto& c : cases) {
    // Both flags start as the opposite of what is expected, so a find that failed to write them
    // would be caught.
    bool builtIn = !c.builtIn, sameScope = !c.sameScope;
    Symbol* symbol = table_.find(c.name, &builtIn, &sameScope);
    EXPECT_EQ(symbol != nullptr, c.found) << c.name;
    EXPECT_EQ(builtIn, c.builtIn) << c.name;
    EXPECT_EQ(sameScope, c.sameScope) << c.name;
  }
  EXPECT_EQ(table_.find("hidden"), user);

  Variable* local = variable("local");
  ASSERT_TRUE(table_.insert(local));
  bool builtIn = true, sameScope = false;
  EXPECT_EQ(table_.find("local", &builtIn, &sameScope), local);
  EXPECT_FALSE(builtIn);
  EXPECT_TRUE(sameScope);
}

// With one level, level 0 is both the built-in and the innermost scope, so a miss reports true for
// both. With three levels the same miss reports false for the second flag.
TEST_F(SymbolTableTest, NotFoundInASingleLevelTableIsSameScope) {
  bool builtIn = false, sameScope = false;
  EXPECT_EQ(table_.find("nothing", &builtIn, &sameScope), nullptr);
  EXPECT_TRUE(builtIn);
  EXPECT_TRUE(sameScope);
}

TEST_F(SymbolTableTest, DefaultPrecisions) {
  table_.declareDefaultPrecision(EBasicInt, EPrecMedium);
  table_.declareDefaultPrecision(EBasicFloat, EPrecHigh);
  // Bool and sampler declarations leave no default behind; only the int and float ones can be read
  // back.
  table_.declareDefaultPrecision(EBasicBool, EPrecHigh);
  table_.declareDefaultPrecision(EBasicSampler2D, EPrecLow);
  EXPECT_EQ(table_.defaultPrecisionFor(EBasicBool), EPrecNone);
  EXPECT_EQ(table_.defaultPrecisionFor(EBasicSampler2D), EPrecNone);

  table_.pushLevel();
  table_.declareDefaultPrecision(EBasicFloat, EPrecLow);
  table_.declareDefaultPrecision(EBasicFloat, EPrecMedium);  // replaces in the same scope
  table_.pushLevel();
  // Level 2 declares nothing, so each type is looked up outward on its own: float stops at level
  // 1, int goes on to level 0.
  EXPECT_EQ(table_.defaultPrecisionFor(EBasicFloat), EPrecMedium);
  EXPECT_EQ(table_.defaultPrecisionFor(EBasicInt), EPrecMedium);
  table_.popLevel();
  table_.popLevel();
  EXPECT_EQ(table_.defaultPrecisionFor(EBasicFloat), EPrecHigh);

  // The fixture empties only table_, so this local table pops its own level.
  SymbolTable empty;
  empty.pushLevel();
  EXPECT_EQ(empty.defaultPrecisionFor(EBasicFloat), EPrecNone);
  empty.popLevel();
}

// A second table started from this table's built-in level reads it as its
// own level 0, continues its ids, and never pops it.
TEST_F(SymbolTableTest, ATableStartedFromSharedBuiltInsReadsThemAndLeavesThem) {
  Variable* builtIn = variable("gl_Thing");
  ASSERT_TRUE(table_.insert(builtIn));
  table_.declareDefaultPrecision(EBasicFloat, EPrecHigh);
  // Taken after the insert and the precision, so it carries the id counter at 1 as well as the
  // level. The level is passed by pointer, not copied.
  const SymbolTable::BuiltInScope scope = table_.builtInScope();
  ASSERT_EQ(scope.level, table_.levelAt(0));

  SymbolTable user;
  user.startFromBuiltIns(scope);
  user.startFromBuiltIns(SymbolTable::BuiltInScope());  // ignored: the table has a level
  ASSERT_EQ(user.levelCount(), 1u);
  EXPECT_EQ(user.defaultPrecisionFor(EBasicFloat), EPrecHigh);
  user.pushLevel();
  Variable* global = variable("x");
  ASSERT_TRUE(user.insert(global));
  // Ids go on from the shared scope: gl_Thing has 1, so x gets 2 and the two cannot clash.
  EXPECT_EQ(global->getUniqueId(), builtIn->getUniqueId() + 1);
  bool isBuiltIn = false;
  EXPECT_EQ(user.find("gl_Thing", &isBuiltIn), builtIn);
  EXPECT_TRUE(isBuiltIn);

  user.popLevel();
  // The first pop removed the user's globals. This one meets the borrowed level and leaves it, so
  // the count stays at 1.
  user.popLevel();
  EXPECT_EQ(user.levelCount(), 1u);
  EXPECT_EQ(table_.find("gl_Thing"), builtIn);
  // The second table counts on its own, so its id 2 does not move this counter.
  EXPECT_EQ(table_.getUniqueIdCounter(), 1);
}

// A key is the name, an opening parenthesis, then the text of each parameter type ending in a
// semicolon. Precision and qualifier are not part of it, so highp and lowp vec3 both give vf3.
TEST_F(SymbolTableTest, FunctionsAreKeyedByDecoratedName) {
  Function* dot3 = function("dot", {vecType(3, EPrecHigh), vecType(3, EPrecLow)});
  EXPECT_EQ(dot3->decoratedName(), "dot(vf3;vf3;");
  EXPECT_EQ(dot3->getName(), "dot");
  ASSERT_TRUE(table_.insert(dot3));
  ASSERT_TRUE(table_.insert(function("dot", {vecType(2), vecType(2)})));
  // Variables and functions share one name space in a scope.
  EXPECT_FALSE(table_.insert(variable("dot")));
  EXPECT_TRUE(table_.insert(variable("do")));
  // Differs from the first overload only in precision and qualifier, so its key is the same and it
  // is refused.
  EXPECT_FALSE(table_.insert(function("dot", {vecType(3, EPrecMedium, EQualIn), vecType(3)})));
  EXPECT_EQ(table_.find("dot(vf3;vf3;"), dot3);
  // The bare name bars a variable called dot but does not find the functions; they are reached by
  // their full key.
  EXPECT_EQ(table_.find("dot"), nullptr);
  EXPECT_EQ(table_.find("dot(vf4;vf4;"), nullptr);
}

TEST_F(SymbolTableTest, FunctionKeyStopsGrowingAtItsLimit) {
  // A structure of 1000 vec4 fields decorates to about 4000 characters.
  TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  // Each field adds the four characters -vf4. With 100 such parameters the uncut key would run to
  // roughly 400,000 characters.
  for (int i = 0; i < 1000; ++i) fields->push_back({new Type(vecType(4)), 0});
  Type big(fields, "Big");
  Function* call = new Function("f", Type(EBasicVoid));
  for (int i = 0; i < 100; ++i) call->addParameter({nullptr, new Type(big)});
  EXPECT_EQ(call->decoratedName().size(), kMaxFunctionKeyLength);
  EXPECT_EQ(call->decoratedName().substr(0, 18), "f(struct-Big-vf4-v");
  // Only the key is cut; the parameter list stays complete.
  EXPECT_EQ(call->getParameterCount(), 100u);

  // A call's arguments build the same key, once, when asked.
  Function* arguments = new Function("f", Type(EBasicVoid));
  for (int i = 0; i < 100; ++i) arguments->addArgument(big);
  // The old text must be replaced, not added to.
  PoolString key("left over from an earlier call");
  arguments->writeCallKey(key);
  EXPECT_EQ(key, call->decoratedName());
  Function* vectorCall = new Function("g", Type(EBasicVoid));
  vectorCall->addArgument(vecType(2));
  // Goes from a key at the limit to a very short one in the same string, so any remainder of the
  // long one would show.
  vectorCall->writeCallKey(key);
  EXPECT_EQ(key, "g(vf2;");
  delete call;
  delete arguments;
  delete vectorCall;
}

// Builds one function through addParameter and one through addArgument from the same types. If
// their keys differed in any case, a call could not find the function it names.
TEST_F(SymbolTableTest, CallKeyIsTheDeclaredKeyForEveryKindOfArgument) {
  TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  fields->push_back({new Type(vecType(2)), 0});
  const Type structure(fields, "S");
  Type array(EBasicInt);
  array.setArray(true, 12);
  const Type matrix(EBasicFloat, EPrecNone, EQualTemporary, 4, true);
  // Covers no arguments, scalars, a vector, a matrix, an array, samplers and a structure. Twelve
  // matrices at mf4; each make a key of 50 characters with the f( in front.
  const std::vector<std::vector<Type>> argumentLists = {
      {},
      {Type(EBasicBool), vecType(3), matrix, array, Type(EBasicSampler2D), Type(EBasicSamplerCube)},
      {vecType(4), structure},         // a structure after a vector
      std::vector<Type>(12, matrix),  // more arguments than a short key has room for
  };
  for (const std::vector<Type>& arguments : argumentLists) {
    Function* declared = new Function("f", Type(EBasicVoid));
    Function* call = new Function("f", Type(EBasicVoid));
    for (const Type& type : arguments) {
      declared->addParameter({nullptr, new Type(type)});
      call->addArgument(type);
    }
    PoolString key("left over from an earlier call");
    call->writeCallKey(key);
    EXPECT_EQ(key, declared->decoratedName());
    delete declared;
    delete call;
  }
}

// The neighbours are chosen to catch a loose match: mi is shorter than min, minimum and min_ begin
// with it. Only keys whose part before the parenthesis is exactly min may be bound.
TEST_F(SymbolTableTest, BindingReachesEveryOverloadAndNothingElse) {
  SymbolLevel* level = table_.levelAt(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(table_.levelAt(1), nullptr);
  Function* scalar = function("min", {Type(EBasicFloat), Type(EBasicFloat)});
  Function* vector = function("min", {vecType(3), vecType(3)});
  Function* longer = function("minimum", {Type(EBasicFloat)});
  Function* before = function("mi", {Type(EBasicFloat)});
  for (Symbol* symbol : std::initializer_list<Symbol*>{scalar, vector, longer, before, variable("min_")})
    ASSERT_TRUE(table_.insert(symbol));

  // Binding comes after the inserts because it works on the functions already in the level.
  level->bindOperator("min", EOpMin);
  level->bindExtension("min", "GL_some_extension");
  EXPECT_EQ(scalar->getBuiltInOp(), EOpMin);
  EXPECT_EQ(vector->getBuiltInOp(), EOpMin);
  EXPECT_EQ(scalar->getExtensionName(), "GL_some_extension");
  EXPECT_EQ(vector->getExtensionName(), "GL_some_extension");
  EXPECT_EQ(longer->getBuiltInOp(), EOpNull);
  EXPECT_EQ(before->getBuiltInOp(), EOpNull);
  EXPECT_TRUE(longer->getExtensionName().empty());
}

TEST_F(SymbolTableTest, DumpTexts) {
  // The type is printed without its vector size, so a vec4 reads as plain float, and a type with
  // no precision reads as mediump.
  const struct {
    Symbol* symbol;
    const char* expected;
  } cases[] = {
      {variable("u", vecType(4, EPrecHigh, EQualUniform)), "u: uniform highp float\n"},
      {variable("a", [] {
         // The array part is set by a separate call, so a lambda builds the finished type in
         // place.
         Type type(EBasicInt, EPrecNone, EQualGlobal);
         type.setArray(true, 3);
         return type;
       }()),
       "a: Global mediump int[0]\n"},
      {variable("pc", Type(EBasicFloat, EPrecLow, EQualPointCoord, 2)), "pc: unknown qualifier lowp float\n"},
      {function("f", {vecType(2), Type(EBasicSampler2D)}), "f: float f(vf2;s21;\n"},
  };
  for (const auto& c : cases) {
    InfoText text;
    c.symbol->dump(text);
    EXPECT_EQ(text.str(), c.expected);
  }
}

TEST_F(SymbolTableTest, ConstantValuesAreAllocatedOnceWithTheObjectSize) {
  Variable* matrix = variable("m", Type(EBasicFloat, EPrecNone, EQualConst, 3, true));
  EXPECT_FALSE(matrix->hasConstantValues());
  // The first call allocates the storage, here 3 x 3 = 9 cells, and later calls return the same
  // cells. Asking hasConstantValues does not allocate.
  ConstantUnion* cells = matrix->constantValues();
  for (int i = 0; i < 9; ++i) cells[i].setFloat(static_cast<float>(i));
  EXPECT_EQ(matrix->constantValues(), cells);
  EXPECT_TRUE(matrix->hasConstantValues());
  delete matrix;
}

TEST_F(SymbolTableTest, CloneOfVariableAndFunction) {
  TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  fields->push_back({new Type(EBasicFloat), 0});
  Variable* original = variable("s", Type(fields, "S"));
  ASSERT_TRUE(table_.insert(original));
  // Set only so that the check below can show that a clone starts without it.
  original->setArrayInfoHead(new Type());
  ConstantUnion* cells = original->constantValues();
  cells[0].setFloat(2.5f);

  StructureRemap remap;
  Variable* copy = original->clone(remap);
  EXPECT_EQ(copy->getName(), "s");
  // A clone keeps the original's id and is not a new symbol to the table.
  EXPECT_EQ(copy->getUniqueId(), original->getUniqueId());
  // The remap is empty, so the field list is copied instead of shared.
  EXPECT_NE(copy->getType().getStructure(), fields);
  EXPECT_EQ(copy->getType().decoratedName(), "struct-S-f11;");
  EXPECT_EQ(copy->getArrayInfoHead(), nullptr);
  ASSERT_TRUE(copy->hasConstantValues());
  // The clone has its own cells holding equal values, so writing to one symbol cannot change the
  // other.
  EXPECT_NE(copy->existingConstantValues(), cells);
  EXPECT_EQ(copy->existingConstantValues()[0].getFloat(), 2.5f);

  Function* fn = function("g", {vecType(2)}, EOpLength);
  fn->setExtensionName("GL_ext");
  fn->setHasBody();
  ASSERT_TRUE(table_.insert(fn));
  Function* fnCopy = fn->clone(remap);
  EXPECT_EQ(fnCopy->decoratedName(), "g(vf2;");
  EXPECT_EQ(fnCopy->getUniqueId(), fn->getUniqueId());
  EXPECT_EQ(fnCopy->getBuiltInOp(), EOpLength);
  EXPECT_TRUE(fnCopy->hasBody());
  // The extension name is not carried over, unlike the operator and the body mark.
  EXPECT_TRUE(fnCopy->getExtensionName().empty());
  ASSERT_EQ(fnCopy->getParameterCount(), 1u);
  EXPECT_NE(fnCopy->getParameter(0).type, fn->getParameter(0).type);
  EXPECT_TRUE(*fnCopy->getParameter(0).type == *fn->getParameter(0).type);
  // The clones were never inserted, so they are deleted here; the originals stay with the table.
  delete copy;
  delete fnCopy;
}

}  // namespace
}  // namespace esslc
