// The index check of the kit's indexed accessors: an index at or past the length raises
// NSRangeException naming the method, as the platform's collections do.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

inline void checkECGIndex(uint64_t index, uint64_t length, const char* method) {
  if (index >= length) {
    throw platform::Exception("NSRangeException",
                              std::string(method) + ": index " + std::to_string(index) +
                                  " beyond bounds of length " + std::to_string(length));
  }
}

}  // namespace ritmova
