// Strings and containers whose storage comes from a pool: the pool that was
// current on the thread when the container was constructed. Releasing storage
// does nothing; it comes back when the pool scope is popped.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"

namespace esslc {

template <class T>
class PoolStlAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  PoolStlAllocator() : pool_(currentPool()) {}
  explicit PoolStlAllocator(PoolAllocator* pool) : pool_(pool) {}
  template <class U>
  PoolStlAllocator(const PoolStlAllocator<U>& other) : pool_(other.pool()) {}

  // A copied container draws from the pool current at the copy, like any
  // other container made then.
  PoolStlAllocator select_on_container_copy_construction() const { return PoolStlAllocator(); }

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) std::abort();
    // A container made while no pool was current has nowhere to grow.
    if (pool_ == nullptr) abortWithoutPool();
    return static_cast<T*>(pool_->allocate(count * sizeof(T)));
  }
  void deallocate(T*, std::size_t) {}

  PoolAllocator* pool() const { return pool_; }

  template <class U>
  bool operator==(const PoolStlAllocator<U>& other) const { return pool_ == other.pool(); }
  template <class U>
  bool operator!=(const PoolStlAllocator<U>& other) const { return pool_ != other.pool(); }

 private:
  PoolAllocator* pool_;
};

using PoolString = std::basic_string<char, std::char_traits<char>, PoolStlAllocator<char>>;

template <class T>
using PoolVector = std::vector<T, PoolStlAllocator<T>>;

template <class Key, class Value, class Compare = std::less<Key>>
using PoolMap = std::map<Key, Value, Compare, PoolStlAllocator<std::pair<const Key, Value>>>;

template <class Key, class Compare = std::less<Key>>
using PoolSet = std::set<Key, Compare, PoolStlAllocator<Key>>;

// Hashed containers for lookups that need no order. Bucket arrays a rehash
// leaves behind stay in the pool until it is reset, like any pool memory.
template <class Key, class Value, class Hash = std::hash<Key>>
using PoolHashMap =
    std::unordered_map<Key, Value, Hash, std::equal_to<Key>, PoolStlAllocator<std::pair<const Key, Value>>>;

template <class Key, class Hash = std::hash<Key>>
using PoolHashSet = std::unordered_set<Key, Hash, std::equal_to<Key>, PoolStlAllocator<Key>>;

// Allocates a pool string holding a copy of text on the current pool.
inline PoolString* newPoolString(const char* text) { return new (newFromCurrentPool(sizeof(PoolString))) PoolString(text); }
inline PoolString* newPoolString(std::string_view text) {
  return new (newFromCurrentPool(sizeof(PoolString))) PoolString(text.data(), text.size());
}
// A copy of text on the current pool, or null for null.
inline PoolString* newPoolCopy(const PoolString* text) { return text ? newPoolString(std::string_view(*text)) : nullptr; }

// The empty pool string, for accessors of members that may hold no string.
inline const PoolString& emptyPoolString() {
  static const PoolString empty(PoolStlAllocator<char>(nullptr));
  return empty;
}

}  // namespace esslc
