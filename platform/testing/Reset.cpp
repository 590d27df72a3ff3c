#include "platform/testing/Reset.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform::testing {

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::function<void()>>> resets;
};
Registry& registry() {
  static auto* r = new Registry();
  return *r;
}
}  // namespace

void registerReset(const std::string& name, std::function<void()> reset) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  for (auto& entry : r.resets) {
    if (entry.first == name) {
      entry.second = std::move(reset);
      return;
    }
  }
  r.resets.emplace_back(name, std::move(reset));
}

void resetAll() {
  std::vector<std::function<void()>> copy;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& entry : r.resets)
      copy.push_back(entry.second);
  }
  // Run outside the lock: a reset may register further state.
  for (auto& reset : copy)
    reset();
}

}  // namespace platform::testing
