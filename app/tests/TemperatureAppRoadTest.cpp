// The temperature road of the application as `vantaline` starts it: after launchApplication()
// and a sign-in, a thermometer reading handed to the vital-data manager is stored with its time,
// range and device, goes out as an upload dictionary and is marked after the answer, a cloud
// download is stored, and the window and history view models read them back and draw them in
// the history graph; no service is installed by the test.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferredModels.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Application.h"
#include "shell/CompositionRoot.h"
#include "sync/VitalDataManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::Temperature;
using vantaline::VitalDataCategory;
using vantaline::VitalDataManager;

// The same moment is 2023-11-13 23:00 UTC, so the calendar day depends on the zone set in SetUp.
constexpr int64_t kMorningSeconds = 1'699'916'400;  // 2023-11-14 08:00 in Tokyo

// Runs on a fixed zone and a virtual wall clock, so that dates, offsets and the graph's text come
// out the same on any machine.
class TemperatureAppRoadTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    // This is 2023-11-15 07:13:20 in Tokyo. Both readings used below, from 08:00 on the 14th and
    // on the 13th, are then less than two days old.
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'700'000'000));
  }
  void TearDown() override {
    // The delegate and the default zone are shared by the process, so they are reset before the
    // base class tears down; otherwise Tokyo time would carry over into later tests.
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  // Sorted with the oldest first, so an older record stored later moves to index 0. If the
  // database fails to open, the failure is recorded and an empty list returned.
  static std::vector<Temperature> stored() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? (*database)->objects<Temperature>().sorted("startDate", true).toVector()
                    : std::vector<Temperature>();
  }
};

TEST_F(TemperatureAppRoadTest, AReadingIsStoredUploadedMarkedAndShown) {
  signIn("temperature@example.com");
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  signIn("temperature@example.com");
  vantaline::launchApplication();
  settleRunLoop(app());

  // Both temperatures describe one reading: 36.6 * 1.8 + 32 = 97.88, shown as 97.9. No level is
  // set, which is stored as level key -1.
  vantaline::TemperatureVitalDataModel model;
  model.startDate = kMorningSeconds;
  model.temperature = 97.9;
  model.temperatureUnit = 1;
  model.temperatureInCelsius = 36.6;
  model.userId = 1;
  // Empty until the callback runs. Afterwards *done tells whether the transfer succeeded and
  // **done is the bool it delivered.
  std::optional<platform::Result<bool>> done;
  VitalDataManager::shared().saveTransferredData(
      Dictionary{{vantaline::VELMOVitalDataTemperatureKey, vantaline::transferredValue(model)}},
      Dictionary{{"deviceLocalName", Value("MODEL_TQ_415D_K")},
                 {"displayName", Value("Sound Thermometer")}},
      false, [&](platform::Result<bool> result) { done = result; });
  // The callback may come after saveTransferredData has returned, so the main loop is run until it
  // does, for at most 30 seconds.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done.has_value(); },
                                                 std::chrono::seconds(30)));
  ASSERT_TRUE(*done);
  ASSERT_TRUE(**done) << "the transfer brought a reading";
  auto readings = stored();
  ASSERT_EQ(readings.size(), 1u);
  // The model counts seconds and the store milliseconds. The zone is kept as its offset in
  // seconds, 9 * 3600 = 32400, and the device's local name in lower case.
  EXPECT_EQ(readings[0].startDate(), kMorningSeconds * 1000);
  EXPECT_EQ(readings[0].timeZone(), "32400");
  EXPECT_EQ(readings[0].levelKey(), -1);
  EXPECT_EQ(readings[0].deviceLocalName(), "model_tq_415d_k");
  EXPECT_EQ(readings[0].deviceModel(), "Sound Thermometer");

  auto& vitals = VitalDataManager::shared();
  Array pending = vitals.pendingRecords(VitalDataCategory::temperature, false, false, -1);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].asDictionary()->get("deviceType"), Value("ios"));
  // The pending records themselves are handed back as the answer; once marked by it, they must no
  // longer be pending.
  vitals.applySyncResult(VitalDataCategory::temperature, false, false, pending);
  EXPECT_TRUE(vitals.pendingRecords(VitalDataCategory::temperature, false, false, -1).empty());

  // One day older than the first reading, in the cloud's form: times in milliseconds, temperature
  // and zone as text, and a local date that is the measurement time plus the 32,400 s offset.
  vitals.saveDownloadedRecords(
      Array{Value(
          Dictionary{{"measurementDate", Value((kMorningSeconds - 86'400) * 1000)},
                     {"temperatureInCelsius", Value("37.2")},
                     {"timeZone", Value("32400")},
                     {"measurementLocalDate", Value((kMorningSeconds - 86'400 + 32'400) * 1000)}})},
      VitalDataCategory::temperature, false);
  // No callback is passed to the download call, so the loop is drained before the store is read.
  platform::RunLoop::main().runUntilIdle();
  readings = stored();
  ASSERT_EQ(readings.size(), 2u);
  // The download is the older record and has taken index 0.
  EXPECT_EQ(readings[0].temperatureInCelsius(), 37.2);
  EXPECT_NE(readings[0].syncTimestamp(), 0) << "downloads are stored synchronised";

  auto history = vantaline::HistoryTemperatureViewModel::create();
  ASSERT_TRUE(history->latestReading);
  EXPECT_EQ(history->latestReading->startDate(), kMorningSeconds * 1000);
  // The latest reading is there right after create(), whereas the list for the chosen period is
  // awaited on the run loop.
  history->setFetchType(vantaline::ReadingFetchType::weekly);
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !history->readings.empty(); },
                                                 std::chrono::seconds(30)));
  EXPECT_EQ(history->tempReadingsList.size(), 2u);
  // This list starts with the newest reading, the reverse of stored().
  EXPECT_EQ(history->historyTempReadings.front().startDate(), kMorningSeconds * 1000);

  // The graph: a slot for each of the two days, a point on each, one segment.
  history->prepareDataSource();
  EXPECT_EQ(history->dataSourceArray.size(), 2u);
  const auto segments = history->prepareChartDataEntries();
  ASSERT_EQ(segments.size(), 1u);
  ASSERT_EQ(segments[0].size(), 2u);
  // Slots count from 0, so the 13th stands at x = 0 and the 14th at x = 1. The label shows Celsius
  // although the reading was transferred in Fahrenheit.
  EXPECT_EQ(segments[0][1]->x, 1);
  EXPECT_EQ(std::any_cast<platform::graphics::AttributedString>((*segments[0][1]->dataList())[0])
                .string(),
            "Nov 14, 2023\n36.6°C");
}

}  // namespace
}  // namespace apptest
