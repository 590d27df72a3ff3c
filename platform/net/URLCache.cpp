/*
 * Holds two byte limits for the whole process, with a mutex around each read and write. The one
 * instance is built on first use and never deleted, so its registered reset can keep a plain
 * pointer to it.
 */
#include "platform/net/URLCache.h"

#include "platform/testing/Reset.h"

namespace platform::net {

URLCache& URLCache::shared() {
  static URLCache* cache = [] {
    auto* made = new URLCache();
    platform::testing::registerReset("platform.net.URLCache", [made] {
      std::lock_guard lock(made->mutex_);
      // These repeat the initial values in the class and must change together with them.
      made->memoryCapacity_ = 512 * 1024;
      made->diskCapacity_ = 10 * 1024 * 1024;
    });
    return made;
  }();
  return *cache;
}

uint64_t URLCache::memoryCapacity() const {
  std::lock_guard lock(mutex_);
  return memoryCapacity_;
}

void URLCache::setMemoryCapacity(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  memoryCapacity_ = bytes;
}

uint64_t URLCache::diskCapacity() const {
  std::lock_guard lock(mutex_);
  return diskCapacity_;
}

void URLCache::setDiskCapacity(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  diskCapacity_ = bytes;
}

}  // namespace platform::net
