// The hash by which a harness sends a small share of its inputs down an expensive path. It covers
// every byte, so a mutation of any byte can move an input in or out of the share, and the share of
// runs holds whatever the corpus holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantaline::fuzz {

// FNV-1a over the whole input.
inline uint32_t inputHash(const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i)
    hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

}  // namespace vantaline::fuzz
