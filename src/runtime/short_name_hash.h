// FNV-1a over a name's characters. The names the passes look up are mostly
// a few characters long, where this beats a library hash call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace esslc {

inline uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// For hashed containers keyed by names.
struct ShortNameHash {
  std::size_t operator()(std::string_view text) const {
    const uint64_t hash = fnv1a(text);
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
};

}  // namespace esslc
