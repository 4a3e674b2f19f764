#include "validation/recursion_check.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tree/intermediate.h"
#include "tree/tree_visitor.h"

namespace esslc {

bool CallGraph::visitAggregate(VisitPhase, AggregateNode* node) {
  if (node->getOp() == EOpFunctionDefinition) {
    const PoolString& name = node->getName();
    indexByName_.emplace(std::string_view(name.data(), name.size()), static_cast<int32_t>(definitions_.size()));
    definitions_.emplace_back();
    return true;
  }
  if (node->getOp() == EOpFunctionCall && node->isUserDefined() && !definitions_.empty()) {
    const PoolString& name = node->getName();
    definitions_.back().calls.push_back(Call{std::string_view(name.data(), name.size()), node->getLine()});
  }
  return true;
}

bool CallGraph::visitLoop(VisitPhase, LoopNode* node) {
  if (TreeNode* init = node->getInit()) init->traverse(this);
  return true;
}

std::vector<CallGraph::Definition>& CallGraph::resolve() {
  for (Definition& definition : definitions_) {
    definition.callees.clear();
    for (const Call& call : definition.calls) {
      auto found = indexByName_.find(call.callee);
      definition.callees.push_back(found != indexByName_.end() ? found->second : -1);
    }
  }
  return definitions_;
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
  std::vector<CallGraph::Definition>& definitions = graph.resolve();

  bool clean = true;
  std::vector<Mark> marks(definitions.size(), Mark::Unvisited);
  std::vector<Frame> stack;
  for (std::size_t start = 0; start < definitions.size(); ++start) {
    if (marks[start] != Mark::Unvisited) continue;
    marks[start] = Mark::Open;
    stack.push_back(Frame{static_cast<int32_t>(start), 0});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      CallGraph::Definition& definition = definitions[frame.definition];
      if (frame.nextCall == definition.callees.size()) {
        marks[frame.definition] = Mark::Done;
        stack.pop_back();
        continue;
      }
      const std::size_t callIndex = frame.nextCall++;
      const int32_t callee = definition.callees[callIndex];
      if (callee < 0 || marks[callee] == Mark::Done) continue;
      if (marks[callee] == Mark::Open) {
        reportRecursion(info, definition.calls[callIndex]);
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
