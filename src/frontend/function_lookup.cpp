// Finding the function a call names.
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

Function* ParseContext::lookUpFunction(SourceLocation line, const Function& call, std::string_view key,
                                       bool* isBuiltIn) {
  // The plain name first, so that a variable hides the functions of its name.
  Symbol* symbol = symbolTable.find(call.getName(), isBuiltIn);
  if (!symbol) symbol = symbolTable.find(key, isBuiltIn);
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

}  // namespace esslc
