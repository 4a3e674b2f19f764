// Actions for statements: blocks, if, the loops and the jumps.
#include <string>

#include "esslc.h"
#include "frontend/grammar_actions.h"
#include "frontend/lexer.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

TypedNode* typedOrNull(TreeNode* node) { return node ? node->asTyped() : nullptr; }

void checkCondition(ParseContext& context, SourceLocation line, TreeNode* condition) {
  TypedNode* typed = typedOrNull(condition);
  if (typed && context.checkBoolean(line, typed)) context.recover();
}

bool returnsVoid(const ParseContext& context) {
  return !context.currentReturnType || context.currentReturnType->getBasicType() == EBasicVoid;
}

}  // namespace

TreeNode* blockSequence(TreeNode* statements, SourceLocation closeLine) {
  if (AggregateNode* block = statements ? statements->asAggregate() : nullptr) {
    block->setOp(EOpSequence);
    block->setEndLine(closeLine);
  }
  return statements;
}

TreeNode* ifStatement(ParseContext& context, SourceLocation line, TreeNode* condition, TreeNode* trueBlock,
                      TreeNode* falseBlock) {
  checkCondition(context, line, condition);
  return context.treeBuilder.AddIfElse(typedOrNull(condition), trueBlock, falseBlock, line);
}

TreeNode* expressionCondition(ParseContext& context, TreeNode* expression) {
  if (expression) checkCondition(context, expression->getLine(), expression);
  return expression;
}

TreeNode* declarationCondition(ParseContext& context, TypeSpec type, SourceLocation idLine, const TokenValue& name,
                               TreeNode* initializer, TreeNode*& declaration) {
  declaration = nullptr;
  if (context.checkStructQualifier(idLine, type)) context.recover();
  if (context.checkBoolean(idLine, type)) context.recover();
  TreeNode* initialization = nullptr;
  if (context.initializeVariable(idLine, *name.text, type, typedOrNull(initializer), initialization, nullptr)) {
    context.recover();
    return nullptr;
  }
  // A loop tests the initialiser's value. The declaration is kept beside it:
  // a while loop's body may read the variable, and desktop GLSL only knows it
  // when the condition still declares it.
  if (initialization) {
    declaration = context.treeBuilder.WrapInAggregate(initialization, idLine);
    declaration->asAggregate()->setOp(EOpDeclaration);
  }
  return initializer;
}

TreeNode* whileCondition(const SemanticValue& condition) {
  return condition.secondNode ? condition.secondNode : condition.node;
}

// Scopes open at once, counting the built-in and the global ones. Real
// shaders nest a handful of blocks; this is far beyond them.
constexpr std::size_t kMaxScopeLevels = 256;

bool enterScope(ParseContext& context, SourceLocation line, const char* token) {
  if (context.symbolTable.levelCount() >= kMaxScopeLevels) {
    static const std::string reason = "too many nested scopes (limit is " + std::to_string(kMaxScopeLevels) + ")";
    context.error(line, reason.c_str(), token, "");
    context.recover();
    return false;
  }
  context.symbolTable.pushLevel();
  return true;
}

// Runs with the statement's first token as the lookahead, so that token names
// the scope in a report.
bool enterBodyScope(ParseContext& context) {
  if (!enterScope(context, context.currentLocation, context.scanner->lastTokenText())) return false;
  context.bodyScopes.push_back(context.symbolTable.levelCount());
  return true;
}

void leaveBodyScope(ParseContext& context) {
  if (context.bodyScopes.back() != 0) context.symbolTable.popLevel();
  context.bodyScopes.pop_back();
}

// A body that is itself an if, while, do or for declares nothing at its own
// level, and its bodies are scoped in turn: its scope goes at once, before
// anything is declared in it. Otherwise every link of an else-if chain would
// nest one more scope, and a long chain would reach the nesting limit.
void statementBegins(ParseContext& context) {
  if (context.bodyScopes.empty()) return;
  std::size_t& level = context.bodyScopes.back();
  if (level == 0 || level != context.symbolTable.levelCount()) return;
  context.symbolTable.popLevel();
  level = 0;
}

void beginLoop(ParseContext& context, bool newScope) {
  if (newScope) context.symbolTable.pushLevel();
  ++context.loopDepth;
}

TreeNode* endLoop(ParseContext& context, LoopType loopType, TreeNode* init, TreeNode* condition,
                  TreeNode* expression, TreeNode* body, SourceLocation line, bool newScope) {
  if (newScope) context.symbolTable.popLevel();
  --context.loopDepth;
  return context.treeBuilder.AddLoop(loopType, init, condition, expression, body, line);
}

TreeNode* doWhileLoop(ParseContext& context, SourceLocation semicolonLine, TreeNode* condition, TreeNode* body,
                      SourceLocation whileLine) {
  checkCondition(context, semicolonLine, condition);
  return endLoop(context, ELoopDoWhile, nullptr, condition, nullptr, body, whileLine, false);
}

TreeNode* continueStatement(ParseContext& context, SourceLocation line) {
  if (context.loopDepth < 1) {
    context.error(line, "continue statement only allowed in loops", "", "");
    context.recover();
  }
  return context.treeBuilder.AddBranch(EOpContinue, nullptr, line);
}

TreeNode* breakStatement(ParseContext& context, SourceLocation line) {
  if (context.loopDepth < 1) {
    context.error(line, "break statement only allowed in loops", "", "");
    context.recover();
  }
  return context.treeBuilder.AddBranch(EOpBreak, nullptr, line);
}

TreeNode* returnStatement(ParseContext& context, SourceLocation line) {
  TreeNode* node = context.treeBuilder.AddBranch(EOpReturn, nullptr, line);
  if (!returnsVoid(context)) {
    context.error(line, "non-void function must return a value", "return", "");
    context.recover();
  }
  return node;
}

TreeNode* returnValueStatement(ParseContext& context, SourceLocation line, TreeNode* value) {
  TreeNode* node = context.treeBuilder.AddBranch(EOpReturn, value, line);
  context.valueReturned = true;
  TypedNode* typed = typedOrNull(value);
  if (returnsVoid(context)) {
    context.error(line, "void function cannot return a value", "return", "");
    context.recover();
  } else if (!typed || *context.currentReturnType != typed->getType()) {
    context.error(line, "function return is not matching type:", "return", "");
    context.recover();
  }
  return node;
}

TreeNode* discardStatement(ParseContext& context, SourceLocation line) {
  if (context.shaderKind != GL_FRAGMENT_SHADER) {
    context.error(line, " supported in fragment shaders only ", "discard", "");
    context.recover();
  }
  return context.treeBuilder.AddBranch(EOpKill, nullptr, line);
}

}  // namespace esslc
