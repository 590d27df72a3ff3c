// SequenceNumber: a stored pair of a user number within a device and the device's sequence number
// for that user. The paired-device record keeps a list of them. The record has no primary key and
// no index; both fields are stored. A record that was created and not yet filled holds the minimum
// 64-bit value in both fields.
#pragma once

#include <cstdint>
#include <limits>

namespace vantaline {

struct SequenceNumber {
  int64_t user = std::numeric_limits<int64_t>::min();
  int64_t value = std::numeric_limits<int64_t>::min();

  friend bool operator==(const SequenceNumber&, const SequenceNumber&) = default;
};

}  // namespace vantaline
