// The names a pass over the tree meets, each with a record of what it knows
// about it. Every symbol use and call asks about its name, so a lookup is an
// inline hash and a probe of an open-addressed table, not a library call and
// a walk of a bucket list. The records are kept in the order their names
// were first met; a record is known by its index, which stays valid as the
// table grows (a pointer to it does not).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/pool_containers.h"
#include "runtime/short_name_hash.h"

namespace esslc {

template <class Facts>
class NameTable {
 public:
  struct Entry {
    std::string_view name;
    uint32_t hash;
    Facts facts;
  };

  // The index of name's record, made empty when name is new.
  std::size_t indexOf(std::string_view name) {
    if (slots_.empty()) {
      slots_.assign(kFirstSlots, 0);
      entries_.reserve(kFirstSlots / 2);
    }
    const uint32_t hash = hashOf(name);
    std::size_t slot = slotOf(name, hash);
    if (slots_[slot] != 0) return slots_[slot] - 1;
    entries_.push_back(Entry{name, hash, Facts{}});
    slots_[slot] = entries_.size();
    // At most half full, so that probes stay short.
    if (2 * entries_.size() > slots_.size()) grow();
    return entries_.size() - 1;
  }
  Facts& operator[](std::string_view name) { return entries_[indexOf(name)].facts; }
  Facts& at(std::size_t index) { return entries_[index].facts; }

  // The record of name; null when it was never met.
  const Facts* find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const std::size_t slot = slotOf(name, hashOf(name));
    return slots_[slot] != 0 ? &entries_[slots_[slot] - 1].facts : nullptr;
  }
  Facts* find(std::string_view name) {
    return const_cast<Facts*>(static_cast<const NameTable*>(this)->find(name));
  }

  // The records in the order their names were met. Adding a name while
  // walking them moves them.
  PoolVector<Entry>& entries() { return entries_; }

 private:
  static constexpr std::size_t kFirstSlots = 32;

  static uint32_t hashOf(std::string_view text) {
    const uint64_t hash = fnv1a(text);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  // The slot that holds name, or the empty one where it would go.
  std::size_t slotOf(std::string_view name, uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::size_t held = slots_[slot];
      if (held == 0) return slot;
      const Entry& entry = entries_[held - 1];
      if (entry.hash == hash && entry.name == name) return slot;
    }
  }

  void grow() {
    slots_.assign(2 * slots_.size(), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t slot = entries_[i].hash & mask;
      while (slots_[slot] != 0) slot = (slot + 1) & mask;
      slots_[slot] = i + 1;
    }
  }

  PoolVector<Entry> entries_;
  // Index + 1 of the record in each slot; 0 for an empty slot.
  PoolVector<std::size_t> slots_;
};

}  // namespace esslc
