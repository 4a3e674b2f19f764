#include "compiler/front_end.h"

#include "frontend/parse_strings.h"

namespace esslc {

FrontEnd::FrontEnd(SymbolTable& table, const ExtensionBehavior& extensions, int shaderKind, ShaderSpec spec,
                   int options, const char* sourcePath, InfoSink& infoSink)
    : builder_(infoSink), context_(table, extensions, builder_, shaderKind, spec, options, sourcePath, infoSink) {
  setCurrentParseContext(&context_);
}

// The cell would otherwise point at a destroyed context until the next parse.
FrontEnd::~FrontEnd() { setCurrentParseContext(nullptr); }

bool FrontEnd::parse(const char* const* strings, const int* lengths, int count) {
  return parseStrings(count, strings, lengths, context_) == 0;
}

void FrontEnd::removeTree() {
  if (context_.treeRoot == nullptr) return;
  builder_.removeTree(context_.treeRoot);
  context_.treeRoot = nullptr;
}

}  // namespace esslc
