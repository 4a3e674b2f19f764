#include "validation/recursion_check.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tree/intermediate.h"
#include "tree/tree_visitor.h"

namespace esslc {

namespace {

struct Call {
  std::string callee;  // decorated name
  SourceLocation line;
};

struct Definition {
  std::vector<Call> calls;
  std::vector<int32_t> callees;  // index of each call's definition, -1 for a prototype only
};

// Gathers each definition with the user-defined calls in its body, in source
// order. Definitions stand only at the top level, so the last one entered
// holds every call met after it.
class CallGraphBuilder : public TreeVisitor {
 public:
  CallGraphBuilder() {
    preVisit = true;
    inVisit = false;
    postVisit = false;
  }

  bool visitAggregate(VisitPhase, AggregateNode* node) override {
    if (node->getOp() == EOpFunctionDefinition) {
      indexByName_.emplace(node->getName().c_str(), static_cast<int32_t>(definitions_.size()));
      definitions_.emplace_back();
      return true;
    }
    if (node->getOp() == EOpFunctionCall && node->isUserDefined() && !definitions_.empty())
      definitions_.back().calls.push_back(Call{node->getName().c_str(), node->getLine()});
    return true;
  }

  // The traversal never enters a for loop's initialiser, where a call may
  // close a cycle as well as anywhere else.
  bool visitLoop(VisitPhase, LoopNode* node) override {
    if (TreeNode* init = node->getInit()) init->traverse(this);
    return true;
  }

  // Resolves every call to the index of the definition it reaches.
  std::vector<Definition>& resolve() {
    for (Definition& definition : definitions_) {
      for (const Call& call : definition.calls) {
        auto found = indexByName_.find(call.callee);
        definition.callees.push_back(found != indexByName_.end() ? found->second : -1);
      }
    }
    return definitions_;
  }

 private:
  std::vector<Definition> definitions_;
  std::unordered_map<std::string, int32_t> indexByName_;
};

// The name as written: the decorated name up to its parenthesis.
std::string plainName(const std::string& decorated) { return decorated.substr(0, decorated.find('(')); }

void reportRecursion(InfoText& info, const Call& call) {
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

bool checkNoRecursion(TreeNode* root, InfoText& info) {
  if (root == nullptr) return true;
  CallGraphBuilder builder;
  root->traverse(&builder);
  std::vector<Definition>& definitions = builder.resolve();

  bool clean = true;
  std::vector<Mark> marks(definitions.size(), Mark::Unvisited);
  std::vector<Frame> stack;
  for (std::size_t start = 0; start < definitions.size(); ++start) {
    if (marks[start] != Mark::Unvisited) continue;
    marks[start] = Mark::Open;
    stack.push_back(Frame{static_cast<int32_t>(start), 0});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      Definition& definition = definitions[frame.definition];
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
