// Readings dated ahead (a device with a wrong clock) in the launched app of a user east of GMT:
// every kind has one from yesterday, one late today and one three days ahead. Each newest reading
// the app shows or colours by (the daily overview's rows, the dashboard's tiles and cards, the
// reminders) is the one of late today: never the one dated ahead, and not yesterday's, which a
// bound read as the instant of the coming midnight instead of its wall-clock time would give.
#include <gtest/gtest.h>

#include "ActivityTestSupport.h"
#include "dashboard/overview/OverviewModel.h"
#include "dashboard/overview/SnapshotSectionTitleCellViewModel.h"
#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGViewModel.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "medication/OxygenReminderUseCase.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/temperature/TemperatureDashboardViewModel.h"
#include "vitals/weight/DashboardWeightViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest::futuredatedreadingstest {
namespace {

using namespace vantaline;

constexpr int64_t kOffsetSeconds = 9 * 3600;  // the phone's zone, nine hours east of GMT
constexpr int64_t kDayMs = 86'400'000;

// When each reading of a kind was measured, on the phone's wall clock.
enum class When { yesterday, lateToday, daysAhead };

class FutureDatedReadingsTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    VitalsAppTest::TearDown();
  }
  // The wall-clock time (ms) of the reading: yesterday at noon, today at 23:00 (past the hour at
  // which the coming midnight falls in GMT), or three days ahead at 09:00.
  static int64_t localTime(When when) {
    const int64_t now = platform::Clock::now().timeIntervalSince1970 * 1000;
    const int64_t today = (now + kOffsetSeconds * 1000) / kDayMs * kDayMs;
    switch (when) {
      case When::yesterday:
        return today - kDayMs + 12 * 3'600'000;
      case When::lateToday:
        return today + 23 * 3'600'000;
      case When::daysAhead:
        return today + 3 * kDayMs + 9 * 3'600'000;
    }
    return today;
  }
  static int64_t instant(When when) { return localTime(when) - kOffsetSeconds * 1000; }
  static constexpr When kAll[] = {When::yesterday, When::lateToday, When::daysAhead};

  // Per kind a value telling the three readings apart: 0 yesterday, 1 late today, 2 ahead.
  static void storeEveryKind() {
    for (int i = 0; i < 3; ++i) {
      const When when = kAll[i];
      Weight weight;
      weight.setStartDate(instant(when));
      weight.setTimeZone(std::to_string(kOffsetSeconds));
      weight.updateMeasurementLocalDate();
      weight.setMeasurement(70 + i);
      store(weight);

      BloodPressure pressure;
      pressure.setStartDate(instant(when));
      pressure.setTimeZone(std::to_string(kOffsetSeconds));
      pressure.updateMeasurementLocalDate();
      pressure.setSystolic(120 + i);
      pressure.setDiastolic(80);
      pressure.setPulse(64);
      store(pressure);

      Temperature temperature;
      temperature.setStartDate(instant(when));
      temperature.setMeasurementLocalDate(localTime(when));
      temperature.setTemperatureInCelsius(36.0 + i);
      store(temperature);

      // Late today's level is normal (green); the others are low (orange).
      BloodOxygen oxygen;
      oxygen.setStartDate(instant(when));
      oxygen.setMeasurementLocalDate(localTime(when));
      oxygen.setOxygenLevel(when == When::lateToday ? 97 : 85);
      oxygen.setPulse(60 + i);
      store(oxygen);

      Sleep night;
      night.setStartDate(instant(when));
      night.setEndDate(instant(when) + 7 * 3'600'000);
      night.setMeasurementLocalDateFrom(localTime(when));
      night.setMeasurementLocalDateTo(localTime(when) + 7 * 3'600'000);
      night.setTotalSleepTime(400 + i);
      store(night);

      // An activity day starts at its local midnight.
      Activity day;
      const int64_t dayStart = localTime(when) / kDayMs * kDayMs - kOffsetSeconds * 1000;
      day.setStartDate(dayStart);
      day.setTimeZone(std::to_string(kOffsetSeconds));
      day.setSteps(vantaline::testing::activityMeasure<ActivitySteps>(dayStart, 1000.0 + i));
      store(day);
    }
  }
};

