// URLCache: the process's shared cache of HTTP answers, as far as its limits. The HTTP client of
// this platform keeps no answers on disk or in memory, so the limits are what an application asks
// for and what a caching client must not exceed: a disk capacity of 0 means no answer is ever
// written to disk.
#pragma once

#include <cstdint>
#include <mutex>

namespace platform::net {

class URLCache {
 public:
  static URLCache& shared();

  // Bytes; the platform's defaults are 512 KiB in memory and 10 MiB on disk.
  uint64_t memoryCapacity() const;
  void setMemoryCapacity(uint64_t bytes);
  uint64_t diskCapacity() const;
  void setDiskCapacity(uint64_t bytes);

 private:
  URLCache() = default;

  mutable std::mutex mutex_;
  uint64_t memoryCapacity_ = 512 * 1024;
  uint64_t diskCapacity_ = 10 * 1024 * 1024;
};

}  // namespace platform::net
