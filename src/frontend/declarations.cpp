// Declaring variables and arrays, initialising them, noting the indices used
// on arrays declared without a size, and finding the function a call names.
#include <cstdint>

#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

namespace {

constexpr const char* kFragDataName = "gl_FragData";
constexpr const char* kMaxDrawBuffersName = "gl_MaxDrawBuffers";

// The element count an index implies; saturates instead of overflowing.
int32_t countThrough(int32_t index) { return index < INT32_MAX ? index + 1 : INT32_MAX; }

// Redeclaring an array may change its size but not its element type.
bool sameElementType(const Type& declared, const Type& redeclared) {
  return declared.getBasicType() == redeclared.getBasicType() && declared.getNominalSize() == redeclared.getNominalSize() &&
         declared.isMatrix() == redeclared.isMatrix() && declared.getStructure() == redeclared.getStructure();
}

}  // namespace

Function* ParseContext::lookUpFunction(SourceLocation line, const Function& call, bool* isBuiltIn) {
  // The plain name first, so that a variable hides the functions of its name.
  Symbol* symbol = symbolTable.find(call.getName(), isBuiltIn);
  if (!symbol) symbol = symbolTable.find(call.decoratedName(), isBuiltIn);
  if (!symbol) {
    error(line, "no matching overloaded function found", call.getName().c_str(), "");
    return nullptr;
  }
  if (!symbol->isFunction()) {
    error(line, "function name expected", call.getName().c_str(), "");
    return nullptr;
  }
  return symbol->asFunction();
}

bool ParseContext::declareVariable(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec) {
  if (checkReservedName(line, identifier)) recover();

  Variable* variable = new Variable(identifier, Type(typeSpec));
  if (!symbolTable.insert(variable)) {
    error(line, "redefinition", identifier.c_str(), "");
    delete variable;
    return true;
  }
  return checkVoid(line, identifier, typeSpec);
}

bool ParseContext::declareArray(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec,
                                Variable*& variable) {
  bool builtIn = false;
  bool sameScope = false;
  Symbol* symbol = symbolTable.find(identifier, &builtIn, &sameScope);

  if (!symbol || !sameScope) {
    if (checkReservedName(line, identifier)) return true;
    Variable* declared = new Variable(identifier, Type(typeSpec));
    if (typeSpec.arraySize != 0) declared->getType().setArray(true, typeSpec.arraySize);
    variable = declared;
    if (!symbolTable.insert(declared)) {
      delete declared;
      variable = nullptr;
      error(line, "INTERNAL ERROR inserting new symbol", identifier.c_str(), "");
      return true;
    }
    return checkVoid(line, identifier, typeSpec);
  }

  // A redeclaration in the same scope: only an array declared without a
  // size may be given one, and the element type must stay.
  if (!symbol->isVariable()) {
    error(line, "variable expected", identifier.c_str(), "");
    return true;
  }
  Variable* existing = symbol->asVariable();
  variable = existing;
  Type& type = existing->getType();
  if (!type.isArray()) {
    error(line, "redeclaring non-array as array", identifier.c_str(), "");
    return true;
  }
  if (type.getArraySize() >= 1) {
    error(line, "redeclaration of array with size", identifier.c_str(), "");
    return true;
  }
  Type redeclared(typeSpec);
  if (!sameElementType(type, redeclared)) {
    error(line, "redeclaration of array with a different type", identifier.c_str(), "");
    return true;
  }
  int32_t newSize = typeSpec.arraySize;
  for (Type* shared = existing->getArrayInfoHead(); shared; shared = shared->getArrayInfoNext()) {
    if (newSize < shared->getMaxArraySize()) {
      error(line, "higher index value already used for the array", identifier.c_str(), "");
      return true;
    }
    shared->setArray(true, newSize);
  }
  if (newSize != 0) type.setArray(true, newSize);
  return checkVoid(line, identifier, typeSpec);
}

