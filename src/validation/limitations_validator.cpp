#include "validation/limitations_validator.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "esslc.h"
#include "tree/child_order.h"
#include "tree/intermediate.h"
#include "tree/subtree_prefetch.h"
#include "types/symbol_table.h"
#include "validation/const_index_checker.h"

namespace esslc {

namespace {

bool isRelationalOperator(Operator op) {
  switch (op) {
    case EOpCompareEqual:
    case EOpCompareNotEqual:
    case EOpCompareLessThan:
    case EOpCompareGreaterThan:
    case EOpCompareLessThanOrEqual:
    case EOpCompareGreaterThanOrEqual:
      return true;
    default:
      return false;
  }
}

// Null-tolerant queries: a malformed tree with a missing operand is judged as
// if the operand were of the wrong kind, never dereferenced.
SymbolNode* symbolOf(TreeNode* node) { return node != nullptr ? node->asSymbol() : nullptr; }
bool isConstant(TreeNode* node) { return node != nullptr && node->asConstant() != nullptr; }

bool isIntScalar(const Type& type) {
  return type.getBasicType() == EBasicInt && type.getNominalSize() == 1 && !type.isMatrix();
}

}  // namespace

LimitationsValidator::LimitationsValidator(int shaderKind, InfoText& info, const SymbolTable* symbols)
    : shaderKind_(shaderKind), info_(info), symbols_(symbols) {}

bool LimitationsValidator::isLoopIndex(const SymbolNode* symbol) const {
  return std::find(loopStack_.begin(), loopStack_.end(), symbol->getId()) != loopStack_.end();
}

// The pass writes at most this many errors. Macros can replay a forbidden
// loop or index hundreds of thousands of times, and the log would grow with
// them; real shaders come nowhere near this.
constexpr int kMaxLimitationErrors = 1000;

// Unlike the parse context's diagnostics, these lines carry no further text
// and so no blank after the reason.
void LimitationsValidator::reportLimitation(SourceLocation location, const char* reason, const std::string& token) {
  if (errorCount_ < INT_MAX) ++errorCount_;
  if (errorCount_ > kMaxLimitationErrors + 1) return;
  static const std::string tooMany =
      "too many loop and indexing errors (limit is " + std::to_string(kMaxLimitationErrors) + ")";
  info_.appendPrefix(EMsgError);
  info_.appendLocation(location);
  if (errorCount_ > kMaxLimitationErrors) {
    info_ << "'' : " << tooMany << "\n";
  } else {
    info_ << "'" << token << "' : " << reason << "\n";
  }
}

bool LimitationsValidator::isLoopHeaderPart(const TreeNode* node) const {
  if (openLoops_.empty()) return false;
  const LoopNode* loop = openLoops_.back().loop;
  return node == loop->getCondition() || node == loop->getExpression();
}

bool LimitationsValidator::visitBinary(VisitPhase phase, BinaryNode* node) {
  if (phase != VisitPre) return true;
  if (isLoopHeaderPart(node)) return false;
  checkIndexModification(node, node->getLeft());
  if (node->getOp() == EOpDirectIndex || node->getOp() == EOpIndirectIndex) checkIndexing(node);
  return true;
}

bool LimitationsValidator::visitUnary(VisitPhase phase, UnaryNode* node) {
  if (phase != VisitPre) return true;
  if (isLoopHeaderPart(node)) return false;
  checkIndexModification(node, node->getOperand());
  return true;
}

bool LimitationsValidator::visitAggregate(VisitPhase phase, AggregateNode* node) {
  if (phase != VisitPre) return true;
  if (isLoopHeaderPart(node)) return false;
  if (node->getOp() == EOpFunctionCall) checkFunctionCall(node);
  return true;
}

bool LimitationsValidator::visitSelection(VisitPhase phase, SelectionNode* node) {
  return phase != VisitPre || !isLoopHeaderPart(node);
}

bool LimitationsValidator::visitBranch(VisitPhase phase, BranchNode* node) {
  return phase != VisitPre || !isLoopHeaderPart(node);
}

// A loop is entered only when its kind and header pass; the walk then visits
// the body with the index on the stack (condition and expression are skipped
// as they come), and the post-visit closes the loop again.
bool LimitationsValidator::visitLoop(VisitPhase phase, LoopNode* loop) {
  if (phase == VisitPost) {
    openLoops_.pop_back();
    loopStack_.pop_back();
    return true;
  }
  if (phase != VisitPre) return true;
  if (isLoopHeaderPart(loop)) return false;
  if (!validateLoopKind(loop)) return false;
  int32_t indexId = 0;
  if (!validateForLoopHeader(loop, &indexId)) return false;
  if (loop->getBody() == nullptr) return false;
  openLoops_.push_back(OpenLoop{loop, indexId});
  loopStack_.push_back(indexId);
  return true;
}

bool LimitationsValidator::validateLoopKind(LoopNode* loop) {
  switch (loop->getLoopType()) {
    case ELoopFor:
      return true;
    case ELoopWhile:
      reportLimitation(loop->getLine(), "This type of loop is not allowed", "while");
      return false;
    case ELoopDoWhile:
      reportLimitation(loop->getLine(), "This type of loop is not allowed", "do");
      return false;
  }
  return false;
}

bool LimitationsValidator::validateForLoopHeader(LoopNode* loop, int32_t* indexId) {
  return validateForLoopInit(loop, indexId) && validateForLoopCondition(loop, *indexId) &&
         validateForLoopExpression(loop, *indexId);
}

// The init must declare exactly one int or float variable and initialise it
// with a constant: for (int i = 0; ...).
bool LimitationsValidator::validateForLoopInit(LoopNode* loop, int32_t* indexId) {
  TreeNode* init = loop->getInit();
  if (init == nullptr) {
    reportLimitation(loop->getLine(), "Missing init declaration", "for");
    return false;
  }
  AggregateNode* declaration = init->asAggregate();
  if (declaration == nullptr || declaration->getOp() != EOpDeclaration) {
    reportLimitation(init->getLine(), "Invalid init declaration", "for");
    return false;
  }
  if (declaration->getChildren().size() != 1) {
    reportLimitation(declaration->getLine(), "Invalid init declaration", "for");
    return false;
  }
  TreeNode* declarator = declaration->getChildren()[0];
  BinaryNode* initialization = declarator != nullptr ? declarator->asBinary() : nullptr;
  if (initialization == nullptr || initialization->getOp() != EOpInitialize) {
    reportLimitation(declaration->getLine(), "Invalid init declaration", "for");
    return false;
  }
  SymbolNode* symbol = symbolOf(initialization->getLeft());
  if (symbol == nullptr) {
    reportLimitation(initialization->getLine(), "Invalid init declaration", "for");
    return false;
  }
  BasicType basicType = symbol->getBasicType();
  if (basicType != EBasicInt && basicType != EBasicFloat) {
    reportLimitation(symbol->getLine(), "Invalid type for loop index", basicTypeText(basicType));
    return false;
  }
  if (!isConstant(initialization->getRight())) {
    reportLimitation(initialization->getLine(), "Loop index cannot be initialized with non-constant expression",
                     symbol->getName().c_str());
    return false;
  }
  *indexId = symbol->getId();
  return true;
}

bool LimitationsValidator::isExpectedLoopIndex(SymbolNode* symbol, int32_t indexId) {
  if (symbol->getId() == indexId) return true;
  reportLimitation(symbol->getLine(), "Expected loop index", symbol->getName().c_str());
  return false;
}

// The condition must compare the index with a constant: i < 10.
bool LimitationsValidator::validateForLoopCondition(LoopNode* loop, int32_t indexId) {
  TreeNode* condition = loop->getCondition();
  if (condition == nullptr) {
    reportLimitation(loop->getLine(), "Missing condition", "for");
    return false;
  }
  BinaryNode* comparison = condition->asBinary();
  if (comparison == nullptr) {
    reportLimitation(loop->getLine(), "Invalid condition", "for");
    return false;
  }
  SymbolNode* symbol = symbolOf(comparison->getLeft());
  if (symbol == nullptr) {
    reportLimitation(comparison->getLine(), "Invalid condition", "for");
    return false;
  }
  if (!isExpectedLoopIndex(symbol, indexId)) return false;
  // A wrong operator is reported but does not end the check: the constant
  // operand is still required.
  if (!isRelationalOperator(comparison->getOp())) {
    reportLimitation(comparison->getLine(), "Invalid relational operator", operatorSpelling(comparison->getOp()));
  }
  if (!isConstant(comparison->getRight())) {
    reportLimitation(comparison->getLine(), "Loop index cannot be compared with non-constant expression",
                     symbol->getName().c_str());
    return false;
  }
  return true;
}

// The expression must step the index by a constant: i++, --i, i += 2.0.
bool LimitationsValidator::validateForLoopExpression(LoopNode* loop, int32_t indexId) {
  TreeNode* expression = loop->getExpression();
  if (expression == nullptr) {
    reportLimitation(loop->getLine(), "Missing expression", "for");
    return false;
  }
  Operator op = EOpNull;
  TreeNode* operand = nullptr;
  BinaryNode* binary = nullptr;
  if (UnaryNode* unary = expression->asUnary()) {
    op = unary->getOp();
    operand = unary->getOperand();
  } else if ((binary = expression->asBinary()) != nullptr) {
    op = binary->getOp();
    operand = binary->getLeft();
  } else {
    reportLimitation(expression->getLine(), "Invalid expression", "for");
    return false;
  }
  SymbolNode* symbol = symbolOf(operand);
  if (symbol == nullptr) {
    reportLimitation(expression->getLine(), "Invalid expression", "for");
    return false;
  }
  if (!isExpectedLoopIndex(symbol, indexId)) return false;
  if (isIncrementOrDecrement(op)) return true;
  if (binary != nullptr && (op == EOpAddInto || op == EOpSubtractInto)) {
    if (isConstant(binary->getRight())) return true;
    reportLimitation(expression->getLine(), "Loop index cannot be modified by non-constant expression",
                     symbol->getName().c_str());
    return false;
  }
  reportLimitation(expression->getLine(), "Invalid operator", operatorSpelling(op));
  return false;
}

void LimitationsValidator::checkIndexModification(OperatorNode* node, TreeNode* operand) {
  if (loopStack_.empty() || !node->modifiesOperand()) return;
  SymbolNode* symbol = symbolOf(operand);
  if (symbol == nullptr || !isLoopIndex(symbol)) return;
  reportLimitation(node->getLine(), "Loop index cannot be statically assigned to within the body of the loop",
                   symbol->getName().c_str());
}

// A loop index handed to an out or inout parameter could be changed by the
// callee, which the body itself may not do.
void LimitationsValidator::checkFunctionCall(AggregateNode* call) {
  if (loopStack_.empty() || symbols_ == nullptr) return;
  const auto& arguments = call->getChildren();
  PoolVector<size_t> indexArguments;
  for (size_t i = 0; i < arguments.size(); ++i) {
    SymbolNode* symbol = symbolOf(arguments[i]);
    if (symbol != nullptr && isLoopIndex(symbol)) indexArguments.push_back(i);
  }
  if (indexArguments.empty()) return;
  const Symbol* found = symbols_->find(std::string_view(call->getName().data(), call->getName().size()));
  const Function* function = found != nullptr ? found->asFunction() : nullptr;
  if (function == nullptr) return;
  for (size_t position : indexArguments) {
    if (position >= function->getParameterCount()) continue;
    Qualifier qualifier = function->getParameter(position).type->getQualifier();
    if (qualifier != EQualOut && qualifier != EQualInOut) continue;
    SymbolNode* argument = symbolOf(arguments[position]);
    reportLimitation(argument->getLine(), "Loop index cannot be used as argument to a function out or inout parameter",
                     argument->getName().c_str());
  }
}

void LimitationsValidator::checkIndexing(BinaryNode* node) {
  TypedNode* index = node->getRight() != nullptr ? node->getRight()->asTyped() : nullptr;
  if (index == nullptr) return;
  if (!isIntScalar(index->getType())) {
    reportLimitation(index->getLine(), "Index expression must have integral type",
                     index->getType().completeDescription());
  }
  // Vertex shaders may index uniform arrays with any expression.
  TypedNode* indexed = node->getLeft() != nullptr ? node->getLeft()->asTyped() : nullptr;
  bool indexedIsUniform = indexed != nullptr && indexed->getQualifier() == EQualUniform;
  if (shaderKind_ == GL_VERTEX_SHADER && indexedIsUniform) return;
  ConstIndexChecker checker(loopStack_);
  index->traverse(&checker);
  if (!checker.isValid()) reportLimitation(index->getLine(), "Index expression must be constant", "[]");
}

namespace {

// The walk the pass needs, cheaper than the general traversal: pre-visits in
// tree order, a subtree skipped when its visit declines it, and a post-visit
// for the loops entered only (no other visit acts in one). A null entry on
// the stack closes the loop below it.
void walkSubtree(LimitationsValidator& validator, TreeNode* top, std::vector<TreeNode*>& stack,
                 SubtreePrefetcher& prefetcher) {
  stack.clear();
  stack.push_back(top);
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    if (!node) {
      LoopNode* loop = static_cast<LoopNode*>(stack.back());
      stack.pop_back();
      validator.visitLoop(VisitPost, loop);
      continue;
    }
    prefetcher.step();
    bool enter = true;
    switch (node->nodeClass()) {
      case NodeClass::Symbol:
      case NodeClass::Constant:
        break;
      case NodeClass::Binary:
        enter = validator.visitBinary(VisitPre, static_cast<BinaryNode*>(node));
        break;
      case NodeClass::Unary:
        enter = validator.visitUnary(VisitPre, static_cast<UnaryNode*>(node));
        break;
      case NodeClass::Aggregate:
        enter = validator.visitAggregate(VisitPre, static_cast<AggregateNode*>(node));
        break;
      case NodeClass::Selection:
        enter = validator.visitSelection(VisitPre, static_cast<SelectionNode*>(node));
        break;
      case NodeClass::Loop:
        enter = validator.visitLoop(VisitPre, static_cast<LoopNode*>(node));
        if (enter) {
          // Below the marker, for the post-visit once the loop is done.
          stack.push_back(node);
          stack.push_back(nullptr);
        }
        break;
      case NodeClass::Branch:
        enter = validator.visitBranch(VisitPre, static_cast<BranchNode*>(node));
        break;
    }
    if (enter) pushChildrenLastFirst(node, stack);
  }
}

// The statements at global level are walked one after the other, each
// fetching the memory of the next ahead.
void walkForLimitations(LimitationsValidator& validator, TreeNode* root) {
  std::vector<TreeNode*> stack;
  SubtreePrefetcher prefetcher;
  AggregateNode* unit = root->asAggregate();
  if (!unit || unit->getOp() != EOpSequence) {
    walkSubtree(validator, root, stack, prefetcher);
    return;
  }
  if (!validator.visitAggregate(VisitPre, unit)) return;
  const TreeNodeList& statements = unit->getChildren();
  prefetcher.begin(statements);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    prefetcher.startStatement(statements, i);
    if (statements[i]) walkSubtree(validator, statements[i], stack, prefetcher);
  }
}

}  // namespace

bool checkLimitations(TreeNode* root, int shaderKind, InfoText& info, const SymbolTable* symbols) {
  if (root == nullptr) return true;
  LimitationsValidator validator(shaderKind, info, symbols);
  walkForLimitations(validator, root);
  return validator.errorCount() == 0;
}

}  // namespace esslc
