#include "compiler/shader_compiler.h"

#include <algorithm>
#include <cstring>

#include "compiler/builtin_symbols_cache.h"
#include "compiler/front_end.h"
#include "compiler/pool_scope.h"
#include "compiler/variable_collector.h"
#include "output/translate.h"
#include "output/translation_survey.h"
#include "tree/tree_dumper.h"
#include "types/builtin_declarations.h"
#include "validation/limitations_validator.h"
#include "validation/packing_limits.h"
#include "validation/recursion_check.h"

namespace esslc {

namespace {

// Pops the user's scopes however the compile ends: their memory goes back
// with the compile's pool scope, so no level may outlive it.
class UserScopes {
 public:
  explicit UserScopes(SymbolTable& table) : table_(table) { table_.pushLevel(); }
  ~UserScopes() {
    while (table_.levelCount() > 1) table_.popLevel();
  }
  UserScopes(const UserScopes&) = delete;
  UserScopes& operator=(const UserScopes&) = delete;

 private:
  SymbolTable& table_;
};

std::size_t sourceBytes(const char* const* strings, int count) {
  std::size_t bytes = 0;
  for (int i = 0; i < count; ++i) bytes += std::strlen(strings[i]);
  return bytes;
}

bool anyStringMissing(const char* const* strings, int count) {
  for (int i = 0; i < count; ++i) {
    if (strings[i] == nullptr) return true;
  }
  return false;
}

}  // namespace

// The base constructor has made the pool current, so the symbol table and the
// extension map land in the lifetime scope.
ShaderCompiler::ShaderCompiler(int shaderKind, ShaderSpec spec)
    : shaderKind_(shaderKind),
      spec_(spec),
      extensionBehavior_(ExtensionBehavior::key_compare(), ExtensionBehavior::allocator_type(&pool())) {}

bool ShaderCompiler::setUp(const BuiltInResources& resources) {
  builtIns_ = sharedBuiltIns(shaderKind_, spec_, resources);
  PoolScope scope(pool(), false);
  maxUniformVectors_ =
      shaderKind_ == GL_VERTEX_SHADER ? resources.maxVertexUniformVectors : resources.maxFragmentUniformVectors;
  maxVaryingVectors_ = resources.maxVaryingVectors;
  if (!builtIns_) {
    infoSink_.info.message(EMsgInternalError, "Unable to parse built-ins");
    return false;
  }
  symbolTable_.startFromBuiltIns(builtIns_->scope());
  setUpExtensionBehavior(resources, extensionBehavior_);
  return true;
}

void ShaderCompiler::resetResults() {
  infoSink_.info.clear();
  infoSink_.obj.clear();
  attributes_.clear();
  uniforms_.clear();
}

bool ShaderCompiler::compile(const char* const* strings, int count, int options) {
  PoolScope scope(pool(), true);
  resetResults();
  if (count == 0) return true;
  // A negative count or a missing string cannot be parsed; refuse it rather
  // than read outside the caller's array.
  if (count < 0 || strings == nullptr || anyStringMissing(strings, count)) return false;
  return compileSources(strings, count, options);
}

bool ShaderCompiler::compileSources(const char* const* strings, int count, int options) {
  if (spec_ == SPEC_WEBGL) options |= OPT_VALIDATE_LOOP_INDEXING | OPT_ENFORCE_PACKING_RESTRICTIONS;

  const char* sourcePath = nullptr;
  if (options & OPT_SOURCE_PATH) {
    sourcePath = strings[0];
    ++strings;
    --count;
  }

  // Declared in this order so that the user's scopes are popped before the
  // parse context goes.
  FrontEnd frontEnd(symbolTable_, extensionBehavior_, shaderKind_, spec_, options, sourcePath, infoSink_);
  UserScopes userScopes(symbolTable_);  // the user's global scope
  if (symbolTable_.levelCount() > 2) infoSink_.info.message(EMsgInternalError, "Wrong symbol table level");

  bool result = false;
  if (frontEnd.parse(strings, nullptr, count) && frontEnd.root()) {
    frontEnd.postProcess();
    result = true;
    // The translation is about as long as the source: one buffer of that
    // size takes it without being copied as it grows.
    if (options & OPT_OBJECT_CODE) infoSink_.obj.reserve(std::min(sourceBytes(strings, count), kMaxObjectCodeBytes));
    runPasses(frontEnd.root(), frontEnd.madeUserCall(), options, result);
  }
  frontEnd.removeTree();
  return result;
}

// A failed language check or limitations pass stops the later passes. So does a translation
// too large to hand out: its object code is gone, and reporting success
// without it would mislead the host. The dump and the collection never
// change the result.
void ShaderCompiler::runPasses(TreeNode* root, bool userCalls, int options, bool& result) {
  // The recursion check's call graph and the packing check's interface ride
  // along with the translation's survey of the tree, which then comes first;
  // without a translation each takes a walk of its own. A shader that calls
  // none of its own functions is spared the graph.
  const bool translates = (options & OPT_OBJECT_CODE) != 0;
  const bool packs = (options & OPT_ENFORCE_PACKING_RESTRICTIONS) != 0;
  TranslationSurvey survey;
  CallGraph calls;
  InterfaceCollector interface;
  if (translates) {
    if (userCalls) survey.addRider(&calls, true, false);
    if (packs) survey.addRider(&interface, false, true);
    survey.survey(root);
    survey.removeRiders();
  } else {
    if (userCalls) root->traverse(&calls);
    if (packs) root->traverse(&interface);
  }
  result = !userCalls || checkNoRecursion(calls, infoSink_.info);
  if (!result) return;
  if (packs) {
    result = checkPackingLimits(interface, maxUniformVectors_, maxVaryingVectors_, infoSink_.info);
    if (!result) return;
  }
  if (options & OPT_VALIDATE_LOOP_INDEXING) {
    result = checkLimitations(root);
    if (!result) return;
  }
  if (options & OPT_INTERMEDIATE_TREE) dumpTree(root, infoSink_.info);
  if (translates) {
    result = translate(root, options, survey);
    if (!result) return;
  }
  if (options & OPT_ATTRIBUTES_UNIFORMS) collectVariables(root);
}

bool ShaderCompiler::checkLimitations(TreeNode* root) {
  return esslc::checkLimitations(root, shaderKind_, infoSink_.info, &symbolTable_);
}

void ShaderCompiler::collectVariables(TreeNode* root) {
  esslc::collectVariables(root, attributes_, uniforms_, infoSink_.info);
}

}  // namespace esslc