bool ParseContext::noteArrayIndex(SymbolNode* symbolNode, Type* type, int32_t index, bool update,
                                  SourceLocation line) {
  const PoolString& name = symbolNode->getName();
  bool builtIn = false;
  Symbol* symbol = symbolTable.find(name, &builtIn);
  Variable* variable = symbol ? symbol->asVariable() : nullptr;
  if (!variable) {
    error(line, " undeclared identifier", name.c_str(), "");
    return true;
  }

  // A built-in lives longer than this compile's types: linking them into its
  // list, or raising its own count, would leave it pointing into released
  // memory and changed for the next compile.
  bool shared = !builtIn && type;
  if (shared && variable->getArrayInfoHead() != type && !type->getArrayInfoNext()) {
    type->setArrayInfoNext(variable->getArrayInfoHead());
    variable->setArrayInfoHead(type);
  }

  if (name == kFragDataName) {
    Symbol* limitSymbol = symbolTable.find(kMaxDrawBuffersName);
    Variable* limit = limitSymbol ? limitSymbol->asVariable() : nullptr;
    if (!limit || !limit->hasConstantValues()) {
      infoSink.info.message(EMsgInternalError, "gl_MaxDrawBuffers not defined", line);
      return true;
    }
    if (index >= limit->constantValues()[0].getInt()) {
      error(line, "", "[", "%s", "gl_FragData can only have a max array size of up to gl_MaxDrawBuffers");
      return true;
    }
  }

  if (update) {
    int32_t count = countThrough(index);
    if (!builtIn) variable->getType().setMaxArraySize(count);
    if (type) type->setMaxArraySize(count);
    if (shared) {
      for (Type* next = type->getArrayInfoNext(); next; next = next->getArrayInfoNext()) next->setMaxArraySize(count);
    }
  }
  return false;
}

bool ParseContext::initializeVariable(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec,
                                      TypedNode* initializer, TreeNode*& result, Variable* variable) {
  result = nullptr;
  if (!variable) {
    if (checkReservedName(line, identifier) || checkVoid(line, identifier, typeSpec)) return true;
    variable = new Variable(identifier, Type(typeSpec));
    if (!symbolTable.insert(variable)) {
      error(line, "redefinition", variable->getName().c_str(), "");
      return true;
    }
  }

  Type& type = variable->getType();
  switch (type.getQualifier()) {
    case EQualTemporary:
    case EQualGlobal:
      return initializeNonConstant(line, *variable, initializer, result);
    case EQualConst:
      return initializeConstant(line, *variable, initializer);
    default:
      error(line, " cannot initialize this type of qualifier ", qualifierText(type.getQualifier()), "");
      return true;
  }
}

// A constant keeps its value in the symbol table; no node is made. A failed
// initialiser leaves a plain variable, so later uses are not reported again.
bool ParseContext::initializeConstant(SourceLocation line, Variable& variable, TypedNode* initializer) {
  Type& type = variable.getType();
  if (!initializer || initializer->getType().getQualifier() != EQualConst) {
    error(line, " assigning non-constant to", "=", "'%s'", type.completeDescription().c_str());
    type.setQualifier(EQualTemporary);
    return true;
  }
  if (type != initializer->getType()) {
    error(line, " non-matching types for const initializer ", "const", "");
    type.setQualifier(EQualTemporary);
    return true;
  }
  ConstantNode* constant = initializer->asConstant();
  if (constant && constant->getValues()) {
    if (type.objectSize() == 1 && type.getBasicType() != EBasicStruct) {
      variable.constantValues()[0] = constant->getValues()[0];
    } else {
      variable.setConstantValues(constant->getValues());
    }
    return false;
  }
  SymbolNode* symbolNode = initializer->asSymbol();
  Symbol* source = symbolNode ? symbolTable.find(symbolNode->getName()) : nullptr;
  Variable* sourceVariable = source ? source->asVariable() : nullptr;
  if (sourceVariable) {
    variable.setConstantValues(sourceVariable->constantValues());
    return false;
  }
  error(line, " cannot assign to", "=", "'%s'", type.completeDescription().c_str());
  type.setQualifier(EQualTemporary);
  return true;
}

bool ParseContext::initializeNonConstant(SourceLocation line, Variable& variable, TypedNode* initializer,
                                         TreeNode*& result) {
  SymbolNode* symbol = treeBuilder.AddSymbol(variable.getUniqueId(), variable.getName(), variable.getType(), line);
  if (!initializer) {
    error(line, " cannot assign to", "=", "'%s'", variable.getType().completeDescription().c_str());
    return true;
  }
  result = treeBuilder.AddAssign(EOpInitialize, symbol, initializer, line);
  if (result) return false;
  reportAssignError(line, "=", symbol->getType(), initializer->getType());
  return true;
}

}  // namespace esslc
