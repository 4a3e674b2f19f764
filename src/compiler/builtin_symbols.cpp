#include "compiler/builtin_symbols.h"

#include <string>
#include <vector>

#include "compiler/front_end.h"
#include "compiler/pool_scope.h"
#include "runtime/info_sink.h"
#include "types/builtin_declarations.h"

namespace esslc {

std::unique_ptr<BuiltInSymbols> BuiltInSymbols::build(int shaderKind, ShaderSpec spec,
                                                      const BuiltInResources& resources) {
  std::unique_ptr<BuiltInSymbols> set(new BuiltInSymbols());
  if (!set->parse(shaderKind, spec, resources)) return nullptr;
  return set;
}

// Each text goes through the front end like a one-string compile. Its
// diagnostics have no reader: a failure is reported by the compiler that
// asked for the set.
bool BuiltInSymbols::parse(int shaderKind, ShaderSpec spec, const BuiltInResources& resources) {
  PoolScope poolScope(pool_, false);
  std::vector<std::string> texts = collectBuiltInTexts(shaderKind, spec, resources);
  InfoSink diagnostics;
  // The built-ins see no extension directive of their own: an empty map.
  ExtensionBehavior noExtensions;
  // Only level 0 is kept; the table itself goes when the parse is done.
  SymbolTable table;
  FrontEnd frontEnd(table, noExtensions, shaderKind, spec, 0, nullptr, diagnostics);
  table.pushLevel();
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    const char* string = text.c_str();
    const int length = static_cast<int>(text.size());
    if (!frontEnd.parse(&string, &length, 1)) return false;
    // Declarations only: whatever tree they make is not used.
    frontEnd.removeTree();
  }
  completeBuiltInScope(shaderKind, spec, resources, table);
  scope_ = table.builtInScope();
  return true;
}

}  // namespace esslc
