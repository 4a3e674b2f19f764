// Actions for declaration statements: declarator lists with array sizes and
// initialisers, invariant declarations and precision statements.
#include "esslc.h"
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

TypedNode* typedOrNull(TreeNode* node) { return node ? node->asTyped() : nullptr; }

SymbolNode* declaredSymbol(ParseContext& context, const PoolString& name, const TypeSpec& type, SourceLocation line) {
  return context.treeBuilder.AddSymbol(0, name, Type(type), line);
}

TypeSpec asArray(TypeSpec type, int32_t size) {
  type.setArray(true, size);
  return type;
}

int32_t arraySize(ParseContext& context, SourceLocation bracketLine, TreeNode* size) {
  int32_t elementCount = 1;
  if (context.checkArraySize(bracketLine, typedOrNull(size), elementCount)) context.recover();
  return elementCount;
}

// Arrays of arrays and arrays of attributes or constants are rejected before
// anything is declared; true when the declaration may go on.
bool arrayAllowed(ParseContext& context, SourceLocation bracketLine, const TypeSpec& type) {
  if (context.checkArrayOfArrays(bracketLine, type) || context.checkArrayQualifier(bracketLine, type)) {
    context.recover();
    return false;
  }
  return true;
}

Variable* declareArray(ParseContext& context, SourceLocation bracketLine, const PoolString& name, const TypeSpec& type) {
  Variable* variable = nullptr;
  if (context.declareArray(bracketLine, name, type, variable)) context.recover();
  return variable;
}

// An array declared without a size: its declarator joins the tree as an array
// whose count follows the constant indexes used on the variable.
void declareUnsizedArray(ParseContext& context, SourceLocation bracketLine, const PoolString& name, const TypeSpec& type,
                         SymbolNode* declarator) {
  if (!arrayAllowed(context, bracketLine, type)) return;
  Variable* variable = declareArray(context, bracketLine, name, asArray(type, 0));
  if (variable && declarator && !variable->getDeclaratorType()) variable->setDeclaratorType(&declarator->getType());
}

void checkStructAndConst(ParseContext& context, SourceLocation idLine, const PoolString& name, TypeSpec& type) {
  if (context.checkStructQualifier(idLine, type)) context.recover();
  if (context.checkConstInitialized(idLine, name, type)) context.recover();
}

// After "invariant name" the list may only name further variables.
bool rejectedAfterInvariant(ParseContext& context, const SemanticValue& list, SourceLocation idLine,
                            const PoolString& name) {
  if (!list.invariantList) return false;
  context.error(idLine, "only variable names may follow an invariant declaration", name.c_str(), "");
  context.recover();
  return true;
}

}  // namespace

TreeNode* declarationList(TreeNode* list) {
  if (AggregateNode* aggregate = list ? list->asAggregate() : nullptr) aggregate->setOp(EOpDeclaration);
  return list;
}

TreeNode* precisionStatement(ParseContext& context, const TypeSpec& type, Precision precision) {
  if (context.checkDefaultPrecisionType(type)) {
    context.recover();
    return nullptr;
  }
  context.symbolTable.declareDefaultPrecision(type.basicType, precision);
  return nullptr;
}

void firstDeclarator(ParseContext& context, SemanticValue& list, SourceLocation line) {
  TypeSpec& type = list.type;
  if (type.precision != EPrecNone) return;
  type.precision = context.symbolTable.defaultPrecisionFor(type.basicType);
  if (context.checkPrecision(line, type.precision, type.basicType)) context.recover();
}

void nextDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine, const TokenValue& name) {
  // "invariant a, b;" repeats the invariant declaration for b.
  if (list.invariantList) return;
  TypeSpec& type = list.type;
  list.node = context.treeBuilder.AppendToAggregate(list.node, declaredSymbol(context, *name.text, type, idLine), idLine);
  checkStructAndConst(context, idLine, *name.text, type);
  if (context.declareVariable(idLine, *name.text, type)) context.recover();
}

void nextUnsizedArrayDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine,
                                const TokenValue& name, SourceLocation bracketLine) {
  if (rejectedAfterInvariant(context, list, idLine, *name.text)) return;
  TypeSpec& type = list.type;
  SymbolNode* declarator = declaredSymbol(context, *name.text, asArray(type, 0), idLine);
  list.node = context.treeBuilder.AppendToAggregate(list.node, declarator, idLine);
  checkStructAndConst(context, idLine, *name.text, type);
  declareUnsizedArray(context, bracketLine, *name.text, type, declarator);
}

void nextArrayDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine, const TokenValue& name,
                         SourceLocation bracketLine, TreeNode* size) {
  if (rejectedAfterInvariant(context, list, idLine, *name.text)) return;
  TypeSpec& type = list.type;
  checkStructAndConst(context, idLine, *name.text, type);
  if (!arrayAllowed(context, bracketLine, type)) return;
  TypeSpec arrayType = asArray(type, arraySize(context, bracketLine, size));
  declareArray(context, bracketLine, *name.text, arrayType);
  list.node = context.treeBuilder.AppendToAggregate(list.node, declaredSymbol(context, *name.text, arrayType, idLine),
                                                    idLine);
}

void nextInitializedDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine,
                               const TokenValue& name, SourceLocation equalLine, TreeNode* initializer) {
  if (rejectedAfterInvariant(context, list, idLine, *name.text)) return;
  if (context.checkStructQualifier(idLine, list.type)) context.recover();
  TreeNode* initialization = nullptr;
  if (context.initializeVariable(idLine, *name.text, list.type, typedOrNull(initializer), initialization, nullptr)) {
    context.recover();
    list.node = nullptr;
    return;
  }
  if (initialization) list.node = context.treeBuilder.AppendToAggregate(list.node, initialization, equalLine);
}

TreeNode* typeOnlyDeclaration(ParseContext& context, const TypeSpec& type) {
  return context.treeBuilder.WrapInAggregate(context.treeBuilder.AddSymbol(0, "", Type(type), type.line), type.line);
}

void singleDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine, const TokenValue& name) {
  const TypeSpec& type = result.type;
  result.node = context.treeBuilder.WrapInAggregate(declaredSymbol(context, *name.text, type, idLine), idLine);
  // The variable keeps the type as written, const included, even when the
  // checks reject an uninitialised const: later uses still see a constant
  // (assignments to it are errors), and a constant without cells is only
  // ever used as a plain symbol.
  TypeSpec checked = type;
  checkStructAndConst(context, idLine, *name.text, checked);
  if (context.declareVariable(idLine, *name.text, type)) context.recover();
}

void singleUnsizedArrayDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine,
                                  const TokenValue& name, SourceLocation bracketLine) {
  const TypeSpec& type = result.type;
  SymbolNode* declarator = declaredSymbol(context, *name.text, asArray(type, 0), idLine);
  result.node = context.treeBuilder.WrapInAggregate(declarator, idLine);
  TypeSpec checked = type;
  checkStructAndConst(context, idLine, *name.text, checked);
  declareUnsizedArray(context, bracketLine, *name.text, type, declarator);
}

void singleArrayDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine,
                           const TokenValue& name, SourceLocation bracketLine, TreeNode* size) {
  const TypeSpec& type = result.type;
  TypeSpec nodeType = asArray(type, arraySize(context, bracketLine, size));
  result.node = context.treeBuilder.WrapInAggregate(declaredSymbol(context, *name.text, nodeType, idLine), idLine);
  TypeSpec checked = type;
  checkStructAndConst(context, idLine, *name.text, checked);
  if (!arrayAllowed(context, bracketLine, type)) return;
  // The size is checked once more for the declaration itself, so a bad size
  // is reported twice.
  declareArray(context, bracketLine, *name.text, asArray(type, arraySize(context, bracketLine, size)));
}

void singleInitializedDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine,
                                 const TokenValue& name, SourceLocation equalLine, TreeNode* initializer) {
  if (context.checkStructQualifier(idLine, result.type)) context.recover();
  TreeNode* initialization = nullptr;
  if (context.initializeVariable(idLine, *name.text, result.type, typedOrNull(initializer), initialization,
                                 nullptr)) {
    context.recover();
    result.node = nullptr;
    return;
  }
  result.node = initialization ? context.treeBuilder.WrapInAggregate(initialization, equalLine) : nullptr;
}

void invariantDeclaration(ParseContext& context, SemanticValue& result, SourceLocation line) {
  if (context.shaderKind != GL_VERTEX_SHADER) {
    context.error(line, " supported in vertex shaders only ", "invariant declaration", "");
    context.recover();
  }
  result.node = nullptr;
  result.type.setBasic(EBasicVoid, EQualTemporary, line);
  result.invariantList = true;
}

}  // namespace esslc
