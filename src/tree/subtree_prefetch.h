// Fetching a statement's memory ahead of a walk over a large tree.
//
// The parse builds each node after its children, so the nodes of one
// statement at global level (a function definition, a declaration), with the
// lists and names they hold, are the compile's pool allocations made between
// the previous statement's node and its own. A walk visits
// them in no order the processor can guess, and on a tree far larger than the
// cache every node's first load misses. A walk that fetches the next
// statement's memory a few lines at a time while it visits the current one
// finds it in the cache.
//
// Addresses are only hints here: pool pages need not lie side by side, and a
// prefetch of memory the compile does not own is harmless, so a span that
// looks wrong is cut short rather than trusted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tree/intermediate.h"

namespace esslc {

class SubtreePrefetcher {
 public:
  // The walk is about to visit statements, the children of a translation
  // unit. A tree that fits the cache gains nothing from fetching ahead.
  void begin(const TreeNodeList& statements) {
    enabled_ = false;
    next_ = end_ = laterNext_ = laterEnd_ = 0;
    if (statements.size() < 2 || !statements.front() || !statements.back()) return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(statements.front());
    const uintptr_t last = reinterpret_cast<uintptr_t>(statements.back());
    enabled_ = (last > first ? last - first : first - last) > kCachedTree;
  }

  // Whether begin found the tree large enough to fetch ahead in.
  bool enabled() const { return enabled_; }

  // The walk is about to visit statement index of the list begin was given:
  // fetch the memory of the statement after it. Pool pages are filled
  // upwards but need not follow each other upwards (a page given back is
  // taken again in either order), so where the two statements are not close
  // in that order, the statement's memory is looked for in the page of each
  // end: above the one statement and below the other.
  void startStatement(const TreeNodeList& statements, std::size_t index) {
    if (!enabled_ || index + 1 >= statements.size() || !statements[index + 1] || !statements[index]) return;
    const uintptr_t self = reinterpret_cast<uintptr_t>(statements[index + 1]) + kLine;
    const uintptr_t before = reinterpret_cast<uintptr_t>(statements[index]);
    if (before < self && self - before <= kMaxSpan) {
      setSpan(before, self);
      laterNext_ = laterEnd_ = 0;
      return;
    }
    setSpan(self > kPage ? self - kPage : 0, self);
    laterNext_ = before & ~(kLine - 1);
    laterEnd_ = before + kPage;
  }

  // One visit's share of the fetching: the span is spread over the visits of
  // a statement, so the fetches overlap the walk instead of queueing at once.
  void step() {
    if (next_ >= end_) return;
    const char* line = reinterpret_cast<const char*>(next_);
    __builtin_prefetch(line);
    __builtin_prefetch(line + kLine);
    __builtin_prefetch(line + 2 * kLine);
    __builtin_prefetch(line + 3 * kLine);
    next_ += 4 * kLine;
    if (next_ >= end_ && laterNext_ < laterEnd_) {
      setSpan(laterNext_, laterEnd_);
      laterNext_ = laterEnd_ = 0;
    }
  }

 private:
  void setSpan(uintptr_t start, uintptr_t end) {
    next_ = start & ~(kLine - 1);
    end_ = end;
  }

  static constexpr uintptr_t kLine = 64;
  // The compile's pool page.
  static constexpr uintptr_t kPage = 8 * 1024;
  // Beyond this much memory from the first statement to the last, the tree
  // no longer stays in a core's cache from one walk to the next.
  static constexpr uintptr_t kCachedTree = 512 * 1024;
  // A statement rarely needs more; a larger gap is more likely two pool
  // pages apart.
  static constexpr uintptr_t kMaxSpan = 32 * 1024;
  bool enabled_ = false;
  uintptr_t next_ = 0;
  uintptr_t end_ = 0;
  // A second span, fetched after the first.
  uintptr_t laterNext_ = 0;
  uintptr_t laterEnd_ = 0;
};

}  // namespace esslc
