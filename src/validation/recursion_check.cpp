/*
 * Gathers function definitions and calls while a tree is walked, then searches that graph for
 * cycles. The visitors append to two shared lists, and checkNoRecursion links calls to definitions
 * by decorated name before its search. It must therefore run after the walk has finished, since a
 * callee may be defined later than its caller.
 */
#include "validation/recursion_check.h"

#include <cstdint>

#include "tree/intermediate.h"
#include "tree/tree_visitor.h"

namespace esslc {

bool CallGraph::visitAggregate(VisitPhase, AggregateNode* node) {
  if (node->getOp() == EOpFunctionDefinition) {
    const PoolString& name = node->getName();
    // The size before the push is the new definition's index; emplace keeps the first index if a
    // name comes twice.
    indexByName_.emplace(std::string_view(name.data(), name.size()), static_cast<int32_t>(definitions_.size()));
    definitions_.push_back(Definition{calls_.size(), 0});
    return true;
  }
  // A call met before the first definition has no owner to count it and is left out.
  if (node->getOp() == EOpFunctionCall && node->isUserDefined() && !definitions_.empty()) {
    const PoolString& name = node->getName();
    calls_.push_back(Call{std::string_view(name.data(), name.size()), node->getLine()});
    ++definitions_.back().callCount;
  }
  return true;
}

bool CallGraph::visitLoop(VisitPhase, LoopNode* node) {
  if (TreeNode* init = node->getInit()) init->traverse(this);
  return true;
}

void CallGraph::resolve() {
  for (Call& call : calls_) {
    auto found = indexByName_.find(call.callee);
    call.definition = found != indexByName_.end() ? found->second : -1;
  }
}

namespace {

// The name as written: the decorated name up to its parenthesis.
std::string_view plainName(std::string_view decorated) { return decorated.substr(0, decorated.find('(')); }

void reportRecursion(InfoText& info, const CallGraph::Call& call) {
  info.appendPrefix(EMsgError);
  info.appendLocation(call.line);
  info << "'" << plainName(call.callee) << "' : recursion is not allowed: the function calls itself, "
       << "directly or through other functions\n";
}

enum class Mark : uint8_t { Unvisited, Open, Done };

struct Frame {
  int32_t definition;
  std::size_t nextCall;
};

}  // namespace

bool checkNoRecursion(CallGraph& graph, InfoText& info) {
  graph.resolve();
  const PoolVector<CallGraph::Definition>& definitions = graph.definitions();
  const PoolVector<CallGraph::Call>& calls = graph.calls();

  bool clean = true;
  PoolVector<Mark> marks(definitions.size(), Mark::Unvisited);
  PoolVector<Frame> stack;
  for (std::size_t start = 0; start < definitions.size(); ++start) {
    if (marks[start] != Mark::Unvisited) continue;
    marks[start] = Mark::Open;
    stack.push_back(Frame{static_cast<int32_t>(start), 0});
    while (!stack.empty()) {
      // The push below may reallocate the stack, so this reference must not be used after it.
      Frame& frame = stack.back();
      const CallGraph::Definition& definition = definitions[frame.definition];
      if (frame.nextCall == definition.callCount) {
        marks[frame.definition] = Mark::Done;
        stack.pop_back();
        continue;
      }
      const CallGraph::Call& call = calls[definition.firstCall + frame.nextCall++];
      const int32_t callee = call.definition;
      // A call without a definition leads nowhere, and a Done callee has had its calls followed
      // already.
      if (callee < 0 || marks[callee] == Mark::Done) continue;
      // If f calls g and g calls f, both are Open when g's call is read, so that call is reported
      // and the search goes on with g's next one.
      if (marks[callee] == Mark::Open) {
        reportRecursion(info, call);
        clean = false;
        continue;
      }
      marks[callee] = Mark::Open;
      stack.push_back(Frame{callee, 0});
    }
  }
  return clean;
}

}  // namespace esslc
