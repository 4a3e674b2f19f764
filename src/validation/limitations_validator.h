// The WebGL loop and indexing limitations, checked on the tree of a successful
// parse. Only for loops are allowed, with one int or float index initialised
// with a constant, compared with a constant and stepped by a constant; the
// body may not assign to the index or pass it to an out or inout parameter;
// and every index expression must be built from constants, const variables and
// loop indices (uniform arrays in vertex shaders may be indexed freely).
//
// The pass owns only the checking and its messages; the compile driver decides
// when it runs (always under the WebGL rules) and stops the later passes when
// it fails. It looks called functions up in the compiler's symbol table, whose
// user scopes are still present when it runs.
//
// A loop whose kind or header is rejected is not looked into: its body is
// judged only once the header proves the index well-formed, so a bad header
// gives exactly one error rather than a cascade. The header itself is judged
// only by the loop rules, so an index inside it is not checked.
//
// The body is examined by the ordinary iterative walk (the validator skips the
// condition and expression subtrees when the walk reaches them), not by a
// nested traversal, so deeply nested loops cost no machine stack.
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
