// Declarations with an initialiser: a constant takes its value into the
// symbol table, anything else becomes an initialisation node.
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

// Returns true when an error was reported and false on success. On success result holds the
// initialisation node, or stays null for a constant, so a null result alone does not mean failure.
// A caller passing a variable has it used as it stands: the name and void checks and the insertion
// run only when variable is null.
bool ParseContext::initializeVariable(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec,
                                      TypedNode* initializer, TreeNode*& result, Variable* variable) {
  result = nullptr;
  if (!variable) {
    // These come before the insertion, so a rejected name never enters the symbol table; a
    // reserved name also skips the void check, giving one error rather than two.
    if (checkReservedName(line, identifier) || checkVoid(line, identifier, typeSpec)) return true;
    variable = new Variable(&identifier, Type(typeSpec));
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
    // A uniform or an attribute, for example, ends here. The variable is already in the symbol
    // table and stays there despite the error.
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
    // type refers to the variable's own type, so this changes the declared symbol itself.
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
    // A const float has size 1 and takes just the first value; a const vec3 has size 3 and takes
    // the other branch. A structure with a single float also has size 1, but the second test sends
    // it there too.
    if (type.objectSize() == 1 && type.getBasicType() != EBasicStruct) {
      variable.constantValues()[0] = constant->getValues()[0];
    } else {
      variable.setConstantValues(constant->getValues());
    }
    return false;
  }
  // A const initialiser that is not a constant node may still name another constant, as in const
  // int b = a; its values are then fetched from the symbol table by name.
  SymbolNode* symbolNode = initializer->asSymbol();
  Symbol* source = symbolNode ? symbolTable.find(symbolNode->getName()) : nullptr;
  Variable* sourceVariable = source ? source->asVariable() : nullptr;
  if (sourceVariable && sourceVariable->hasConstantValues()) {
    variable.setConstantValues(sourceVariable->constantValues());
    return false;
  }
  error(line, " cannot assign to", "=", "'%s'", type.completeDescription().c_str());
  type.setQualifier(EQualTemporary);
  return true;
}

bool ParseContext::initializeNonConstant(SourceLocation line, Variable& variable, TypedNode* initializer,
                                         TreeNode*& result) {
  SymbolNode* symbol = treeBuilder.AddSymbol(variable.getUniqueId(), &variable.getName(), variable.getType(), line);
  if (!initializer) {
    error(line, " cannot assign to", "=", "'%s'", variable.getType().completeDescription().c_str());
    return true;
  }
  // A null return means the assignment could not be built; result is then null as well, and the
  // error names both types.
  result = treeBuilder.AddAssign(EOpInitialize, symbol, initializer, line);
  if (result) return false;
  reportAssignError(line, "=", symbol->getType(), initializer->getType());
  return true;
}

}  // namespace esslc
