// Shared set-up for the tree tests: a current pool for the nodes, a builder
// with its info sink, and short ways to write types, constants and symbols.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "runtime/info_sink.h"
#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/type.h"

namespace esslc {

// Takes the arguments in the order in which tests vary them, with precision last, and rearranges
// them for the Type constructor.
inline Type makeType(BasicType basic, int size = 1, bool matrix = false, Qualifier qualifier = EQualTemporary,
                     Precision precision = EPrecNone) {
  return Type(basic, precision, qualifier, size, matrix, false);
}
inline Type floatType(int size = 1, Qualifier qualifier = EQualTemporary) { return makeType(EBasicFloat, size, false, qualifier); }
inline Type matType(int size, Qualifier qualifier = EQualTemporary) { return makeType(EBasicFloat, size, true, qualifier); }

// "f:2 f:4.5 i:-3 b:true": tag and value of every cell.
inline std::string cellsText(const ConstantUnion* cells, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    char buffer[64];
    // The tag of the cell selects the getter, so a cell of the wrong kind shows up in the text.
    // Nine digits identify any float: 0.1f gives "f:0.100000001". An unexpected tag is printed as
    // its number.
    switch (cells[i].getType()) {
      case EBasicFloat: std::snprintf(buffer, sizeof buffer, "f:%.9g", cells[i].getFloat()); break;
      case EBasicInt: std::snprintf(buffer, sizeof buffer, "i:%d", cells[i].getInt()); break;
      case EBasicBool: std::snprintf(buffer, sizeof buffer, "b:%s", cells[i].getBool() ? "true" : "false"); break;
      default: std::snprintf(buffer, sizeof buffer, "?:%d", static_cast<int>(cells[i].getType())); break;
    }
    text += buffer;
  }
  return text;
}

// Null and non-constant nodes yield a marker text, so a comparison fails readably instead of
// crashing. The count comes from the node's type, so the node must have at least that many cells.
inline std::string cellsText(const TreeNode* node) {
  const ConstantNode* constant = node ? const_cast<TreeNode*>(node)->asConstant() : nullptr;
  if (!constant) return "<not a constant>";
  return cellsText(constant->getValues(), constant->getType().objectSize());
}

class TreeTest : public ::testing::Test {
 protected:
  TreeTest() : pool_(8192, 16), builder_(sink_) {}

  // The process and the thread are initialized before the current pool is read or replaced. The
  // earlier pool is remembered for TearDown.
  void SetUp() override {
    ASSERT_TRUE(initializeProcess());
    ASSERT_TRUE(setUpThread());
    previousPool_ = currentPool();
    setCurrentPool(&pool_);
    pool_.push();
  }
  // The pop gives up what the test allocated, so nodes must not be used afterwards. The earlier
  // pool is put back before pool_ is destroyed, or the thread would keep a dangling pointer.
  void TearDown() override {
    pool_.pop();
    setCurrentPool(previousPool_);
  }

  // The number of values is not checked against the type; the caller has to make them agree, for
  // example four values for a vec4.
  ConstantNode* floats(std::initializer_list<float> values, Type type) {
    ConstantUnion* cells = newConstantCells(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (float value : values) cells[i++].setFloat(value);
    return builder_.AddConstant(cells, type, 1);
  }
  ConstantNode* floats(std::initializer_list<float> values) {
    return floats(values, floatType(static_cast<int>(values.size()), EQualConst));
  }
  ConstantNode* ints(std::initializer_list<int32_t> values) {
    ConstantUnion* cells = newConstantCells(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int32_t value : values) cells[i++].setInt(value);
    return builder_.AddConstant(cells, makeType(EBasicInt, static_cast<int>(values.size()), false, EQualConst), 1);
  }
  ConstantNode* boolean(bool value) {
    ConstantUnion* cell = newConstantCells(1);
    cell->setBool(value);
    return builder_.AddConstant(cell, makeType(EBasicBool, 1, false, EQualConst), 1);
  }
  // The id is raised before use, so symbols get 1, 2, 3 and so on, and two with the same name stay
  // distinct.
  SymbolNode* symbol(const char* name, const Type& type) { return builder_.AddSymbol(++lastId_, name, type, 1); }

  std::string log() const { return sink_.info.str(); }

  PoolAllocator pool_;
  PoolAllocator* previousPool_ = nullptr;
  // Declared before builder_, which is constructed with it and must not outlive it.
  InfoSink sink_;
  TreeBuilder builder_;
  int32_t lastId_ = 0;
};

}  // namespace esslc
