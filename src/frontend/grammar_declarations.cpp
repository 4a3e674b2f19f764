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
  return context.treeBuilder.AddSymbol(0, &name, Type(type), line);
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

bool isFragmentOutput(Qualifier qualifier) { return qualifier == EQualFragColor || qualifier == EQualFragData; }

// After "invariant name" the list may only name further variables.
bool rejectedAfterInvariant(ParseContext& context, const SemanticValue& list, SourceLocation idLine,
                            const PoolString& name) {
  if (!list.invariantList) return false;
  context.error(idLine, "only variable names may follow an invariant declaration", name.c_str(), "");
  context.recover();
  return true;
}

// What "invariant name;" may name: in a vertex shader what the shader hands
// on (its varyings, gl_Position and gl_PointSize), in a fragment shader its
// varyings, the fixed-function inputs gl_FragCoord and gl_PointCoord, and
// its outputs gl_FragColor and gl_FragData.
bool mayBeInvariant(const ParseContext& context, Qualifier qualifier) {
  if (context.shaderKind == GL_VERTEX_SHADER) {
    return qualifier == EQualVaryingOut || qualifier == EQualInvariantVaryingOut || qualifier == EQualPosition ||
           qualifier == EQualPointSize;
  }
  return qualifier == EQualVaryingIn || qualifier == EQualInvariantVaryingIn || qualifier == EQualFragCoord ||
         qualifier == EQualPointCoord || isFragmentOutput(qualifier);
}

// One name of "invariant a, b;" joins the list's node, or is reported when it
// is undeclared or nothing that can be invariant.
void addInvariantName(ParseContext& context, SemanticValue& list, SourceLocation idLine, const TokenValue& name) {
  const PoolString& text = *name.text;
  Variable* variable = name.symbol ? name.symbol->asVariable() : nullptr;
  if (!name.symbol) {
    context.error(idLine, "undeclared identifier", text.c_str(), "");
    context.recover();
    return;
  }
  if (!variable || !mayBeInvariant(context, variable->getType().getQualifier())) {
    context.error(idLine, "only varyings and output built-ins can be declared invariant", text.c_str(), "");
    context.recover();
    return;
  }
  if (context.usedInterfaceVariables.count(variable) != 0) {
    context.error(idLine, "cannot be declared invariant after it has been used", text.c_str(), "");
    context.recover();
    return;
  }
  // A fragment shader's outputs go to no later stage, so their invariance
  // asks nothing of the translation (and desktop GLSL refuses it there).
  if (isFragmentOutput(variable->getType().getQualifier())) return;
  SymbolNode* symbol =
      context.treeBuilder.AddSymbol(variable->getUniqueId(), &variable->getName(), variable->getType(), idLine);
  list.node = context.treeBuilder.AppendToAggregate(list.node, symbol, idLine);
}

// An invariant declaration is a statement with no value of its own.
void makeInvariantDeclaration(AggregateNode* aggregate) {
  aggregate->setOp(EOpInvariantDeclaration);
  aggregate->setType(Type(EBasicVoid, EPrecNone, EQualTemporary));
}

}  // namespace

TreeNode* declarationList(TreeNode* list, bool invariantList) {
  AggregateNode* aggregate = list ? list->asAggregate() : nullptr;
  if (!aggregate) return list;
  if (invariantList) {
    makeInvariantDeclaration(aggregate);
  } else {
    aggregate->setOp(EOpDeclaration);
  }
  return list;
}

void declareInvariantBuiltIns(ParseContext& context) {
  TreeBuilder& builder = context.treeBuilder;
  AggregateNode* declaration = nullptr;
  for (const char* name : {"gl_Position", "gl_PointSize"}) {
    Symbol* symbol = context.symbolTable.find(name);
    Variable* variable = symbol ? symbol->asVariable() : nullptr;
    if (!variable) continue;
    SymbolNode* node = builder.AddSymbol(variable->getUniqueId(), &variable->getName(), variable->getType(), 0);
    declaration = builder.AppendToAggregate(declaration, node, 0);
  }
  if (!declaration) return;
  makeInvariantDeclaration(declaration);
  // The translation unit is a list of declarations, or one declaration alone.
  AggregateNode* unit = context.treeRoot ? context.treeRoot->asAggregate() : nullptr;
  if (unit && unit->getOp() == EOpNull) {
    TreeNodeList& children = unit->getChildren();
    children.insert(children.begin(), declaration);
    return;
  }
  context.treeRoot = builder.AppendToAggregate(declaration, context.treeRoot, 0);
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
  if (list.invariantList) {
    addInvariantName(context, list, idLine, name);
    return;
  }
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

// "invariant name": names a variable declared before and not yet used, at
// global level.
void invariantDeclaration(ParseContext& context, SemanticValue& result, SourceLocation line, SourceLocation idLine,
                          const TokenValue& name) {
  if (context.checkGlobalScope(line, context.symbolTable.atGlobalLevel(), "invariant")) context.recover();
  result.node = nullptr;
  result.type.setBasic(EBasicVoid, EQualTemporary, line);
  result.invariantList = true;
  addInvariantName(context, result, idLine, name);
}

}  // namespace esslc
