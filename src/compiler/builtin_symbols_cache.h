// The process-wide cache of built-in symbol sets: the first construction for
// a shader kind, rule set and resource record parses the built-ins, every
// later one with the same arguments takes the same read-only set, so a
// construction costs a lookup instead of a parse.
//
// Constructions on any number of threads may ask at once: the cache is
// locked only to look up and to insert; a set is parsed outside the lock
// (two threads asking for a new key at once may both parse it, and one
// result is dropped). The cache keeps at most kMaxCachedBuiltInSets sets and
// drops the one used longest ago to make room; compilers hold their set
// themselves, so a dropped set lives on until its last compiler goes.
// ShFinalize empties the cache.
#pragma once

#include <cstddef>
#include <memory>

#include "compiler/builtin_symbols.h"
#include "esslc.h"

namespace esslc {

// Hosts construct with one or two resource records per shader kind; one
// that keeps inventing records still pays a parse per construction, but the
// cache never holds more than this many sets (about 300 KiB each).
constexpr std::size_t kMaxCachedBuiltInSets = 16;

// The set for these arguments, parsed now if the cache has none; null when
// the built-ins do not parse with these resources (such a key is not kept).
std::shared_ptr<const BuiltInSymbols> sharedBuiltIns(int shaderKind, ShaderSpec spec,
                                                     const BuiltInResources& resources);

// Drops every set the cache holds.
void releaseSharedBuiltIns();
// How many sets the cache holds now.
std::size_t cachedBuiltInSetCount();

}  // namespace esslc
