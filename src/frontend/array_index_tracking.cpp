// Arrays declared without a size grow with the constant indices used on them:
// every use's type joins the variable's list, and a higher index raises the
// variable's count, so a later redeclaration with a size can be checked.
//
// The count is raised on the variable and on the indexing use only; the
// earlier uses' types catch up when the array is redeclared with a size
// (declarations.cpp), the one place that reads them. Raising every listed type
// on every higher index would cost time quadratic in the number of indices
// (a[0]; a[1]; a[2]; ...). The count never falls: a lower index in an
// expression whose base was read before a higher one cannot undo it.
#include <cstdint>

#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

namespace {

constexpr const char* kFragDataName = "gl_FragData";
constexpr const char* kMaxDrawBuffersName = "gl_MaxDrawBuffers";

// The element count an index implies; saturates instead of overflowing.
int32_t countThrough(int32_t index) { return index < INT32_MAX ? index + 1 : INT32_MAX; }

void raiseMaxArraySize(Type& type, int32_t count) {
  if (count > type.getMaxArraySize()) type.setMaxArraySize(count);
}

}  // namespace

bool ParseContext::noteArrayIndex(SymbolNode* symbolNode, Type* type, int32_t index, bool update, SourceLocation line) {
  if (!symbolNode) {
    error(line, " undeclared identifier", "", "");
    return true;
  }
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
    if (!builtIn) raiseMaxArraySize(variable->getType(), count);
    if (!builtIn && variable->getDeclaratorType()) raiseMaxArraySize(*variable->getDeclaratorType(), count);
    if (type) raiseMaxArraySize(*type, count);
  }
  return false;
}

}  // namespace esslc
