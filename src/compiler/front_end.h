// One parse, as the driver runs it: the tree builder and the parse context,
// made current for the calling thread while the object lives. Made and
// destroyed while the compiler's pool is current; the built-ins and every
// compile each use one.
#pragma once

#include "esslc.h"
#include "frontend/extension_behavior.h"
#include "frontend/parse_context.h"
#include "runtime/info_sink.h"
#include "tree/tree_builder.h"

namespace esslc {

class SymbolTable;
class TreeNode;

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
  TreeNode* root() const { return context_.treeRoot; }
  bool madeUserCall() const { return context_.madeUserCall; }
  void postProcess() { builder_.postProcess(context_.treeRoot); }
  // Forgets the tree; its memory goes with the pool scope (its nodes hold
  // nothing outside the pool).
  void removeTree();

 private:
  TreeBuilder builder_;
  ParseContext context_;
};

}  // namespace esslc
