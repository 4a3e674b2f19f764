// Actions for expressions: variables and literals, indexing and field
// selection, and the operators.
#include <algorithm>

#include "frontend/expression_support.h"
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

// Literals above this magnitude do not fit the language's int range.
constexpr int32_t kMaxIntegerLiteral = 65535;

// No unary operator applies to a whole structure or array.
bool rejectedAggregateOperand(ParseContext& context, SourceLocation line, const char* text, TypedNode* operand) {
  // An array reports the basic type of its elements, so a float[3] would pass the structure test;
  // that is why isArray is asked separately. True means the error has already been reported here
  // and the caller should not report it again.
  const Type& type = operand->getType();
  if (type.getBasicType() != EBasicStruct && !type.isArray()) return false;
  context.reportUnaryError(line, text, type);
  context.recover();
  return true;
}

// Shared by incrementOrDecrement and unaryOperator. The operand is stored in result before
// anything can fail, so an early return, or a null from AddUnaryMath, leaves the operand as the
// value of the whole expression and result.node is not left empty.
void oneOperandRule(ParseContext& context, SemanticValue& result, Operator op, const char* text,
                    SourceLocation line, const SemanticValue& operandValue) {
  TypedNode* operand = expressionNode(context, operandValue.node, line);
  result.node = operand;
  // The operator stands one level above its operand: a literal has depth 1, so a minus in front of
  // it asks for depth 2. The test comes before AddUnaryMath, so no node is built once the limit is
  // passed.
  if (exceedsDepth(context, result, line, text, operandValue.depth + 1)) return;
  if (rejectedAggregateOperand(context, line, text, operand)) return;
  TypedNode* node = context.treeBuilder.AddUnaryMath(op, operand, line);
  if (!node) {
    context.reportUnaryError(line, text, operand->getType());
    context.recover();
    node = operand;
  }
  result.node = node;
}

}  // namespace

// Makes the leaf node for a name, at depth 1. The outcome is a constant node holding the
// variable's cells, a symbol node carrying its id, or a float zero when the name belongs to
// something that is not a variable.
void variableUse(ParseContext& context, SemanticValue& result, SourceLocation line, const TokenValue& token) {
  result.depth = 1;
  const PoolString& name = *token.text;
  Symbol* symbol = token.symbol;
  if (!symbol) {
    context.error(line, "undeclared identifier", name.c_str(), "");
    context.recover();
    // Declared as a float here so that later uses in this scope are quiet.
    Variable* standIn = new Variable(token.text, Type(EBasicFloat, EPrecNone, EQualTemporary, 1));
    context.symbolTable.insert(standIn);
    // From here an undeclared name takes the same path as a declared one. Its temporary qualifier
    // matches neither the const test nor the interface qualifiers tested by name below.
    symbol = standIn;
  }
  Variable* variable = symbol->asVariable();
  if (!variable) {
    context.error(line, "variable expected", name.c_str(), "");
    context.recover();
    result.node = floatZero(context, line, EPrecNone);
    return;
  }
  const Type& type = variable->getType();
  // A constant stands for its cells. One whose value never arrived (its
  // declaration failed) is used as a plain symbol, never as unset cells.
  if (type.getQualifier() == EQualConst && variable->hasConstantValues()) {
    // The node carries the cells instead of the name, which is what later lets indexing and field
    // selection pick out cells of a constant directly.
    result.node = context.treeBuilder.AddConstant(variable->constantValues(), type, line);
    return;
  }
  Qualifier qualifier = type.getQualifier();
  // A variable is recorded when an expression names it, so a declaration that is never used adds
  // nothing through this path.
  if (isVarying(qualifier) || qualifier == EQualPosition || qualifier == EQualPointSize ||
      qualifier == EQualFragCoord || qualifier == EQualPointCoord || qualifier == EQualFragColor ||
      qualifier == EQualFragData) {
    context.usedInterfaceVariables.insert(variable);
  }
  result.node = context.treeBuilder.AddSymbol(variable->getUniqueId(), &variable->getName(), type, line);
}

void intConstant(ParseContext& context, SemanticValue& result, SourceLocation line, int32_t value) {
  result.depth = 1;
  // The limit is the same on both sides: 65535 passes, 65536 and -65536 are reported. The node
  // below is still built with the value as given, so the expression keeps its int type after the
  // error.
  if (value > kMaxIntegerLiteral || value < -kMaxIntegerLiteral) {
    context.error(line, " integer constant overflow", "", "");
    context.recover();
  }
  result.node = intConstantNode(context, line, value);
}

void floatConstant(ParseContext& context, SemanticValue& result, SourceLocation line, float value) {
  result.depth = 1;
  ConstantUnion cell;
  cell.setFloat(value);
  result.node = context.treeBuilder.AddScalarConstant(cell, Type(EBasicFloat, EPrecNone, EQualConst, 1), line);
}

void boolConstant(ParseContext& context, SemanticValue& result, SourceLocation line, bool value) {
  result.depth = 1;
  result.node = boolConstantNode(context, line, value);
}

// Only checks: no node is produced and the expression is left to the action that uses it. As with
// the other check functions here, a true result means a fault was found.
void integerExpression(ParseContext& context, const SemanticValue& expression) {
  TypedNode* node = expressionNode(context, expression.node, 0);
  if (context.checkInteger(node, "[]")) context.recover();
}

void constantExpression(ParseContext& context, const SemanticValue& expression) {
  TypedNode* node = expressionNode(context, expression.node, 0);
  if (context.checkConstant(node)) context.recover();
}

