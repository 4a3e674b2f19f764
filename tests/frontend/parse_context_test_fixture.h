// A parse context over a fresh pool, symbol table and info sink, with the
// helpers the parse-context tests use to build what the grammar would hand
// over: types, type specifiers, variables and leaf nodes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

#include "frontend/parse_context.h"
#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

class ParseContextTest : public ::testing::Test {
 protected:
  static constexpr SourceLocation kLine = 1;  // string 0, line 1

  void SetUp() override {
    ASSERT_TRUE(initializeProcess());
    pool_ = std::make_unique<PoolAllocator>(8192, 16);
    pool_->push();
    setCurrentPool(pool_.get());
    table_ = std::make_unique<SymbolTable>();
    table_->pushLevel();  // the built-ins
    table_->pushLevel();  // the user's globals
    extensions_ = std::make_unique<ExtensionBehavior>();
    builder_ = std::make_unique<TreeBuilder>(sink_);
    makeContext(GL_FRAGMENT_SHADER, SPEC_GLES2);
  }

  void TearDown() override {
    if (currentParseContext() == context_.get()) setCurrentParseContext(nullptr);
    context_.reset();
    builder_.reset();
    extensions_.reset();
    table_.reset();
    setCurrentPool(nullptr);
    pool_.reset();
  }

  // Empty built-in and global levels, as at the start of a compile.
  void resetSymbols() {
    while (table_->levelCount() > 0) table_->popLevel();
    table_->pushLevel();
    table_->pushLevel();
  }

  // A new context over the same table and map, with an empty log.
  void makeContext(int shaderKind, ShaderSpec spec) {
    context_.reset();
    sink_.info.clear();
    context_ = std::make_unique<ParseContext>(*table_, *extensions_, *builder_, shaderKind, spec, 0, nullptr, sink_);
    setCurrentParseContext(context_.get());
  }

  ParseContext& context() { return *context_; }
  TreeBuilder& builder() { return *builder_; }
  SymbolTable& table() { return *table_; }
  ExtensionBehavior& extensions() { return *extensions_; }
  const std::string& log() const { return sink_.info.str(); }
  void clearLog() { sink_.info.clear(); }

  // A name as the lexer hands it over: a pool text that lasts the test,
  // since symbols keep it.
  static const PoolString& text(const char* value) { return *newPoolString(value); }

  static TypeSpec spec(BasicType basicType, Qualifier qualifier = EQualTemporary, Precision precision = EPrecMedium,
                       int size = 1) {
    TypeSpec result;
    result.setBasic(basicType, qualifier, kLine);
    result.precision = precision;
    result.size = size;
    return result;
  }

  // A variable entered into the current (top) scope.
  Variable* declare(const char* name, const Type& type) {
    Variable* variable = new Variable(name, type);
    EXPECT_TRUE(table_->insert(variable)) << name;
    return variable;
  }

  SymbolNode* symbol(const Variable* variable) {
    SymbolNode* node = new SymbolNode(variable->getUniqueId(), variable->getName(), variable->getType());
    node->setLine(kLine);
    return node;
  }

  static ConstantUnion* cells(int count) {
    return static_cast<ConstantUnion*>(newFromCurrentPool(sizeof(ConstantUnion) * static_cast<std::size_t>(count)));
  }

  ConstantNode* intConstant(int32_t value) {
    ConstantUnion* values = cells(1);
    values[0].setInt(value);
    return constant(values, Type(EBasicInt, EPrecNone, EQualConst));
  }

  ConstantNode* floatConstant(float value) {
    ConstantUnion* values = cells(1);
    values[0].setFloat(value);
    return constant(values, Type(EBasicFloat, EPrecNone, EQualConst));
  }

  ConstantNode* constant(ConstantUnion* values, const Type& type) {
    ConstantNode* node = new ConstantNode(values, type);
    node->setLine(kLine);
    return node;
  }

  // The swizzle base.letters on a vector node, as the grammar builds it.
  BinaryNode* swizzle(TypedNode* base, std::initializer_list<int32_t> offsets) {
    AggregateNode* list = new AggregateNode(EOpSequence);
    for (int32_t offset : offsets) list->getChildren().push_back(intConstant(offset));
    BinaryNode* node = new BinaryNode(EOpVectorSwizzle);
    node->setLeft(base);
    node->setRight(list);
    node->setType(Type(base->getType().getBasicType(), base->getType().getPrecision(), EQualTemporary,
                       static_cast<int>(offsets.size())));
    node->setLine(kLine);
    return node;
  }

 private:
  InfoSink sink_;
  std::unique_ptr<PoolAllocator> pool_;
  std::unique_ptr<SymbolTable> table_;
  std::unique_ptr<ExtensionBehavior> extensions_;
  std::unique_ptr<TreeBuilder> builder_;
  std::unique_ptr<ParseContext> context_;
};

}  // namespace esslc
