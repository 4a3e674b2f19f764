// Whole-source parses for the lexer and grammar tests: a fresh pool, symbol
// table (built-in level and global level) and parse context per parse, with
// the info log and the tree dump as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "esslc.h"
#include "frontend/extension_behavior.h"
#include "frontend/parse_context.h"
#include "frontend/parse_strings.h"
#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

struct ParseOutcome {
  int result = -1;
  std::string log;
  std::string tree;
};

// One source with the exact info log it must give.
struct GrammarCase {
  const char* name;
  const char* source;
  const char* log;
  int kind = GL_FRAGMENT_SHADER;
};

class GrammarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initializeProcess());
    pool_ = std::make_unique<PoolAllocator>(8192, 16);
    pool_->push();
    setCurrentPool(pool_.get());
  }

  void TearDown() override {
    setCurrentParseContext(nullptr);
    context_.reset();
    builder_.reset();
    extensions_.reset();
    table_.reset();
    setCurrentPool(nullptr);
    pool_.reset();
  }

  // Parses the strings as a shader of the given kind; the symbol table holds
  // an empty built-in level under the user's global level.
  ParseOutcome parse(const std::vector<std::string>& sources, int kind = GL_FRAGMENT_SHADER,
                     ShaderSpec spec = SPEC_GLES2) {
    setCurrentParseContext(nullptr);
    context_.reset();
    table_ = std::make_unique<SymbolTable>();
    table_->pushLevel();
    table_->pushLevel();
    extensions_ = std::make_unique<ExtensionBehavior>();
    sink_ = InfoSink{};
    builder_ = std::make_unique<TreeBuilder>(sink_);
    context_ = std::make_unique<ParseContext>(*table_, *extensions_, *builder_, kind, spec, 0, nullptr, sink_);
    setCurrentParseContext(context_.get());
    std::vector<const char*> texts;
    for (const std::string& source : sources) texts.push_back(source.c_str());
    ParseOutcome outcome;
    outcome.result = parseStrings(static_cast<int>(texts.size()), texts.data(), nullptr, *context_);
    outcome.log = sink_.info.str();
    if (outcome.result == 0 && context_->treeRoot) {
      sink_.info.clear();
      builder_->postProcess(context_->treeRoot);
      builder_->dumpTree(context_->treeRoot);
      outcome.tree = sink_.info.str();
    }
    // Function definitions keep heap copies of the pragma table, which only
    // the tree's destructors release.
    if (context_->treeRoot) builder_->removeTree(context_->treeRoot);
    context_->treeRoot = nullptr;
    return outcome;
  }

  ParseOutcome parse(const std::string& source, int kind = GL_FRAGMENT_SHADER, ShaderSpec spec = SPEC_GLES2) {
    return parse(std::vector<std::string>{source}, kind, spec);
  }

  ParseContext& context() { return *context_; }

  // Parses each case after default precisions for float and int and expects
  // its exact log; an empty log means the parse succeeds.
  void expectLogs(const GrammarCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const GrammarCase& c = cases[i];
      std::string source = std::string("precision mediump float; precision mediump int;\n") + c.source;
      ParseOutcome outcome = parse(source, c.kind);
      EXPECT_EQ(outcome.log, c.log) << c.name << "\n" << source;
      EXPECT_EQ(outcome.result, c.log[0] == '\0' ? 0 : 1) << c.name;
    }
  }

 private:
  std::unique_ptr<PoolAllocator> pool_;
  std::unique_ptr<SymbolTable> table_;
  std::unique_ptr<ExtensionBehavior> extensions_;
  InfoSink sink_;
  std::unique_ptr<TreeBuilder> builder_;
  std::unique_ptr<ParseContext> context_;
};

}  // namespace esslc
