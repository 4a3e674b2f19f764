#include "compiler/builtin_symbols_cache.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace esslc {

namespace {

// A new field of the record must join the key below.
static_assert(sizeof(BuiltInResources) == 9 * sizeof(int), "the cache key compares every resource field");

struct BuiltInKey {
  int shaderKind;
  ShaderSpec spec;
  BuiltInResources resources;

  bool operator==(const BuiltInKey& other) const {
    const BuiltInResources& a = resources;
    const BuiltInResources& b = other.resources;
    return shaderKind == other.shaderKind && spec == other.spec && a.maxVertexAttribs == b.maxVertexAttribs &&
           a.maxVertexUniformVectors == b.maxVertexUniformVectors && a.maxVaryingVectors == b.maxVaryingVectors &&
           a.maxVertexTextureImageUnits == b.maxVertexTextureImageUnits &&
           a.maxCombinedTextureImageUnits == b.maxCombinedTextureImageUnits &&
           a.maxTextureImageUnits == b.maxTextureImageUnits &&
           a.maxFragmentUniformVectors == b.maxFragmentUniformVectors && a.maxDrawBuffers == b.maxDrawBuffers &&
           a.standardDerivatives == b.standardDerivatives;
  }
};

struct CacheEntry {
  BuiltInKey key;
  std::shared_ptr<const BuiltInSymbols> set;
  uint64_t lastUse;
};

// A handful of entries: a linear search costs nothing next to a compile.
class BuiltInCache {
 public:
  std::shared_ptr<const BuiltInSymbols> find(const BuiltInKey& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    CacheEntry* entry = entryFor(key);
    if (!entry) return nullptr;
    entry->lastUse = ++useCounter_;
    return entry->set;
  }

  // Keeps set under key unless another thread has meanwhile; returns the set
  // the cache holds for key.
  std::shared_ptr<const BuiltInSymbols> insert(const BuiltInKey& key, std::shared_ptr<const BuiltInSymbols> set) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (CacheEntry* entry = entryFor(key)) {
      entry->lastUse = ++useCounter_;
      return entry->set;
    }
    if (entries_.size() >= kMaxCachedBuiltInSets) dropLeastRecentlyUsed();
    entries_.push_back({key, set, ++useCounter_});
    return set;
  }

  void clear() {
    std::vector<CacheEntry> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped.swap(entries_);
    }
    // The sets' pools are released here, outside the lock.
  }

  std::size_t size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
  }

 private:
  CacheEntry* entryFor(const BuiltInKey& key) {
    for (CacheEntry& entry : entries_) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }

  void dropLeastRecentlyUsed() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->lastUse < oldest->lastUse) oldest = it;
    }
    entries_.erase(oldest);
  }

  std::mutex mutex_;
  std::vector<CacheEntry> entries_;
  uint64_t useCounter_ = 0;
};

// Never destroyed: at the end of the process the thread-local state that a
// pool hands its pages back to may already be gone. ShFinalize empties it.
BuiltInCache& cache() {
  static BuiltInCache* const instance = new BuiltInCache();
  return *instance;
}

}  // namespace

std::shared_ptr<const BuiltInSymbols> sharedBuiltIns(int shaderKind, ShaderSpec spec,
                                                     const BuiltInResources& resources) {
  const BuiltInKey key{shaderKind, spec, resources};
  if (std::shared_ptr<const BuiltInSymbols> found = cache().find(key)) return found;
  std::shared_ptr<const BuiltInSymbols> built = BuiltInSymbols::build(shaderKind, spec, resources);
  if (!built) return nullptr;
  return cache().insert(key, std::move(built));
}

void releaseSharedBuiltIns() { cache().clear(); }

std::size_t cachedBuiltInSetCount() { return cache().size(); }

}  // namespace esslc
