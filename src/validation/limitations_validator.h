// The WebGL loop and indexing limitations on the tree of a successful parse:
// only for loops with one int or float index, initialised with, compared with
// and stepped by constants; no assignment to the index in the body and no
// passing it to out or inout parameters; every index expression built from
// constants, const variables and loop indices (vertex shaders may index
// uniform arrays freely). The driver decides when the pass runs and stops the
// later passes when it fails; called functions are looked up in the
// compiler's symbol table, whose user scopes are still present.
//
// A loop with a rejected kind or header is not looked into, so a bad header
// gives one error rather than a cascade; the header is judged only by the
// loop rules. The body is examined by the pass's own iterative walk (which
// skips the condition and expression, and post-visits only the loops it
// entered), not by a nested traversal, so deeply nested loops cost no machine
// stack.
#pragma once

#include <cstdint>
#include <string>
#include "runtime/pool_containers.h"

#include "runtime/info_sink.h"
#include "tree/tree_visitor.h"

namespace esslc {

class OperatorNode;
class SymbolTable;
class TreeNode;

class LimitationsValidator : public TreeVisitor {
 public:
  // symbols may be null (no function lookups then: calls are not checked).
  LimitationsValidator(int shaderKind, InfoText& info, const SymbolTable* symbols);

  int errorCount() const { return errorCount_; }

  bool visitBinary(VisitPhase phase, BinaryNode* node) override;
  bool visitUnary(VisitPhase phase, UnaryNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitSelection(VisitPhase phase, SelectionNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;
  bool visitBranch(VisitPhase phase, BranchNode* node) override;

 private:
  // An open for loop whose body the walk is in.
  struct OpenLoop {
    const LoopNode* loop;
    int32_t indexId;
  };

  bool isLoopIndex(const SymbolNode* symbol) const;
  // True for the condition and expression of the innermost open loop, which
  // the walk must not look into.
  bool isLoopHeaderPart(const TreeNode* node) const;
  void reportLimitation(SourceLocation location, const char* reason, const std::string& token);

  bool validateLoopKind(LoopNode* loop);
  bool validateForLoopHeader(LoopNode* loop, int32_t* indexId);
  bool validateForLoopInit(LoopNode* loop, int32_t* indexId);
  bool validateForLoopCondition(LoopNode* loop, int32_t indexId);
  bool validateForLoopExpression(LoopNode* loop, int32_t indexId);
  bool isExpectedLoopIndex(SymbolNode* symbol, int32_t indexId);

  void checkIndexModification(OperatorNode* node, TreeNode* operand);
  void checkFunctionCall(AggregateNode* call);
  void checkIndexing(BinaryNode* node);

  int shaderKind_;
  InfoText& info_;
  const SymbolTable* symbols_;
  int errorCount_ = 0;
  PoolVector<int32_t> loopStack_;  // ids of the enclosing loop indices, innermost last
  PoolVector<OpenLoop> openLoops_;
};

// Runs the limitations pass over root; true when it found nothing to report.
bool checkLimitations(TreeNode* root, int shaderKind, InfoText& info, const SymbolTable* symbols);

}  // namespace esslc
