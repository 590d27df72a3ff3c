// MemoryMapDefinitionCheck: looks over a device model's definition and memory maps once they are
// loaded and names every problem that would make the model unusable, in plain words, so that a
// broken device folder is reported when it is loaded instead of failing later in the middle of a
// transfer. It checks: the four documents are present (a document that is missing or is not valid
// JSON is absent); the sections "model" and "memory_map" exist; keys that hold numbers in the
// documents are JSON numbers, not texts; memory addresses fit the 20 bits of a memory access;
// record and setting-block sizes fit one read frame; data pointer ranges have max >= min.
#pragma once

#include <string>
#include <vector>

#include "memorymap/MBRTMemoryMapAnalyzer.h"

namespace velmo {

class MemoryMapDefinitionCheck {
 public:
  // The largest address a memory access can carry.
  static constexpr int64_t kMaxAddress = 0xFFFFF;

  // Every problem found, one sentence each; empty when the model is usable.
  static std::vector<std::string> check(const MBRTMemoryMapAnalyzer& analyzer);
};

}  // namespace velmo