// A failed l-value check does not end the action, because oneOperandRule is what fills result.
void incrementOrDecrement(ParseContext& context, SemanticValue& result, Operator op, const char* text,
                          SourceLocation line, const SemanticValue& operand) {
  if (context.checkLValue(line, text, expressionNode(context, operand.node, line))) context.recover();
  oneOperandRule(context, result, op, text, line, operand);
}

// EOpNull stands for unary plus, which builds no node. The other operators go through
// oneOperandRule.
void unaryOperator(ParseContext& context, SemanticValue& result, Operator op, SourceLocation line,
                   const SemanticValue& operand) {
  if (op == EOpNull) {
    // Unary plus changes nothing, but takes only what minus takes.
    result.node = operand.node;
    // The depth is copied without adding one, since plus puts no node above its operand.
    result.depth = operand.depth;
    TypedNode* node = expressionNode(context, operand.node, line);
    const BasicType basic = node->getBasicType();
    // The aggregate test comes first and reports for itself; the && then stops, so a structure or
    // array gets one error and not two. A bool passes that test and is reported by the second.
    if (!rejectedAggregateOperand(context, line, "+", node) && basic != EBasicFloat && basic != EBasicInt) {
      context.reportUnaryError(line, "+", node->getType());
      context.recover();
    }
    return;
  }
  // The text is derived from op, and whatever is not a negation is reported as "!". Another unary
  // operator would need its own text here.
  oneOperandRule(context, result, op, op == EOpNegateValue ? "-" : "!", line, operand);
}

// With KeepLeft a failed operation goes on as its left operand. Otherwise it becomes the constant
// false, so the surrounding expression still sees a bool, as it would from a comparison.
void binaryOperation(ParseContext& context, SemanticValue& result, Operator op, const char* text, SourceLocation line,
                     const SemanticValue& leftValue, const SemanticValue& rightValue, BinaryFailure failure) {
  if (op == EOpComponentWiseMultiply || op == EOpDivide) checkShaderKind(context, line, text);
  TypedNode* left = expressionNode(context, leftValue.node, line);
  TypedNode* right = expressionNode(context, rightValue.node, line);
  result.node = left;
  // The deeper operand counts: depths 2 and 5 ask for 6.
  if (exceedsDepth(context, result, line, text, std::max(leftValue.depth, rightValue.depth) + 1)) return;
  TypedNode* node = context.treeBuilder.AddBinaryMath(op, left, right, line);
  if (!node) {
    context.reportBinaryError(line, text, left->getType(), right->getType());
    context.recover();
    node = failure == BinaryFailure::KeepLeft ? left : boolConstantNode(context, line, false);
  }
  result.node = node;
}

void conditional(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& conditionValue,
                 const SemanticValue& trueValue, const SemanticValue& falseValue) {
  TypedNode* condition = expressionNode(context, conditionValue.node, line);
  TypedNode* trueExpression = expressionNode(context, trueValue.node, line);
  TypedNode* falseExpression = expressionNode(context, falseValue.node, line);
  result.node = falseExpression;
  // The condition counts as much as the branches: depths 1, 3 and 2 ask for 4.
  int32_t depth = std::max({conditionValue.depth, trueValue.depth, falseValue.depth}) + 1;
  if (exceedsDepth(context, result, line, "?", depth)) return;
  if (context.checkBoolean(line, condition)) context.recover();
  // The node is built first and dropped again if the branch types differ or are arrays, so both
  // cases share the error path of a null from AddConditional.
  TypedNode* node = context.treeBuilder.AddConditional(condition, trueExpression, falseExpression, line);
  // Arrays take no operator but indexing, so neither branch may be one.
  if (trueExpression->getType() != falseExpression->getType() || trueExpression->isArray()) node = nullptr;
  if (!node) {
    context.reportBinaryError(line, ":", trueExpression->getType(), falseExpression->getType());
    context.recover();
    node = falseExpression;
  }
  result.node = node;
}

// On each failure the result falls back to the left operand, whose type is the one an assignment
// yields. A left side that cannot be written is reported, but AddAssign still runs and may report
// a type mismatch as well.
void assignment(ParseContext& context, SemanticValue& result, Operator op, SourceLocation line,
                const SemanticValue& leftValue, const SemanticValue& rightValue) {
  TypedNode* left = expressionNode(context, leftValue.node, line);
  TypedNode* right = expressionNode(context, rightValue.node, line);
  result.node = left;
  if (exceedsDepth(context, result, line, "assign", std::max(leftValue.depth, rightValue.depth) + 1)) return;
  if (context.checkLValue(line, "assign", left)) context.recover();
  TypedNode* node = context.treeBuilder.AddAssign(op, left, right, line);
  if (!node) {
    context.reportAssignError(line, "assign", left->getType(), right->getType());
    context.recover();
    node = left;
  }
  result.node = node;
}

void comma(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& leftValue,
           const SemanticValue& rightValue) {
  TypedNode* left = expressionNode(context, leftValue.node, line);
  TypedNode* right = expressionNode(context, rightValue.node, line);
  // The value of a comma expression is its right operand, so that is the fallback here, where
  // binaryOperation starts from the left.
  result.node = right;
  if (exceedsDepth(context, result, line, ",", std::max(leftValue.depth, rightValue.depth) + 1)) return;
  TypedNode* node = context.treeBuilder.AddComma(left, right, line);
  if (!node) {
    context.reportBinaryError(line, ",", left->getType(), right->getType());
    context.recover();
    node = right;
  }
  result.node = node;
}

}  // namespace esslc
