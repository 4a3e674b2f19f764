// Declarations without an initialiser: plain variables, and arrays with their
// redeclarations.
#include <cstdint>

#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

namespace {

// Redeclaring an array may change its size but not its element type.
bool sameElementType(const Type& declared, const Type& redeclared) {
  return declared.getBasicType() == redeclared.getBasicType() &&
         declared.getNominalSize() == redeclared.getNominalSize() && declared.isMatrix() == redeclared.isMatrix() &&
         declared.getStructure() == redeclared.getStructure();
}

}  // namespace

bool ParseContext::declareVariable(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec) {
  if (checkReservedName(line, identifier)) recover();

  Variable* variable = new Variable(&identifier, Type(typeSpec));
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
    Variable* declared = new Variable(&identifier, Type(typeSpec));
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
  // The variable's count covers every use (array_index_tracking.cpp); the
  // uses' types take it over together with the new size.
  int32_t newSize = typeSpec.arraySize;
  int32_t used = type.getMaxArraySize();
  if (newSize < used) {
    error(line, "higher index value already used for the array", identifier.c_str(), "");
    return true;
  }
  for (Type* shared = existing->getArrayInfoHead(); shared; shared = shared->getArrayInfoNext()) {
    shared->setArray(true, newSize);
    if (shared->getMaxArraySize() < used) shared->setMaxArraySize(used);
  }
  if (newSize != 0) type.setArray(true, newSize);
  return checkVoid(line, identifier, typeSpec);
}

}  // namespace esslc
