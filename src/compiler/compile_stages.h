// The entry points of the other subsystems, as the compile driver uses them.
// Keeping them behind this seam lets the driver state the order of the steps
// in shader_compiler.cpp while each step's owner decides how it is done.
#pragma once

#include <string>
#include <vector>

#include "compiler/variable_info.h"
#include "esslc.h"
#include "frontend/extension_behavior.h"
#include "runtime/info_sink.h"

namespace esslc {

class ShaderCompiler;
class SymbolTable;
class TreeNode;

// --- Symbol table ------------------------------------------------------------
// Made in the current pool; holds no scope yet.
SymbolTable* newSymbolTable();
void destroySymbolTable(SymbolTable* table);
// Pushes a scope and returns how many scopes the table holds now.
int pushSymbolScope(SymbolTable& table);
// Pops scopes until only the built-ins are left.
void popToBuiltInScope(SymbolTable& table);

// --- Built-ins ---------------------------------------------------------------
// The built-in declaration texts for the kind, rule set and resources.
std::vector<std::string> collectBuiltInTexts(int shaderKind, ShaderSpec spec, const BuiltInResources& resources);
// Enters the special variables and ties the built-in functions to operators.
void completeBuiltInScope(SymbolTable& table, int shaderKind, ShaderSpec spec, const BuiltInResources& resources);
// Enters the extensions the resources enable, with their initial behaviour.
void setUpExtensionBehavior(ExtensionBehavior& extensions, const BuiltInResources& resources);

// --- Front end ---------------------------------------------------------------
struct FrontEndState;

// The tree builder and the parse context of one parse, made current for the
// thread while it lives. Made and destroyed while the compiler's pool is
// current.
class FrontEnd {
 public:
  FrontEnd(SymbolTable& table, const ExtensionBehavior& extensions, int shaderKind, ShaderSpec spec, int options,
           const char* sourcePath, InfoSink& infoSink);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // lengths may be null (every string is NUL-terminated). true when the parse
  // reported no error.
  bool parse(const char* const* strings, const int* lengths, int count);
  TreeNode* root() const;
  void postProcess();
  // Runs the node destructors of the tree; the memory goes with the scope.
  void removeTree();

 private:
  FrontEndState* state_;
};

// --- Passes ------------------------------------------------------------------
bool checkLimitationsPass(TreeNode* root, int shaderKind, InfoText& info, const SymbolTable& table);
void dumpTreePass(TreeNode* root, InfoText& info);
void translatePass(TreeNode* root, ShaderCompiler& compiler);
void collectVariablesPass(TreeNode* root, VariableInfoList& attributes, VariableInfoList& uniforms);

}  // namespace esslc
