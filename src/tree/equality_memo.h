// Verdicts of == between large constants, remembered for one compile.
//
// Every use of a constant variable shares the variable's cells, so a shader
// that compares a large structure constant at each of thousands of uses would
// pay the structure's size at every one of them. A verdict depends only on
// the cells, which never change once a constant is made, so it is kept under
// the cells' addresses and their count and found again in constant time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "runtime/pool_containers.h"
#include "tree/constant_union.h"

namespace esslc {

class EqualityMemo {
 public:
  // Comparisons of fewer cells cost less than a lookup; they are not kept.
  static constexpr int32_t kMinimumCells = 64;

  // The verdict kept for count cells at left and right, or null.
  const bool* find(const ConstantUnion* left, const ConstantUnion* right, int32_t count) const {
    if (!verdicts_) return nullptr;
    auto found = verdicts_->find(Key{left, right, count});
    return found == verdicts_->end() ? nullptr : &found->second;
  }
  // The map lives in the pool current at the first verdict: the compile's.
  void remember(const ConstantUnion* left, const ConstantUnion* right, int32_t count, bool equal) {
    if (!verdicts_) verdicts_ = new (newFromCurrentPool(sizeof(Map))) Map();
    verdicts_->emplace(Key{left, right, count}, equal);
  }

 private:
  struct Key {
    const ConstantUnion* left;
    const ConstantUnion* right;
    int32_t count;
    bool operator==(const Key& other) const {
      return left == other.left && right == other.right && count == other.count;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      std::size_t hash = std::hash<const void*>{}(key.left);
      hash = hash * 31 + std::hash<const void*>{}(key.right);
      return hash * 31 + static_cast<std::size_t>(key.count);
    }
  };
  using Map = PoolHashMap<Key, bool, KeyHash>;

  Map* verdicts_ = nullptr;
};

}  // namespace esslc
