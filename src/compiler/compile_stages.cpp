// Placeholder bodies until the front end, the built-ins and the passes exist:
// nothing parses, so every compile of real source fails with an empty log.
#include "compiler/compile_stages.h"

#include "compiler/shader_compiler.h"
#include "runtime/pool_allocator.h"

namespace esslc {

namespace {
struct PlaceholderTable {
  int scopes = 0;
};
// The cast is valid only for tables made by newSymbolTable, whose storage really holds a
// PlaceholderTable; a genuine SymbolTable must not reach the scope functions below.
PlaceholderTable& placeholder(SymbolTable& table) { return reinterpret_cast<PlaceholderTable&>(table); }
}  // namespace

SymbolTable* newSymbolTable() {
  return reinterpret_cast<SymbolTable*>(new (newFromCurrentPool(sizeof(PlaceholderTable))) PlaceholderTable());
}
// Nothing to release: the storage belongs to the pool that was current at creation, and the
// placeholder holds just an int.
void destroySymbolTable(SymbolTable*) {}
// Returns the depth after the push, so a new table gives 1 and then 2; popToBuiltInScope goes back
// to 1, keeping the first scope pushed.
int pushSymbolScope(SymbolTable& table) { return ++placeholder(table).scopes; }
void popToBuiltInScope(SymbolTable& table) { placeholder(table).scopes = 1; }

std::vector<std::string> collectBuiltInTexts(int, ShaderSpec, const BuiltInResources&) { return {}; }
void completeBuiltInScope(SymbolTable&, int, ShaderSpec, const BuiltInResources&) {}
void setUpExtensionBehavior(ExtensionBehavior& extensions, const BuiltInResources& resources) {
  // With standardDerivatives at 0 the name is left out of the map altogether, which differs from
  // being present but disabled.
  if (resources.standardDerivatives) extensions[PoolString("GL_OES_standard_derivatives")] = BehaviorDisable;
}

struct FrontEndState {};

FrontEnd::FrontEnd(SymbolTable&, const ExtensionBehavior&, int, ShaderSpec, int, const char*, InfoSink&)
    : state_(nullptr) {}
FrontEnd::~FrontEnd() = default;
bool FrontEnd::parse(const char* const*, const int*, int) { return false; }
// Null matches the failed parse, and the passes below never dereference their tree.
TreeNode* FrontEnd::root() const { return nullptr; }
void FrontEnd::postProcess() {}
void FrontEnd::removeTree() {}

bool checkLimitationsPass(TreeNode*, int, InfoText&, const SymbolTable&) { return true; }
void dumpTreePass(TreeNode*, InfoText&) {}
void translatePass(TreeNode*, ShaderCompiler&) {}
void collectVariablesPass(TreeNode*, VariableInfoList&, VariableInfoList&) {}

}  // namespace esslc
