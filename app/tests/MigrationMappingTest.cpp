// The older app's readings mapped to this app's records: every quantity of a group by its index
// id (blood pressure, weight, temperature, blood oxygen), the values as they are scaled, kept or
// truncated, the measurement modes, the flags, the temperature units, the manual entries, values
// no field can hold, the ids without the bundle's index table, and the time zone a reading is
// stored with (the phone's daylight saving, the named zone at the reading's moment).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "migration/TDGlobalVitalDataMapper.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"

namespace apptest::migrationmapping {
namespace {

using vantaline::BloodOxygen;
using vantaline::BloodPressure;
using vantaline::TDGlobalVitalDataMapper;
using vantaline::Temperature;
using vantaline::VitalDataForMigration;
using vantaline::Weight;

// 2024-01-15 12:00 UTC and 2024-07-15 12:00 UTC, in seconds.
constexpr double kJanuary = 1'705'320'000;
constexpr double kJuly = 1'721'044'800;

VitalDataForMigration value(uint32_t index,
                            int64_t measurement,
                            int64_t exponent = 0,
                            uint32_t unit = 0) {
  VitalDataForMigration v;
  v.unit = unit;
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
    platform::Bundle::setResourceRoot({});
    if (!resources_.empty())
      std::filesystem::remove_all(resources_);
    harness_.reset();
  }
  // A bundle whose index table holds `table` (none at all when it is absent).
  void useIndexTable(const std::optional<std::string>& table) {
    if (resources_.empty())
      resources_ = platform::files::makeTemporaryDirectory("migration-indices");
    std::filesystem::remove(resources_ / "IndexValues.json");
    if (table) {
      ASSERT_TRUE(platform::files::writeFileAtomically(resources_ / "IndexValues.json",
                                                       platform::Data::fromString(*table)));
    }
    platform::Bundle::setResourceRoot(resources_);
  }
  BloodPressure mapped(const std::vector<VitalDataForMigration>& group) {
    auto readings = mapper_.mapBloodPressure({group});
    EXPECT_EQ(readings.size(), 1u);
    return readings.empty() ? BloodPressure() : readings.front();
  }

