// The older app's readings mapped to this app's records: every blood-pressure quantity of a group
// by its index id, the values as they are scaled and truncated, the measurement modes, the flags,
// the manual entries, values no field can hold, and the time zone a reading is stored with (the
// phone's daylight saving, the named zone at the reading's moment).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "migration/TDGlobalVitalDataMapper.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"

namespace apptest::migrationmapping {
namespace {

using vantaline::BloodPressure;
using vantaline::TDGlobalVitalDataMapper;
using vantaline::VitalDataForMigration;

// 2024-01-15 12:00 UTC and 2024-07-15 12:00 UTC, in seconds.
constexpr double kJanuary = 1'705'320'000;
constexpr double kJuly = 1'721'044'800;

VitalDataForMigration value(uint32_t index, int64_t measurement, int64_t exponent = 0) {
  VitalDataForMigration v;
  v.startDate = kJanuary * 1000;
  v.deviceType = "VBP-200";
  v.serialId = "SER-9";
  v.timeZone = "Europe/Berlin";
  v.indexId = index;
  v.measurement = measurement;
  v.exponent = exponent;
  return v;
}

class MigrationMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kJuly));
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    harness_.reset();
  }
  BloodPressure mapped(const std::vector<VitalDataForMigration>& group) {
    auto readings = mapper_.mapBloodPressure({group});
    EXPECT_EQ(readings.size(), 1u);
    return readings.empty() ? BloodPressure() : readings.front();
  }

  std::optional<platform::ui::AppHarness> harness_;
  TDGlobalVitalDataMapper mapper_;
};

// The index ids are those of the shipped table (systolic 1 ... measurement mode 18).
TEST_F(MigrationMappingTest, EachQuantityLandsInItsFieldScaledAndTruncated) {
  struct Case {
    const char* name;
    VitalDataForMigration value;
    std::function<int64_t(const BloodPressure&)> field;
    int64_t expected;
  };
  const std::vector<Case> cases = {
      {"systolic 1234e-1 truncated", value(1, 1234, -1), &BloodPressure::systolic, 123},
      {"diastolic", value(2, 81), &BloodPressure::diastolic, 81},
      {"pulse", value(3, 64), &BloodPressure::pulse, 64},
      {"mean arterial pressure 9e1", value(15, 9, 1), &BloodPressure::meanArterialPressure, 90},
      {"irregular heartbeat 1", value(6, 1), &BloodPressure::irregularFlag, 1},
      {"irregular heartbeat 2 is no flag", value(6, 2), &BloodPressure::irregularFlag, 0},
      {"movement error 1", value(7, 1), &BloodPressure::movementFlag, 1},
      {"cuff wrap guide keeps its number", value(8, 2), &BloodPressure::cuffFlag, 2},
      {"mode 4", value(18, 4), &BloodPressure::measurementMode, 5},
      {"mode 514", value(18, 514), &BloodPressure::measurementMode, 2},
      {"mode 2050", value(18, 2050), &BloodPressure::measurementMode, 3},
      {"mode 2562", value(18, 2562), &BloodPressure::measurementMode, 4},
      {"another mode stays", value(18, 7), &BloodPressure::measurementMode, 7},
      {"possible AFib", value(16, 1), &BloodPressure::atrialFibrillationDetection, 1},
      {"an unknown index is skipped", value(99, 150), &BloodPressure::systolic,
       BloodPressure().systolic()},
      {"a value beyond 64 bits is skipped", value(1, 9, 30), &BloodPressure::systolic,
       BloodPressure().systolic()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.field(mapped({c.value})), c.expected);
  }
  // Two values of one quantity: the later wins.
  EXPECT_EQ(mapped({value(1, 120), value(1, 130)}).systolic(), 130);
}

TEST_F(MigrationMappingTest, TheGroupsFirstValueGivesTheReadingsDeviceAndManualMark) {
  auto manual = value(1, 120);
  manual.deviceType = "MBRT";
  const auto entered = mapped({manual, value(2, 80)});
  EXPECT_TRUE(entered.isManual());
  EXPECT_EQ(entered.deviceModel(), "MBRT");
  EXPECT_EQ(entered.diastolic(), 80);
  const auto measured = mapped({value(1, 120), manual});
  EXPECT_FALSE(measured.isManual());
  EXPECT_EQ(measured.deviceModel(), "VBP-200");
  EXPECT_EQ(measured.deviceSerialID(), "SER-9");
  EXPECT_EQ(measured.startDate(), static_cast<int64_t>(kJanuary * 1000));
  EXPECT_TRUE(mapper_.mapBloodPressure({}).empty());
}

// Migrated in July: a phone without daylight saving stores the named zone's offset of the
// reading's January day; a phone whose daylight saving differs between then and now stores its
// own offset corrected by the difference, whatever zone the reading names.
TEST_F(MigrationMappingTest, AReadingKeepsTheOffsetInForceWhenItWasTaken) {
  struct Case {
    const char* phone;
    const char* readingZone;
    // None: the record's own default (the phone's offset now).
    std::optional<std::string> timeZone;
  };
  const std::vector<Case> cases = {
      {"Asia/Tokyo", "Europe/Berlin", "3600"},
      {"Asia/Tokyo", "America/New_York", "-18000"},
      {"Europe/Berlin", "Asia/Tokyo", "3600"},
      {"Asia/Tokyo", "Nowhere/Unknown", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.phone) + " " + c.readingZone);
    platform::TimeZone::setDefault(platform::TimeZone::create(c.phone));
    auto first = value(1, 120);
    first.timeZone = c.readingZone;
    const auto reading = mapped({first});
    const std::string expected = c.timeZone.value_or(BloodPressure().timeZone());
    EXPECT_EQ(reading.timeZone(), expected);
    const int64_t offset = std::stoll(expected);
    EXPECT_EQ(reading.measurementLocalDate(), reading.startDate() + offset * 1000);
  }
}

}  // namespace
}  // namespace apptest::migrationmapping
