// Test helper: runs a test under a fixed default time zone and restores the platform afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"

namespace vantaline::testing {

// Seconds since 1970 of 2024-01-31 12:30:45 UTC and friends, for local wall times in the zones the
// tests use (no daylight saving in January or early March in any of them).
struct ZoneCase {
  const char* identifier;
  int64_t secondsFromGMT;
};
inline constexpr ZoneCase kZones[] = {{"UTC", 0},
                                      {"Europe/Berlin", 3600},
                                      {"America/New_York", -18000},
                                      {"Asia/Tokyo", 32400}};

inline void useTimeZone(const std::string& identifier) {
  auto zone = platform::TimeZone::create(identifier);
  ASSERT_TRUE(zone.has_value()) << identifier;
  platform::TimeZone::setDefault(*zone);
}

class FixedTimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override { useTimeZone("Europe/Berlin"); }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    platform::testing::resetAll();
  }
};

}  // namespace vantaline::testing
