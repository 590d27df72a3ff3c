// Helpers shared by the dispatch tests: a thread-safe trace of events, and a fixture that runs
// each test on a fresh virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace dispatchtest {

class Trace {
 public:
  void add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::string str() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (auto& e : events_)
      out += (out.empty() ? "" : " ") + e;
    return out;
  }
  size_t count(const std::string& event) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : events_)
      n += e == event;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

// Virtual milliseconds since the clock was installed.
inline std::string vms() {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
          .count());
}

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
  platform::testing::VirtualClockScope clock;
};

}  // namespace dispatchtest
