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

// The nodes hold nothing outside the pool, so the tree needs no walk: the
// pool scope of the compile or the construction takes it. On a large shader
// the walk was a tenth of the compile, all of it cache misses.
void FrontEnd::removeTree() { context_.treeRoot = nullptr; }

}  // namespace esslc
