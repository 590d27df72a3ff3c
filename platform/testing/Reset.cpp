/*
 * Keeps two named lists of functions behind one mutex and runs them in two passes, the resets
 * first and the after-reset steps second. Registering replaces or appends an entry under the lock;
 * resetAll() copies both lists under the same lock and then calls the copies without it.
 */
#include "platform/testing/Reset.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform::testing {

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::function<void()>>> resets;
  std::vector<std::pair<std::string, std::function<void()>>> afterResets;
};

void put(std::vector<std::pair<std::string, std::function<void()>>>& list,
         const std::string& name,
         std::function<void()> step) {
  for (auto& entry : list) {
    if (entry.first == name) {
      // Replacing in place keeps the entry's position, so registering a name again does not change
      // the running order.
      entry.second = std::move(step);
      return;
    }
  }
  list.emplace_back(name, std::move(step));
}
Registry& registry() {
  // Created on first use and never deleted, so it can be used during static initialisation and
  // also during static destruction.
  static auto* r = new Registry();
  return *r;
}
}  // namespace

void registerReset(const std::string& name, std::function<void()> reset) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  put(r.resets, name, std::move(reset));
}

void registerAfterReset(const std::string& name, std::function<void()> step) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  put(r.afterResets, name, std::move(step));
}

void resetAll() {
  // Both lists are copied before anything runs, so a function registered by a reset first runs at
  // the next resetAll().
  std::vector<std::function<void()>> copy;
  std::vector<std::function<void()>> after;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& entry : r.resets)
      copy.push_back(entry.second);
    for (auto& entry : r.afterResets)
      after.push_back(entry.second);
  }
  // Run outside the lock: a reset may register further state.
  for (auto& reset : copy)
    reset();
  for (auto& step : after)
    step();
}

}  // namespace platform::testing
