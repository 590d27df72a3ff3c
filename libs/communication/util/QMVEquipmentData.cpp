/*
 * Formats a number as hexadecimal key text.
 */
#include "util/QMVEquipmentData.h"

#include <cinttypes>
#include <cstdio>

namespace velmo {

std::string QMVEquipmentData::keyOfValue(int64_t value) {
  // Room for the longest result, 16 digits and the terminator.
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%" PRIx64, static_cast<uint64_t>(value));
  return buffer;
}

}  // namespace velmo
