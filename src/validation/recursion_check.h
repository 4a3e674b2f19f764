// Recursion is not part of the language: no function may call itself,
// directly or through other functions. The check builds the call graph of the
// user's function definitions from the tree of a successful parse and walks
// it once, depth first, with an explicit stack: every call that reaches a
// function still open on that stack closes a cycle and is reported at its
// line. Time and memory are linear in the number of definitions and calls,
// and a chain of thousands of calls costs no machine stack.
//
// The graph needs only the pre-visits of aggregates, for-loop initialisers
// included, so it can ride along another walk of the tree (the translation
// survey's) instead of walking it on its own.
#pragma once

#include <cstdint>
#include <string_view>
#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "runtime/short_name_hash.h"
#include "tree/tree_visitor.h"

namespace esslc {

class TreeNode;

// Each definition with the user-defined calls in its body, in source order.
// Definitions stand only at the top level, so the last one entered holds
// every call met after it. The names it keeps point into the tree.
class CallGraph : public TreeVisitor {
 public:
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  // The traversal never enters a for loop's initialiser, where a call may
  // close a cycle as well as anywhere else.
  bool visitLoop(VisitPhase phase, LoopNode* node) override;

  struct Call {
    std::string_view callee;  // decorated name
    SourceLocation line;
    int32_t definition = -1;  // after resolve: the index of the definition it reaches, -1 for a prototype only
  };
  // The calls of one definition: calls()[firstCall, firstCall + callCount).
  // A definition's calls all come before the next definition's, so one list
  // holds them all.
  struct Definition {
    std::size_t firstCall;
    std::size_t callCount;
  };
  // Resolves every call to the index of the definition it reaches.
  void resolve();
  const PoolVector<Definition>& definitions() const { return definitions_; }
  const PoolVector<Call>& calls() const { return calls_; }

 private:
  PoolVector<Definition> definitions_;
  PoolVector<Call> calls_;
  PoolHashMap<std::string_view, int32_t, ShortNameHash> indexByName_;
};

// true when no function of the graph is recursive; otherwise one error per
// closing call.
bool checkNoRecursion(CallGraph& graph, InfoText& info);

}  // namespace esslc