  std::optional<platform::ui::AppHarness> harness_;
  TDGlobalVitalDataMapper mapper_;
  std::filesystem::path resources_;
};

// What a group of each vital became, as text, so that one table covers them all.
struct Mapped {
  std::string bloodPressure;
  std::string weight;
  std::string temperature;
  std::string bloodOxygen;
};

std::string describe(const BloodPressure& r) {
  return "sys " + std::to_string(r.systolic()) + " dia " + std::to_string(r.diastolic());
}
std::string number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
std::string describe(const Weight& r) {
  return "kg " + number(r.measurement()) + " bmi " + number(r.bmi()) + " fat% " +
         number(r.bodyFatPercentage()) + " fat level " + number(r.bodyFatLevel()) + " rest " +
         number(r.restingMetabolism()) + " muscle% " + number(r.skeletalMusclePercentage()) +
         " muscle level " + number(r.skeletalMuscleLevel()) + " visceral " +
         number(r.visceralFatLevel()) + "/" + number(r.visceralFatLevelClassification());
}
std::string describe(const Temperature& r) {
  return number(r.temperature()) + " unit " + std::to_string(r.temperatureUnit()) + " celsius " +
         number(r.temperatureInCelsius());
}
std::string describe(const BloodOxygen& r) {
  return "spo2 " + std::to_string(r.oxygenLevel()) + " pulse " + std::to_string(r.pulse());
}
template <typename Record>
std::string single(const std::vector<Record>& records) {
  return records.size() == 1 ? describe(records.front())
                             : std::to_string(records.size()) + " records";
}
Mapped mapEach(TDGlobalVitalDataMapper& mapper, const std::vector<VitalDataForMigration>& group) {
  return {single(mapper.mapBloodPressure({group})), single(mapper.mapWeight({group})),
          single(mapper.mapTemperature({group})), single(mapper.mapBloodOxygen({group}))};
}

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

// The shipped ids: weight 0x0101..0x0109, blood oxygen 0x0601 and 0x0602, temperature 0x1302.
TEST_F(MigrationMappingTest, WeightTemperatureAndOxygenValuesLandInTheirFields) {
  const std::string emptyWeight = describe(Weight());
  struct Case {
    const char* name;
    std::vector<VitalDataForMigration> group;
    std::function<std::string(TDGlobalVitalDataMapper&, const std::vector<VitalDataForMigration>&)>
        map;
    std::string expected;
  };
  auto weight = [](TDGlobalVitalDataMapper& m, const std::vector<VitalDataForMigration>& g) {
    return single(m.mapWeight({g}));
  };
  auto temperature = [](TDGlobalVitalDataMapper& m, const std::vector<VitalDataForMigration>& g) {
    return single(m.mapTemperature({g}));
  };
  auto oxygen = [](TDGlobalVitalDataMapper& m, const std::vector<VitalDataForMigration>& g) {
    return single(m.mapBloodOxygen({g}));
  };
  const std::vector<Case> cases = {
      {"every weight quantity, unrounded",
       {value(0x0101, 70555, -3), value(0x0102, 1520), value(0x0103, 2), value(0x0104, 255, -1),
        value(0x0105, 2345, -2), value(0x0106, 331, -1), value(0x0107, 95, -1), value(0x0108, 3),
        value(0x0109, 1)},
       weight,
       "kg 70.555 bmi 23.45 fat% 25.5 fat level 2 rest 1520 muscle% 33.1 muscle level 1 visceral "
       "9.5/3"},
      {"a weight that is not finite is skipped", {value(0x0101, 1, 400)}, weight, emptyWeight},
      {"a blood-pressure value is no weight", {value(1, 120)}, weight, emptyWeight},
      {"212 in Fahrenheit", {value(0x1302, 212, 0, 0x2000)}, temperature, "212 unit 1 celsius 100"},
      {"212 in Celsius", {value(0x1302, 212, 0, 0x3000)}, temperature, "212 unit 0 celsius 212"},
      {"36.55 in Celsius",
       {value(0x1302, 36550, -3, 0x3000)},
       temperature,
       "36.55 unit 0 celsius 36.55"},
      {"no temperature value: the record's own",
       {value(0x1301, 365, -1, 0x3000)},
       temperature,
       describe(Temperature())},
      {"oxygen and pulse truncated",
       {value(0x0601, 979, -1), value(0x0602, 72)},
       oxygen,
       "spo2 97 pulse 72"},
      {"an oxygen level beyond 64 bits is skipped",
       {value(0x0601, 9, 30), value(0x0602, 60)},
       oxygen,
       "spo2 " + std::to_string(BloodOxygen().oxygenLevel()) + " pulse 60"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.map(mapper_, c.group), c.expected);
  }
}

// Weight and blood oxygen count as changed now and never uploaded; blood pressure and temperature
// keep their records' own stamps. Every vital takes the header of the group's first value.
TEST_F(MigrationMappingTest, EveryVitalTakesTheHeaderAndOnlyWeightAndOxygenAreStampedNow) {
  auto first = value(0x0101, 80);
  first.deviceType = "MBRT";
  const std::vector<VitalDataForMigration> group = {first, value(0x0601, 95), value(0x1302, 37)};
  const int64_t now = static_cast<int64_t>(kJuly) * 1000;
  auto check = [&](const auto& records, bool stamped, const auto& empty) {
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records.front();
    EXPECT_TRUE(r.isManual());
    EXPECT_EQ(r.deviceModel(), "MBRT");
    EXPECT_EQ(r.deviceSerialID(), "SER-9");
    EXPECT_EQ(r.startDate(), static_cast<int64_t>(kJanuary * 1000));
    EXPECT_EQ(r.timeZone(), "3600");
    EXPECT_EQ(r.measurementLocalDate(), r.startDate() + 3'600'000);
    EXPECT_EQ(r.updatedTimestamp(), stamped ? now : empty.updatedTimestamp());
    EXPECT_EQ(r.syncTimestamp(), stamped ? 0 : empty.syncTimestamp());
  };
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  {
    SCOPED_TRACE("weight");
    check(mapper_.mapWeight({group}), true, Weight());
  }
  {
    SCOPED_TRACE("blood oxygen");
    check(mapper_.mapBloodOxygen({group}), true, BloodOxygen());
  }
  {
    SCOPED_TRACE("temperature");
    check(mapper_.mapTemperature({group}), false, Temperature());
  }
  {
    SCOPED_TRACE("blood pressure");
    check(mapper_.mapBloodPressure({group}), false, BloodPressure());
  }
  EXPECT_TRUE(mapper_.mapWeight({}).empty());
  EXPECT_TRUE(mapper_.mapTemperature({}).empty());
  EXPECT_TRUE(mapper_.mapBloodOxygen({}).empty());
}

// Without a usable index table every name matches id 0: a value of id 0 is each vital's first
// quantity (the later of two wins) and every value of another id is skipped.
TEST_F(MigrationMappingTest, WithoutAnIndexTableIdZeroIsEachVitalsFirstQuantity) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> tables = {
      {"no file", std::nullopt},
      {"not JSON", std::string("{SYSTOLIC: 1")},
      {"an id that is text", std::string(R"({"SYSTOLIC": 1, "DIASTOLIC": "2"})")},
      {"not an object", std::string("[1, 2]")},
  };
  Weight weight;
  weight.setMeasurement(64.5);
  const Mapped expected = {"sys 130 dia " + std::to_string(BloodPressure().diastolic()),
                           describe(weight), "64 unit 1 celsius " + number((64 - 32) * 5.0 / 9.0),
                           "spo2 64 pulse " + std::to_string(BloodOxygen().pulse())};
  for (const auto& [name, table] : tables) {
    SCOPED_TRACE(name);
    useIndexTable(table);
    TDGlobalVitalDataMapper mapper;
    EXPECT_TRUE(mapper.vitalIndices().empty());
    EXPECT_EQ(
        mapEach(mapper, {value(0, 120), value(1, 150), value(2, 90), value(0, 130)}).bloodPressure,
        expected.bloodPressure);
    EXPECT_EQ(mapEach(mapper, {value(0, 645, -1)}).weight, expected.weight);
    EXPECT_EQ(mapEach(mapper, {value(0, 64), value(2, 90)}).temperature, expected.temperature);
    EXPECT_EQ(mapEach(mapper, {value(0, 64), value(0x0602, 70)}).bloodOxygen, expected.bloodOxygen);
  }
  // With the shipped table id 0 is no quantity of any vital.
  platform::Bundle::setResourceRoot({});
  TDGlobalVitalDataMapper shipped;
  const auto none = mapEach(shipped, {value(0, 64)});
  EXPECT_EQ(none.bloodPressure, describe(BloodPressure()));
  EXPECT_EQ(none.weight, describe(Weight()));
  EXPECT_EQ(none.bloodOxygen, describe(BloodOxygen()));
}

}  // namespace
}  // namespace apptest::migrationmapping
