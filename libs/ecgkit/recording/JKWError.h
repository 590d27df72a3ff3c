// JKWError: the errors of the recording-file reader, in the domain "JKWErrorDomain", with the
// reader's status as the code (0 read, 1 cannot be opened, 2 no magic, 3 no lead I or II samples
// or no format block, 4 a checksum mismatch) and no user information.
#pragma once

#include <cstdint>

#include "platform/foundation/Error.h"

namespace ritmova {

inline constexpr const char* JKWErrorDomain = "JKWErrorDomain";

class JKWError {
 public:
  // errorWithCode: / initWithCode:
  static platform::Error errorWithCode(uint64_t code) {
    return platform::Error(JKWErrorDomain, static_cast<int64_t>(code));
  }
};

}  // namespace ritmova
