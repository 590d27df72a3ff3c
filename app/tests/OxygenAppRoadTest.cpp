// The blood-oxygen road of the application as `vantaline` starts it: after launchApplication()
// and a sign-in, a pulse-oximeter transfer handed to the vital-data manager is stored with its
// time, place and device, goes out as upload dictionaries and is marked after the answer, a
// cloud download is stored, the sync engine's unsynced check sees what is left, and the history
// view model and the reminder read it back; no service is installed by the test.
#include <gtest/gtest.h>

#include "VelmoCommunicationLib.h"
#include "account/LocationManager.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/OxygenVitalDataModel.h"
#include "data/TransferredModels.h"
#include "medication/OxygenReminderUseCase.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Application.h"
#include "shell/CompositionRoot.h"
#include "sync/UnsyncedDataError.h"
#include "sync/VitalDataManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::BloodOxygen;
using vantaline::VitalDataCategory;
using vantaline::VitalDataManager;

constexpr int64_t kMorning = 1'699'916'400'000;  // 2023-11-14 08:00 in Tokyo

class OxygenAppRoadTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'700'000'000));
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static std::vector<BloodOxygen> stored() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? (*database)->objects<BloodOxygen>().sorted("startDate", true).toVector()
                    : std::vector<BloodOxygen>();
  }
};

TEST_F(OxygenAppRoadTest, ATransferIsStoredUploadedMarkedAndShown) {
  signIn("oxygen@example.com");
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  signIn("oxygen@example.com");  // the profile in the user's own file
  vantaline::launchApplication();
  settleRunLoop(app());
  vantaline::LocationManager::shared().setUserLocation(
      vantaline::UserLocation{"100-0001", "35.68", "139.76"});

  auto model = [](std::optional<std::string> start, int64_t spo2) {
    vantaline::OxygenVitalDataModel m;
    m.startDate = std::move(start);
    m.spo2 = vantaline::DataMeasurement{spo2, std::nullopt, std::nullopt, std::nullopt};
    m.spo2PulseRate = vantaline::DataMeasurement{int64_t{66}, std::nullopt, std::nullopt, {}};
    m.userId = 2;
    return m;
  };
  std::optional<platform::Result<bool>> done;
  VitalDataManager::shared().saveTransferredData(
      Dictionary{{vantaline::VELMOVitalDataPulseOximeterKey,
                  vantaline::transferredList(std::vector<vantaline::OxygenVitalDataModel>{
                      model("20231114080000", 96), model("20231114090000", 88),
                      model(std::nullopt, 91)})}},
      Dictionary{{"VELMODeviceInformationLocalNameKey", Value("Oxiva_00AB")},
                 {"VELMODeviceInformationDisplayNameKey", Value("Oximeter 7")}},
      false, [&](platform::Result<bool> result) { done = result; });
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done.has_value(); },
                                                 std::chrono::seconds(30)));
  ASSERT_TRUE(*done);
  ASSERT_TRUE(**done) << "the transfer brought readings";
  auto readings = stored();
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_TRUE(readings[0].isDeleted()) << "no readable start";
  EXPECT_EQ(readings[1].startDate(), kMorning);
  EXPECT_EQ(readings[1].timeZone(), "32400");
  EXPECT_EQ(readings[1].zipCode(), "100-0001");
  EXPECT_EQ(readings[1].deviceLocalName(), "oxiva_00ab");
  EXPECT_EQ(readings[1].userNumberInDevice(), 2);

  auto& vitals = VitalDataManager::shared();
  Array pending = vitals.pendingRecords(VitalDataCategory::bloodOxygen, false, false, -1);
  ASSERT_EQ(pending.size(), 3u);
  vitals.applySyncResult(VitalDataCategory::bloodOxygen, false, false, pending);
  EXPECT_TRUE(vitals.pendingRecords(VitalDataCategory::bloodOxygen, false, false, -1).empty());

  vitals.saveDownloadedRecords(
      Array{Value(Dictionary{{"measurementDate", Value(kMorning - 86'400'000)},
                             {"oxygenLevel", Value(int64_t{97})},
                             {"pulse", Value("61")},
                             {"timeZone", Value("32400")}})},
      VitalDataCategory::bloodOxygen, false);
  platform::RunLoop::main().runUntilIdle();
  readings = stored();
  ASSERT_EQ(readings.size(), 4u);
  EXPECT_EQ(readings[1].oxygenLevel(), 97);
  EXPECT_EQ(readings[1].pulse(), 61);
  ASSERT_EQ(vitals.pendingRecords(VitalDataCategory::bloodOxygen, false, false, -1).size(), 1u)
      << "a download without its local date is sent again";

  // The sync engine's check after an upload run finds the reading still waiting.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto check = vantaline::makeUnsyncedDataErrorUseCase(VitalDataCategory::bloodOxygen, *database);
  ASSERT_TRUE(check);
  auto error = check->check();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->info.numberOfError, 1);

  // The history shows the valid readings; the reminder knows the latest one.
  auto history = vantaline::HistoryBloodOxygenViewModel::create();
  history->selectPeriod(vantaline::ReadingFetchType::weekly);
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !history->readings.empty(); },
                                                 std::chrono::seconds(30)));
  EXPECT_EQ(history->boReadingsList.size(), 3u);
  ASSERT_TRUE(history->latestReading);
  EXPECT_EQ(history->latestReading->startDate(), kMorning + 3'600'000);
  history->buildPositions(vantaline::OxygenGraphType::bloodOxygen);
  const auto segments = history->chartSegments(vantaline::OxygenGraphType::bloodOxygen);
  ASSERT_EQ(segments.size(), 1u);
  ASSERT_EQ(segments[0].size(), 2u) << "13 and 14 November";
  EXPECT_EQ(segments[0][1]->y, 92) << "96 and 88";
  EXPECT_EQ(vantaline::OxygenReminderUseCase::make()->latestReadingTimestamp(),
            kMorning + 3'600'000);
}

}  // namespace
}  // namespace apptest
