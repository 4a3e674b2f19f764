// The compiler object and the compile pipeline.
//
// A ShaderCompiler is made once per shader kind, rule set and resource record.
// setUp takes the built-in declarations, parsed once per process for those
// arguments and shared read-only by every compiler made with them, as symbol
// level 0; each compile pushes a pool scope, runs the front end and then the
// passes the options select (the whole-shader language checks, limitations,
// tree dump, translation, variable collection, in that order), and pops the
// scope, which releases everything the compile made at once.
//
// The driver owns only the order of the steps and the results that outlive a
// compile (info log, object code, attribute and uniform lists, on the ordinary
// heap). Each step belongs to another subsystem and is called through its
// own entry point. A newcomer may ask why the symbol table is a plain member
// while its levels live in the pool: the level stack must outlive every
// compile's pool scope, the symbols must not.
#pragma once

#include <cstdint>
#include <memory>

#include "compiler/builtin_symbols.h"
#include "compiler/handle_object.h"
#include "compiler/variable_info.h"
#include "esslc.h"
#include "frontend/extension_behavior.h"
#include "runtime/info_sink.h"
#include "types/symbol_table.h"

namespace esslc {

class TreeNode;
class TranslationSurvey;

class ShaderCompiler : public HandleObject {
 public:
  ShaderCompiler(int shaderKind, ShaderSpec spec);

  ShaderCompiler* asCompiler() override { return this; }
  // Appends the translation of root to the object code; false when the
  // translation could not be made (it then explains why in the info log).
  // options: the compile's options, which choose the output dialect;
  // survey: what root holds, surveyed before the checks ran.
  virtual bool translate(TreeNode* root, int options, TranslationSurvey& survey) = 0;

  // Takes the built-ins for the resource record; false when they do not parse.
  bool setUp(const BuiltInResources& resources);
  // Compiles count NUL-terminated strings; true on success.
  bool compile(const char* const* strings, int count, int options);
  void resetResults();

  bool checkLimitations(TreeNode* root);
  void collectVariables(TreeNode* root);

  int shaderKind() const { return shaderKind_; }
  ShaderSpec spec() const { return spec_; }
  InfoSink& infoSink() { return infoSink_; }
  const InfoSink& infoSink() const { return infoSink_; }
  SymbolTable& symbolTable() { return symbolTable_; }
  const ExtensionBehavior& extensionBehavior() const { return extensionBehavior_; }
  ExtensionBehavior& extensionBehavior() { return extensionBehavior_; }
  const VariableInfoList& attributes() const { return attributes_; }
  const VariableInfoList& uniforms() const { return uniforms_; }

 private:
  // The steps of a compile once its arguments are known to be usable.
  bool compileSources(const char* const* strings, int count, int options);
  // userCalls: whether the tree holds calls of the shader's own functions.
  void runPasses(TreeNode* root, bool userCalls, int options, bool& result);

  int shaderKind_;
  ShaderSpec spec_;
  // This kind's uniform vectors and the varying vectors, for the packing
  // limits.
  int32_t maxUniformVectors_ = 0;
  int32_t maxVaryingVectors_ = 0;
  // Level 0 of the symbol table, so declared before it: it must outlive it.
  std::shared_ptr<const BuiltInSymbols> builtIns_;
  SymbolTable symbolTable_;
  ExtensionBehavior extensionBehavior_;
  InfoSink infoSink_;
  VariableInfoList attributes_;
  VariableInfoList uniforms_;
};

}  // namespace esslc
