#include "compiler/front_end.h"

namespace esslc {

FrontEnd::FrontEnd(SymbolTable& table, const ExtensionBehavior& extensions, int shaderKind, ShaderSpec spec,
                   int options, const char* sourcePath, InfoSink& infoSink)
    : builder_(infoSink), context_(table, extensions, builder_, shaderKind, spec, options, sourcePath, infoSink) {
  setCurrentParseContext(&context_);
}

// The cell would otherwise point at a destroyed context until the next parse.
FrontEnd::~FrontEnd() { setCurrentParseContext(nullptr); }

// Until the parser's entry point exists every parse "succeeds" without a
// tree: the built-ins load (empty) and every compile fails for want of a root.
bool FrontEnd::parse(const char* const*, const int*, int) { return true; }

void FrontEnd::removeTree() {
  if (context_.treeRoot == nullptr) return;
  builder_.removeTree(context_.treeRoot);
  context_.treeRoot = nullptr;
}

}  // namespace esslc