TEST_F(FutureDatedReadingsTest, EveryNewestReadingIsTheOneOfLateToday) {
  storeEveryKind();

  // The daily overview: its rows and the snapshot's oxygen colours.
  OverviewModel overview;
  ASSERT_TRUE(overview.loadLatestBloodPressure());
  EXPECT_EQ(overview.bpLatestReading->systolic(), 121);
  overview.loadLatestWeight();
  ASSERT_TRUE(overview.weightLatestReading);
  EXPECT_DOUBLE_EQ(overview.weightLatestReading->measurement(), 71);
  overview.loadLatestActivity();
  EXPECT_EQ(overview.stepsCount, 1001);
  SnapshotSectionTitleCellViewModel snapshot;
  snapshot.cellOxygenReading = "97";
  const auto green = colorFromHexString("#80C029", 1);
  EXPECT_EQ(snapshot.oxygenReadingText().runs().front().attributes.foregroundColor, green);
  EXPECT_EQ(snapshot.oxygenTitleText().runs().front().attributes.foregroundColor, green);

  // The dashboard's tiles and cards.
  DashboardWeightViewModel weightCard;
  EXPECT_EQ(weightCard.selectedWeightText(), "71.0 kg");
  DashboardOxygenViewModel oxygenTile;
  oxygenTile.loadLatestReading();
  EXPECT_EQ(oxygenTile.latestOxygenReading, "97");
  EXPECT_EQ(oxygenTile.latestPulseReading, "61");
  TemperatureDashboardViewModel temperatureTile;
  temperatureTile.loadLatestReading();
  ASSERT_TRUE(temperatureTile.latestReading);
  EXPECT_EQ(temperatureTile.latestReading->startDate(), instant(When::lateToday));
  {
    auto database = Sleep::openDefaultDatabase("the test's latest night");
    ASSERT_TRUE(database);
    const auto night = Sleep::fetchLatest(*database);
    ASSERT_TRUE(night);
    EXPECT_EQ(night->totalSleepTime(), 401);
  }

  // The reminders ask the same of their kind.
  EXPECT_EQ(OxygenReminderUseCase::make()->latestReadingTimestamp(), instant(When::lateToday));
  const auto latestWeight = std::any_cast<Weight>(WeightDataManager::shared().latestReading());
  EXPECT_EQ(latestWeight.startDate(), instant(When::lateToday));
}

// ECG recordings carry their local wall-clock time; the partner's cardiograms their instant.
TEST_F(FutureDatedReadingsTest, TheEcgTileAndCardiogramCardShowTheRecordingOfLateToday) {
  const char* names[] = {"yesterday", "late-today", "days-ahead"};
  for (int i = 0; i < 3; ++i) {
    const When when = kAll[i];
    for (const char* type : {KVQDeviceTypeTessaroOne, KVQDeviceTypeMobile}) {
      EKGRecord recording;
      recording.setUuid(std::string(names[i]) + "-" + type);
      recording.setMeasurementDate(instant(when));
      recording.setMeasurementLocalDate(localTime(when));
      recording.setTimeZone(std::to_string(kOffsetSeconds));
      EKGDevice device;
      device.setDeviceType(type);
      recording.setDevice(device);
      store(recording);
    }
    Cardiogram cardiogram = Cardiogram::fromDictionary(platform::Dictionary{
        {"measurement", platform::Value(platform::Dictionary{
                            {"startTime", platform::Value(instant(when))},
                            {"endTime", platform::Value(instant(when) + 30'000)},
                            {"timeZone", platform::Value(std::to_string(kOffsetSeconds))},
                            {"measurementId", platform::Value(std::string(names[i]))}})}});
    store(cardiogram);
  }

  for (const bool combined : {false, true}) {
    EKGViewModel tile;
    tile.loadLatestReadings(combined);
    ASSERT_TRUE(tile.latestEKGReading) << combined;
    EXPECT_EQ(
        tile.latestEKGReading->uuid(),
        std::string("late-today-") + (combined ? KVQDeviceTypeTessaroOne : KVQDeviceTypeMobile));
    EXPECT_EQ(tile.latestEKGReading->measurementDate(), instant(When::lateToday));
  }
  CardiogramDashboardViewModel card;
  ASSERT_TRUE(card.latestReading);
  EXPECT_EQ(card.latestReading->measurementId(), "late-today");
  EXPECT_EQ(card.latestReading->localTime(), instant(When::lateToday));
}

// West of GMT in the small hours the shifted day is still yesterday; the reading measured an
// hour ago is still the newest, not yesterday's.
TEST_F(FutureDatedReadingsTest, WestOfGmtAtTwoInTheMorningTheReadingOfAnHourAgoIsTheNewest) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  platform::Clock::virtualClock()->setWallTime(platform::Date(1699945200.0));  // 02:00 there
  constexpr int64_t kWestOffsetSeconds = -5 * 3600;
  const int64_t anHourAgo = 1699941600'000, yesterdayNoon = 1699894800'000;
  for (const int64_t at : {yesterdayNoon, anHourAgo}) {
    BloodPressure pressure;
    pressure.setStartDate(at);
    pressure.setTimeZone(std::to_string(kWestOffsetSeconds));
    pressure.updateMeasurementLocalDate();
    pressure.setSystolic(at == anHourAgo ? 131 : 120);
    pressure.setDiastolic(80);
    pressure.setPulse(64);
    store(pressure);
    EKGRecord recording;
    recording.setUuid(at == anHourAgo ? "an-hour-ago" : "yesterday");
    recording.setMeasurementDate(at);
    recording.setMeasurementLocalDate(at + kWestOffsetSeconds * 1000);
    EKGDevice device;
    device.setDeviceType(KVQDeviceTypeMobile);
    recording.setDevice(device);
    store(recording);
  }
  OverviewModel overview;
  ASSERT_TRUE(overview.loadLatestBloodPressure());
  EXPECT_EQ(overview.bpLatestReading->systolic(), 131);
  EKGViewModel tile;
  tile.loadLatestReadings(false);
  ASSERT_TRUE(tile.latestEKGReading);
  EXPECT_EQ(tile.latestEKGReading->uuid(), "an-hour-ago");
}

}  // namespace
}  // namespace apptest::futuredatedreadingstest
