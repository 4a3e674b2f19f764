// The built-ins no declaration text can express, added to level 0 after the
// texts are parsed, and the extensions the resources enable.
#include <string_view>

#include "runtime/pool_containers.h"
#include "tree/operator.h"
#include "types/builtin_declarations.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

namespace {

void insertVariable(SymbolTable& table, std::string_view name, const Type& type) {
  table.insert(new Variable(name, type));
}

Type vec4Of(Precision precision, Qualifier qualifier) { return Type(EBasicFloat, precision, qualifier, 4); }

void insertFragmentVariables(SymbolTable& table) {
  insertVariable(table, "gl_FragCoord", vec4Of(EPrecMedium, EQualFragCoord));
  insertVariable(table, "gl_FrontFacing", Type(EBasicBool, EPrecNone, EQualFrontFacing));
  insertVariable(table, "gl_FragColor", vec4Of(EPrecMedium, EQualFragColor));
  // No identifier can name this one; the usable gl_FragData is the array.
  insertVariable(table, "gl_FragData[gl_MaxDrawBuffers]", vec4Of(EPrecMedium, EQualFragData));
  insertVariable(table, "gl_PointCoord", Type(EBasicFloat, EPrecMedium, EQualPointCoord, 2));
}

void insertFragDataArray(SymbolTable& table, const BuiltInResources& resources) {
  Type fragData = vec4Of(EPrecMedium, EQualFragColor);
  fragData.setArray(true, resources.maxDrawBuffers);
  insertVariable(table, "gl_FragData", fragData);
}

void insertVertexVariables(SymbolTable& table) {
  insertVariable(table, "gl_Position", vec4Of(EPrecHigh, EQualPosition));
  insertVariable(table, "gl_PointSize", Type(EBasicFloat, EPrecMedium, EQualPointSize));
}

void bindCommonOperators(SymbolLevel& level) {
#define ESSLC_BUILTIN_FUNCTION(name, overloads, op) level.bindOperator(name, op);
#include "types/builtin_functions.def"
#undef ESSLC_BUILTIN_FUNCTION
}

void bindDerivatives(SymbolLevel& level) {
  const struct {
    const char* name;
    Operator op;
  } derivatives[] = {{"dFdx", EOpDFdx}, {"dFdy", EOpDFdy}, {"fwidth", EOpFwidth}};
  for (const auto& derivative : derivatives) {
    level.bindOperator(derivative.name, derivative.op);
    level.bindExtension(derivative.name, kStandardDerivativesExtension);
  }
}

// Fills the caches of the level's structures now, while the level's own pool
// is current: filled later, they would land in a compile's pool and dangle
// after it, and a level shared between threads must only be read.
void fillLevelCaches(const SymbolLevel& level) {
  level.forEachSymbol([](const Symbol& symbol) {
    if (const Variable* variable = symbol.asVariable()) variable->getType().fillStructureCaches();
    const Function* function = symbol.asFunction();
    if (!function) return;
    function->getReturnType().fillStructureCaches();
    for (std::size_t i = 0; i < function->getParameterCount(); ++i) function->getParameter(i).type->fillStructureCaches();
  });
}

}  // namespace

void completeBuiltInScope(int shaderKind, ShaderSpec, const BuiltInResources& resources, SymbolTable& table) {
  SymbolLevel* level = table.levelAt(0);
  if (!level) return;
  bool fragment = shaderKind == GL_FRAGMENT_SHADER;
  if (shaderKind == GL_VERTEX_SHADER) insertVertexVariables(table);
  if (fragment) insertFragmentVariables(table);
  bindCommonOperators(*level);
  if (fragment && resources.standardDerivatives) bindDerivatives(*level);
  if (fragment) insertFragDataArray(table, resources);
  fillLevelCaches(*level);
}

void setUpExtensionBehavior(const BuiltInResources& resources, ExtensionBehavior& behavior) {
  if (!resources.standardDerivatives) return;
  PoolString name(kStandardDerivativesExtension, behavior.get_allocator());
  behavior.insert_or_assign(name, BehaviorDisable);
}

}  // namespace esslc
