// The built-in symbols of one shader kind, rule set and resource record,
// parsed once and from then on only read: level 0 of every compiler made with
// those arguments (builtin_symbols_cache.h hands one set to all of them).
//
// The set owns the pool its parse allocated from, so its symbols, types and
// strings stay valid as long as any compiler holds the set. Nothing in a set
// changes after build returns: the caches inside its types are filled while
// the set is built, and compiles insert only into their own levels above it.
// That is what lets compilers on different threads share it without a lock.
#pragma once

#include <memory>

#include "esslc.h"
#include "runtime/pool_allocator.h"
#include "types/symbol_table.h"

namespace esslc {

class BuiltInSymbols {
 public:
  static constexpr uint32_t kPoolPageSize = 8192;
  static constexpr uint32_t kPoolAlignment = 16;

  // Parses the built-in texts into a new set; null when they do not parse
  // (resource values can make a constant's text invalid).
  static std::unique_ptr<BuiltInSymbols> build(int shaderKind, ShaderSpec spec, const BuiltInResources& resources);

  BuiltInSymbols(const BuiltInSymbols&) = delete;
  BuiltInSymbols& operator=(const BuiltInSymbols&) = delete;

  // What a compiler's symbol table starts from.
  const SymbolTable::BuiltInScope& scope() const { return scope_; }

 private:
  BuiltInSymbols() : pool_(kPoolPageSize, kPoolAlignment) {}
  bool parse(int shaderKind, ShaderSpec spec, const BuiltInResources& resources);

  PoolAllocator pool_;
  SymbolTable::BuiltInScope scope_;
};

}  // namespace esslc
