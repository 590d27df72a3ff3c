// SCDebug: diagnostics of the library's own process.
#pragma once

#include <cstdint>

namespace sonolink {

class SCDebug {
 public:
  // The process's resident memory in bytes; 0 (with an error line) when it cannot be read.
  static uint64_t getAppMemory();
};

}  // namespace sonolink
