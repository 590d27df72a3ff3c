// ZQLeadPair: the two electrode-contact states of the six-lead recorder (lead I in `first`, lead
// II in `second`), carried from its view model to the recording screen. Equal when both states
// are; the hash is first XOR second. ZQLeadValuesObject wraps one six-lead frame as an object,
// the value the recording view models publish for each preview frame. Both travel as objects
// inside a Value.
#pragma once

#include <cstdint>

#include "../recording/ECGFrame.h"
#include "platform/foundation/Object.h"

namespace ritmova {

class ZQLeadPair : public platform::Object {
 public:
  ZQLeadPair(uint64_t first, uint64_t second) : first(first), second(second) {}
  uint64_t first = 0;
  uint64_t second = 0;
  bool isEqual(const ZQLeadPair* other) const {
    return other && other->first == first && other->second == second;
  }
  uint64_t hash() const { return first ^ second; }
  friend bool operator==(const ZQLeadPair& a, const ZQLeadPair& b) { return a.isEqual(&b); }
};

class ZQLeadValuesObject : public platform::Object {
 public:
  explicit ZQLeadValuesObject(const ECGFrame& frame) : frame(frame) {}
  ECGFrame frame;
};

}  // namespace ritmova
