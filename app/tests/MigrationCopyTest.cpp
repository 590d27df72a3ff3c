// The copy of the older app's readings in the app as `vantaline` starts it: the older app's two
// stores written into Documents with SQLite, its framework the simulated one (sim/olderapp), the
// readings paged, grouped, stored once, resumed after an interruption, the failures, and the
// dashboard banner's percentages while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/TDGlobalMigrationStatus.h"
#include "dashboard/DashboardViewController.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/TransferWriter.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "migration/DataReadingErrorType.h"
#include "migration/TDGlobalDataManager.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalFileManager.h"
#include "migration/TDGlobalMigrationManager.h"
#include "migration/TDGlobalVitalDataManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/olderapp/SimulatedOlderApp.h"
#include "sim/olderapp/SimulatedTandryWrapper.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::migrationcopy {
namespace {

using sim::SimulatedTandryWrapper;
using vantaline::BloodPressure;
using vantaline::DataReadingErrorType;
using vantaline::TDGlobalDataManager;
using vantaline::TDGlobalMigrationManager;
using vantaline::TDGlobalMigrationStatus;
using vantaline::TDGlobalVitalDataManager;
using vantaline::VitalDataCategory;
using vantaline::VitalDataForMigration;
using Knobs = SimulatedTandryWrapper::Knobs;

constexpr const char* kUser = "older.app@example.com";
// The older app's stores hold seconds, while the records stored by the copy hold milliseconds. The
// expected dates below are therefore this value times 1000, or 1'700'000'000'000 for the first
// reading.
constexpr double kFirstReading = 1'700'000'000;  // seconds

// One value of a blood-pressure reading as the older app keeps it.
VitalDataForMigration value(double second, int64_t sequence, uint32_t index, int64_t measurement) {
  // Serial id and unit stay unset here. A test that needs them sets them on the returned value, as
  // `reading` does further down. The device type is the one under which readings entered by hand
  // are kept.
  VitalDataForMigration v;
  v.startDate = second;
  v.deviceType = "MBRT";
  v.sequenceNo = sequence;
  v.timeZone = "UTC";
  v.indexId = index;
  v.measurement = measurement;
  return v;
}

// `readings` blood-pressure readings entered by hand, an hour apart: systolic, diastolic and
// pulse each (systolic 100 + n).
std::vector<VitalDataForMigration> bloodPressureReadings(int readings) {
  std::vector<VitalDataForMigration> values;
  // Each reading adds three values with the same second and sequence number, so reading n starts
  // at value 3n and 83 readings make 249 values. The page offsets expected in the tests count
  // these values, not the readings.
  for (int n = 0; n < readings; ++n) {
    const double second = kFirstReading + n * 3600.0;
    values.push_back(value(second, n, 1, 100 + n));
    values.push_back(value(second, n, 2, 70));
    values.push_back(value(second, n, 3, 60));
  }
  return values;
}

// Reads the copy's progress as a number. Where a test must know that a key was removed, it asks
// `hasDefault` instead, because a number alone does not show whether anything is stored.
int64_t defaultInteger(const char* key) {
  return platform::UserDefaults::standard()->integerForKey(key);
}
// Asks for the presence of the key, not its value, so that progress which was cleared is told
// apart from progress that stands at 0.
bool hasDefault(const char* key) {
  return !platform::UserDefaults::standard()->objectForKey(key).isAbsent();
}

// Opens the database anew at each call, so it sees what has been committed by then. The result is
// sorted by start, which lets a test compare index n with the n-th reading written. If the
// database does not open, the expectation fails and an empty list comes back, so callers need no
// check of their own.
std::vector<BloodPressure> storedReadings() {
  auto database = platform::db::Database::open();
  EXPECT_TRUE(database);
  if (!database)
    return {};
  auto readings = (*database)->objects<BloodPressure>().toVector();
  std::sort(readings.begin(), readings.end(), [](const BloodPressure& a, const BloodPressure& b) {
    return a.startDate() < b.startDate();
  });
  return readings;
}

// What one copy of a vital answered: how often, and with what.
struct VitalAnswer {
  // Atomic because the answer may come on another queue while the test polls from the main one.
  // The callback in `copy` sets the error first and then raises this count, so a test that has
  // seen `calls > 0` may read `error` without a lock.
  std::atomic<int> calls = 0;
  std::optional<platform::Error> error;
};

class MigrationCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    framework_ = SimulatedTandryWrapper::install();
  }
  void TearDown() override {
    // The three waits follow the way the work takes: the framework's answers put records on the
    // writer queue, and finished records post to the main queue. In another order, a later stage
    // could still receive work after it had been waited for, and that work would run after the
    // harness is gone.
    framework_->drain();
    // An empty block run synchronously returns when the blocks queued before it are done, so this
    // line waits for the saves without adding one.
    vantaline::TransferWriter::queue()->sync([] {});
    platform::RunLoop::main().runUntilIdle();
    // The backend, the default time zone and the application's delegate are shared by the whole
    // process. They are put back here so that one test, for example the one with the Berlin time
    // zone, does not change the next.
    vantaline::VitalDataHelper::setBackend(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user outside North America, the app started and settled on the dashboard.
  std::shared_ptr<vantaline::AppDelegate> launchSignedIn() {
    // The account, the user defaults and the region are all in place before the launch, because
    // the app reads its state as it starts. A step moved behind `launchApplication` could leave it
    // on another screen than the dashboard the tests look up.
    signInAtStandIn(*standIn_, kUser, "Road#Pass-11");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
    // The record classes are registered before the database is opened, and the database is open
    // before the profile is stored in it.
    vantaline::registerApplicationClassesAndRecords();
    EXPECT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("DE");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setAppRoot("TDM");
    storeRecord(profile);
    auto delegate = vantaline::launchApplication();
    settleRunLoop(app());
    return delegate;
  }

  // Runs the main queue until the condition holds (the copy runs on the framework's and the
  // store's queues).
  bool waitFor(const std::function<bool()>& condition) {
    // Gives up after ten seconds and returns false, hence the ASSERT_TRUE around the calls. The
    // condition runs on the calling thread between pieces of main queue work, so it may read views
    // and test variables that belong to the main queue.
    return platform::RunLoop::main().runUntil(condition, platform::secondsToDuration(10));
  }

  // Copies a vital (blood pressure entered by hand unless told) with a manager of its own, as
  // after a restart of the app.
  std::shared_ptr<TDGlobalVitalDataManager> copy(
      VitalAnswer& answer,
      VitalDataCategory vital = VitalDataCategory::bloodPressure,
      const std::vector<std::string>& devices = {"MBRT"}) {
    // A new manager knows nothing of earlier copies, so where it starts depends on the progress
    // kept in the user defaults. The caller holds the returned pointer for as long as the copy
    // shall run; the interruption test drops it to end one.
    auto manager = TDGlobalVitalDataManager::create();
    // The answer is captured by reference and must outlive the manager. The tests declare it
    // before the manager, so that it is destroyed after it.
    manager->copyVitalData(vital, devices, [&answer](const std::optional<platform::Error>& error) {
      answer.error = error;
      ++answer.calls;
    });
    return manager;
  }

  std::vector<std::string> notifications() {
    return TDGlobalMigrationManager::shared().receivedNotifications();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<SimulatedTandryWrapper> framework_;
};

// Builds the expected text from the same localized format as the app's text, so the tests compare
// the percentage without fixing the wording around it.
std::string bannerText(const char* percentage) {
  return vantaline::Utilities::formatted(vantaline::localized("data_migration_progress"),
                                         {percentage});
}

TEST_F(MigrationCopyTest, TheReadingsAreCopiedPageByPageWithTheDashboardShowingTheirShare) {
  launchSignedIn();
  // The dashboard is the first controller of the navigation stack. The cast gives null if the app
  // settled on another screen, and the assertion after it stops the test before the pointer is
  // used.
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      TDGlobalMigrationManager::currentNavigationController()->viewControllers().front());
  ASSERT_TRUE(dashboard) << "the copy's progress is shown on the dashboard";
  SimulatedTandryWrapper::writeDatabases({"HEM-7155T"}, bloodPressureReadings(83));
  ASSERT_TRUE(vantaline::TDGlobalFileManager::databasesExist());
  Knobs holding;
  // One page is answered and the request for the next is held until `answerMorePages`. This gives
  // the test a standing point at which the banner, the status and the store can be read without a
  // race.
  holding.pagesAnswered = 1;
  framework_->setKnobs(holding);

  TDGlobalDataManager::shared().startMigration();
  auto text = [&] { return dashboard->tdGlobalMigrationProgressView->progressText->text(); };
  // 83 readings of 3 values: pages of 100 values at 0, 99 and 198, the reading cut by a page end
  // stored from the next page. 33 readings of 83 after the first page, 66 after the second.
  ASSERT_TRUE(waitFor([&] { return text() == bannerText("40%"); })) << text();
  // A page of 100 values holds 33 whole readings (99 values) and the first value of the 34th. The
  // share is counted in readings: 33 of 83 is 39.8%, shown as 40%, and 66 of 83 is 79.5%, shown as
  // 80%.
  EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(),
            TDGlobalMigrationStatus::dataTransferInProgress);
  EXPECT_GT(dashboard->tdGlobalMigrationProgressViewHeight->constant(), 0);
  // 33 and not 34: the systolic value at the end of the page must not become a record without its
  // diastolic and pulse. It is read again at offset 99 together with them.
  EXPECT_EQ(storedReadings().size(), 33u);
  framework_->answerMorePages(1);
  ASSERT_TRUE(waitFor([&] { return text() == bannerText("80%"); })) << text();
  framework_->answerMorePages(1);
  ASSERT_TRUE(waitFor([&] {
    return TDGlobalMigrationManager::shared().currentStatus() ==
           TDGlobalMigrationStatus::dataTransferCompleted;
  }));
  // The status can change before all that was posted with it has run. Half a second more on the
  // main queue lets the last text and the closing of the banner arrive before they are checked.
  settleRunLoop(app(), 0.5);
  EXPECT_EQ(text(), bannerText("100%"));

  // The last page starts at value 198 and holds the remaining 51 of 249. That is less than a full
  // page, so the copy ends there without asking for a fourth.
  EXPECT_EQ(framework_->pageOffsets(), (std::vector<int64_t>{0, 99, 198}));
  const auto requests = framework_->requests();
  // The second request is the overall count, the number the shares are divided by. Asking for
  // index 1 alone gives one value per reading, 83, where all indexes would give 249 and a banner
  // stuck near a third.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[1].condition.indexes(), std::vector<uint32_t>{0x0001})
      << "the overall count counts one value per reading";
  for (const auto& request : requests)
    if (request.kind == SimulatedTandryWrapper::RequestKind::page) {
      // Offsets fit together only if every page is asked with the same limit, order and devices.
      // With a changed order between two pages, values would be skipped or read twice at the seam.
      EXPECT_EQ(request.condition.limit(), 100);
      EXPECT_EQ(request.condition.sortOrder(), 1);
      EXPECT_EQ(request.condition.deviceTypes(), std::vector<std::string>{"MBRT"});
    }
  const auto stored = storedReadings();
  // The size is asserted and not just expected, because the loop below relies on it and a wrong
  // count would make each later comparison misleading.
  ASSERT_EQ(stored.size(), 83u) << "every reading once, none lost at a page end";
  for (size_t n = 0; n < stored.size(); ++n) {
    SCOPED_TRACE(n);
    // Seconds become milliseconds. For n = 1 this is (1'700'000'000 + 3600) * 1000 =
    // 1'700'003'600'000.
    EXPECT_EQ(stored[n].startDate(),
              static_cast<int64_t>((kFirstReading + static_cast<double>(n) * 3600) * 1000));
    EXPECT_EQ(stored[n].systolic(), 100 + static_cast<int64_t>(n));
    EXPECT_EQ(stored[n].diastolic(), 70);
    EXPECT_EQ(stored[n].pulse(), 60);
    EXPECT_TRUE(stored[n].isManual());
  }
  // This total counts readings, while the offset for the current vital counts values. After the
  // first page they stood at 33 and 99. At the end the total stays and the offset is removed.
  EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::totalSavedKey), 83);
  EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey));
  EXPECT_FALSE(vantaline::TDGlobalFileManager::databasesExist()) << "both stores removed";
  EXPECT_EQ(notifications(), (std::vector<std::string>{"TDGlobalDataMigrationStart",
                                                       "TDGlobalDataMigrationSuccess"}));
  EXPECT_EQ(dashboard->tdGlobalMigrationProgressViewHeight->constant(), 0)
      << "the banner goes when the copy is done";
}

TEST_F(MigrationCopyTest, APageStoredBeforeTheStartReachesTheDashboardKeepsItsShareOnTheBanner) {
  launchSignedIn();
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      TDGlobalMigrationManager::currentNavigationController()->viewControllers().front());
  ASSERT_TRUE(dashboard);
  SimulatedTandryWrapper::writeDatabases({"HEM-7155T"}, bloodPressureReadings(83));
  Knobs holding;
  holding.pagesAnswered = 1;
  framework_->setKnobs(holding);
  // Shared with the hook set on the framework, which may still hold it after this test's body has
  // returned.
  auto held = std::make_shared<platform::DispatchSemaphore>(0);
  framework_->setWhenPageHeld([held] { held->signal(); });

  // The main queue is busy (a slow phone, a long layout) while the first page is copied: the
  // start, the first share and everything after it wait in the main queue in the order posted.
  bool reachedHeldPage = false;
  // The wait below blocks the main queue from inside one of its own blocks, so whatever the copy
  // posts there piles up behind it. The hook signals once the second page is held, and by then the
  // first page's share has been posted.
  platform::DispatchQueue::main()->async([&] {
    TDGlobalDataManager::shared().startMigration();
    reachedHeldPage =
        held->wait(platform::secondsToDuration(60)) == platform::DispatchTimeoutResult::success;
  });
  auto text = [&] { return dashboard->tdGlobalMigrationProgressView->progressText->text(); };
  ASSERT_TRUE(waitFor([&] { return reachedHeldPage; }));
  // Runs all that was posted, in its order. The text is read only after that, because an update to
  // 0% that came late would otherwise slip past the check.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(text(), bannerText("40%")) << "the start's 0% must not cover the first page's share";
  EXPECT_GT(dashboard->tdGlobalMigrationProgressViewHeight->constant(), 0);
  EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(),
            TDGlobalMigrationStatus::dataTransferInProgress);
  // Lets the pages at 99 and 198 through, so that the copy ends inside the test and not during the
  // teardown.
  framework_->answerMorePages(2);
  ASSERT_TRUE(waitFor([&] {
    return TDGlobalMigrationManager::shared().currentStatus() ==
           TDGlobalMigrationStatus::dataTransferCompleted;
  }));
}

TEST_F(MigrationCopyTest, ReadingsOfOneSecondBecomeRecordsAMillisecondApart) {
  // Three readings in one second told apart by sequence number, one without a serial id that
  // matches only another without one, and a reading of the next second.
  auto withSerial = [](VitalDataForMigration v, const char* serial) {
    // The value is taken as a copy and returned, so one expression can build a value and give it a
    // serial id.
    v.serialId = serial;
    return v;
  };
  // Values belong together when second, sequence number and serial id all agree. The last two, 81
  // and 82, come after a value of second 11 and still belong to groups of second 10, so comparing
  // a value with just the group before it would split them.
  const std::vector<VitalDataForMigration> page = {
      withSerial(value(10, 1, 1, 120), "A"),
      withSerial(value(10, 1, 2, 80), "A"),
      withSerial(value(10, 2, 1, 121), "A"),
      value(10, 1, 1, 122),
      withSerial(value(11, 1, 1, 123), "A"),
      withSerial(value(10, 2, 2, 81), "A"),
      value(10, 1, 2, 82),
  };
  const auto groups = TDGlobalVitalDataManager::groupPage(page);
  struct Expected {
    double startDate;
    std::vector<int64_t> measurements;
  };
  const std::vector<Expected> expected = {
      {10'000, {120, 80}}, {10'001, {121, 81}}, {10'002, {122, 82}}, {11'000, {123}}};
  // The loop indexes `expected` by the group's number, so unequal sizes must stop the test here.
  ASSERT_EQ(groups.size(), expected.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE(g);
    std::vector<int64_t> measurements;
    for (const auto& v : groups[g]) {
      // Grouping turns seconds into milliseconds and adds the group's place within its second. The
      // three groups of second 10 get 10'000, 10'001 and 10'002, and second 11 starts again at
      // 11'000. Without the added millisecond the three would share one start date.
      EXPECT_EQ(v.startDate, expected[g].startDate);
      measurements.push_back(v.measurement);
    }
    EXPECT_EQ(measurements, expected[g].measurements);
  }
}

TEST_F(MigrationCopyTest, AnInterruptedCopyResumesAfterItsStoredValuesWithoutLossOrDoubles) {
  launchSignedIn();
  // The device list is empty, yet the readings are copied: those entered by hand do not depend on
  // a device being listed in the older app.
  SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(83));
  Knobs stopping;
  stopping.pagesAnswered = 1;
  framework_->setKnobs(stopping);
  VitalAnswer first;
  auto interrupted = copy(first);
  ASSERT_TRUE(waitFor(
      [] { return defaultInteger(TDGlobalVitalDataManager::savedForCurrentVitalKey) == 99; }));
  // 33 readings, against the 99 values waited for just before. The two numbers are kept in
  // different units and must not be exchanged.
  EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::totalSavedKey), 33);
  // The vital's name is kept beside the offset, since an offset means nothing without the vital it
  // counts in. The fallback "-" turns an absent key into a failed comparison.
  EXPECT_EQ(platform::UserDefaults::standard()
                ->stringForKey(TDGlobalVitalDataManager::currentCopyingVitalKey)
                .value_or("-"),
            "bloodPressure");
  // The app ends while the second page is asked for.
  interrupted.reset();
  // Default knobs hold no page back, so the next copy runs through to its end.
  framework_->setKnobs({});

  VitalAnswer resumed;
  auto manager = copy(resumed);
  ASSERT_TRUE(waitFor([&] { return resumed.calls > 0; }));
  EXPECT_FALSE(resumed.error);
  // The manager that was dropped must stay silent, even though its request for the second page was
  // still open when it went.
  EXPECT_EQ(first.calls, 0);
  // Offset 99 appears twice: once from the interrupted copy, whose request was held, and once from
  // the resumed one. Offset 0 appears once, which shows that the stored page was not read again.
  EXPECT_EQ(framework_->pageOffsets(), (std::vector<int64_t>{0, 99, 99, 198}));
  EXPECT_EQ(storedReadings().size(), 83u);
  // The total goes on from the 33 readings counted before the interruption and gains 50. Counting
  // anew would end at 50.
  EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::totalSavedKey), 83);
  EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey));
}

TEST_F(MigrationCopyTest, APageCountsOnlyOnceItsReadingsAreCommitted) {
  launchSignedIn();
  SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(83));
  // The store is busy: the first page's records wait behind this.
  auto release = std::make_shared<platform::DispatchSemaphore>(0);
  // Occupies the writer queue until the signal below, so the first page can be read and handed
  // over but not committed. The semaphore is captured by value and lives as long as the block
  // does.
  vantaline::TransferWriter::queue()->async([release] { release->wait(); });
  VitalAnswer answer;
  auto manager = copy(answer);
  ASSERT_TRUE(waitFor([&] { return !framework_->pageOffsets().empty(); }));
  // After this the framework has delivered its answer and the page's records are waiting behind
  // the blocked queue. The check that follows therefore looks at the moment between reading and
  // committing.
  framework_->drain();
  // Were the offset already 99 here, an app ending now would resume behind 33 readings that were
  // not yet in the store, and they would be lost.
  EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey))
      << "an interruption now must repeat the page, not skip it";
  EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::totalSavedKey));
  release->signal();
  ASSERT_TRUE(waitFor([&] { return answer.calls > 0; }));
  EXPECT_FALSE(answer.error);
  EXPECT_EQ(storedReadings().size(), 83u);
}

TEST_F(MigrationCopyTest, TheFrameworksFailuresEndTheVitalOnceAndOddCountsLoseNothing) {
  // An absent `error` stands for a vital that must end without one, and `stored` is the number of
  // readings expected in the store afterwards.
  struct Case {
    const char* name;
    Knobs knobs;
    std::optional<DataReadingErrorType> error;
    size_t stored;
  };
  // Starts from default knobs and lets the caller change one, so each row of the table differs
  // from normal behaviour in a single point.
  auto knobs = [](auto change) {
    Knobs k;
    change(k);
    return k;
  };
  // The two rows with a wrong count show that the pages themselves decide when a vital ends. A
  // count 10 too high must not make the copy wait for values that do not exist, and one 10 too low
  // must not stop it early.
  const std::vector<Case> cases = {
      {"refused", knobs([](Knobs& k) { k.refuse = true; }),
       DataReadingErrorType::fetchVitalDataFailed, 0},
      {"error answer", knobs([](Knobs& k) { k.errorCode = 5; }),
       DataReadingErrorType::fetchVitalDataFailed, 0},
      {"page without list", knobs([](Knobs& k) { k.pageWithoutList = true; }),
       DataReadingErrorType::fetchVitalDataFailed, 0},
      {"count above the values", knobs([](Knobs& k) { k.countDifference = 10; }), std::nullopt, 83},
      {"count below the values", knobs([](Knobs& k) { k.countDifference = -10; }), std::nullopt,
       83},
  };
  launchSignedIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one app, so progress and stored readings are cleared before each. An offset
    // left by the case before would make this one start in the middle.
    vantaline::TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
    if (auto database = platform::db::Database::open()) {
      ASSERT_TRUE(
          (*database)->write([&] { (*database)->remove((*database)->objects<BloodPressure>()); }));
    }
    SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(83));
    framework_->setKnobs(c.knobs);
    VitalAnswer answer;
    auto manager = copy(answer);
    ASSERT_TRUE(waitFor([&] { return answer.calls > 0; }));
    // The first answer has arrived, but a second could still be on its way. Emptying the
    // framework, the writer queue and the main queue in this order gives it time to show up, so
    // that a count of 1 below proves something.
    framework_->drain();
    vantaline::TransferWriter::queue()->sync([] {});
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(answer.calls, 1) << "answered once";
    // Both sides are optionals, so the comparison fails for a wrong code, for an error where none
    // was expected and for a success where an error was.
    EXPECT_EQ(answer.error ? std::optional(answer.error->code()) : std::nullopt,
              c.error ? std::optional(static_cast<int64_t>(*c.error)) : std::nullopt);
    EXPECT_EQ(storedReadings().size(), c.stored);
    if (!c.error) {
      EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey))
          << "a finished vital leaves no offset for the next copy";
    }
  }
}

TEST_F(MigrationCopyTest, AFinishedVitalsOffsetIsClearedAlsoWhenItEndsOnAnEmptyPage) {
  launchSignedIn();
  SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(83));
  // A run stopped after its last page was stored: the next one finds nothing left.
  platform::UserDefaults::standard()->setInteger(249,
                                                 TDGlobalVitalDataManager::savedForCurrentVitalKey);
  // 249 is 83 readings times 3 values, the offset just behind the last value.
  VitalAnswer answer;
  auto manager = copy(answer);
  ASSERT_TRUE(waitFor([&] { return answer.calls > 0; }));
  EXPECT_FALSE(answer.error);
  // A single request, answered with an empty page, ends the vital without an error. An empty page
  // means that nothing is left, not that the read failed.
  EXPECT_EQ(framework_->pageOffsets(), std::vector<int64_t>{249});
  EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey));
  // The older app's store copied again (a new hand-over) starts at its beginning.
  VitalAnswer again;
  // If the offset of 249 were still kept, this copy would start behind the last value as well and
  // store nothing. The 83 readings found at the end all come from here, since the copy before had
  // none to store.
  auto next = copy(again);
  ASSERT_TRUE(waitFor([&] { return again.calls > 0; }));
  EXPECT_EQ(framework_->pageOffsets(), (std::vector<int64_t>{249, 0, 99, 198}));
  EXPECT_EQ(storedReadings().size(), 83u);
}

TEST_F(MigrationCopyTest, EachCountRequestGetsItsOwnAnswerOnce) {
  launchSignedIn();
  SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(83));
  auto manager = TDGlobalVitalDataManager::create();
  std::vector<std::pair<std::string, std::optional<int64_t>>> answers;
  std::mutex lock;
  // Makes a callback that files its answer under a label. The label is captured by value because
  // each callback needs its own; the list and the lock are shared by reference and outlive the
  // drain below.
  auto record = [&](const char* which) {
    return [&, which](std::optional<int64_t> count, const std::optional<platform::Error>&) {
      std::lock_guard guard(lock);
      answers.emplace_back(which, count);
    };
  };
  // With a vital named, one value per reading is counted: 83. The call with devices alone counts
  // all their values: 249. A device without values gets 0, which is an answer and not an absent
  // count.
  manager->fetchVitalDataCount({VitalDataCategory::bloodPressure}, {"MBRT"}, record("readings"));
  manager->fetchVitalDataCount({"MBRT"}, record("values"));
  manager->fetchVitalDataCount({"HEM-7155T"}, record("other device"));
  framework_->drain();
  // The callbacks may have run on the framework's queue, so the list is read under the same lock
  // they wrote with. The expected order is also the order of the requests.
  std::lock_guard guard(lock);
  EXPECT_EQ(answers, (std::vector<std::pair<std::string, std::optional<int64_t>>>{
                         {"readings", 83}, {"values", 249}, {"other device", 0}}));
}

TEST_F(MigrationCopyTest, AStartWhileOneRunsIsIgnoredAndTheRunningOneStillEnds) {
  launchSignedIn();
  auto& data = TDGlobalDataManager::shared();
  // No stores: nothing starts, nothing is told.
  data.startMigration();
  // Without the older app's stores a start returns before it asks the framework for anything, and
  // the state stays as if there had been no call.
  EXPECT_TRUE(framework_->requests().empty());
  EXPECT_FALSE(data.isMigrating());

  SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(5));
  Knobs holding;
  // With 0 the very first page is held, so the run is surely still going when the second start
  // comes.
  holding.pagesAnswered = 0;
  framework_->setKnobs(holding);
  data.startMigration();
  ASSERT_TRUE(waitFor([&] { return !framework_->pageOffsets().empty(); }));
  EXPECT_TRUE(data.isMigrating());
  data.startMigration();
  framework_->drain();
  const auto requests = framework_->requests();
  // A run asks for the devices once, so the number of device requests is the number of runs that
  // really began.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const auto& r) {
                            return r.kind == SimulatedTandryWrapper::RequestKind::device;
                          }),
            1)
      << "the second start asks nothing";
  // One page is enough: 5 readings make 15 values, far below the limit of 100.
  framework_->answerMorePages(1);
  ASSERT_TRUE(waitFor([&] {
    return TDGlobalMigrationManager::shared().currentStatus() ==
           TDGlobalMigrationStatus::dataTransferCompleted;
  }));
  EXPECT_FALSE(data.isMigrating());
  EXPECT_EQ(notifications(), (std::vector<std::string>{"TDGlobalDataMigrationStart",
                                                       "TDGlobalDataMigrationSuccess"}));
  EXPECT_EQ(storedReadings().size(), 5u);
}

TEST_F(MigrationCopyTest, TheCopysFailuresAndAnEmptyStoreEndTheRunWithOneNotification) {
  // `told` lists the notifications expected from the one run of the case, and `status` is where
  // the migration manager must stand afterwards.
  struct Case {
    const char* name;
    Knobs knobs;
    int readings;
    std::vector<std::string> told;
    TDGlobalMigrationStatus status;
  };
  Knobs refusing;
  refusing.refuse = true;
  Knobs failing;
  failing.errorCode = 3;
  // An empty store is a success and not a failure: with nothing to copy the run ends as completed.
  const std::vector<Case> cases = {
      {"refused", refusing, 5, {"TDGlobalDataMigrationFailed"}, TDGlobalMigrationStatus::failed},
      {"error answers",
       failing,
       5,
       {"TDGlobalDataMigrationFailed"},
       TDGlobalMigrationStatus::failed},
      {"no readings",
       {},
       0,
       {"TDGlobalDataMigrationSuccess"},
       TDGlobalMigrationStatus::dataTransferCompleted},
  };
  launchSignedIn();
  // Whether the older app's stores were still there when the outcome was told.
  std::atomic<int> toldWithStores = 0;
  // The observers look for the stores at the moment of the notification. After the run they are
  // gone in all three cases, so a later look could not tell which came first.
  std::vector<platform::NotificationCenter::Token> observers;
  for (const char* name : {"TDGlobalDataMigrationSuccess", "TDGlobalDataMigrationFailed"})
    observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [&toldWithStores](const platform::Notification&) {
          if (vantaline::TDGlobalFileManager::databasesExist())
            ++toldWithStores;
        }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    toldWithStores = 0;
    // Puts the status back before each case, so that the outcome of the case before cannot pass
    // for this one's.
    TDGlobalMigrationManager::shared().setStatus(TDGlobalMigrationStatus::started);
    // The manager's list keeps growing over the cases, so the length before the run is noted and
    // just the entries after it are compared.
    const size_t before = notifications().size();
    // A planted total shows what the run does with kept progress: a failure has to remove it,
    // while the successful run without readings leaves the key in place.
    platform::UserDefaults::standard()->setInteger(7, TDGlobalVitalDataManager::totalSavedKey);
    SimulatedTandryWrapper::writeDatabases({}, bloodPressureReadings(c.readings));
    framework_->setKnobs(c.knobs);
    TDGlobalDataManager::shared().startMigration();
    ASSERT_TRUE(waitFor([&] { return !TDGlobalDataManager::shared().isMigrating(); }));
    framework_->drain();
    settleRunLoop(app(), 0.5);
    const auto all = notifications();
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        c.told);
    EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(), c.status);
    EXPECT_EQ(toldWithStores, 1) << "the outcome is told before the stores are removed";
    EXPECT_FALSE(vantaline::TDGlobalFileManager::databasesExist());
    // In this table the case without readings is also the one that succeeds, so `c.readings == 0`
    // stands for success here. A new successful case with readings would need another condition.
    EXPECT_EQ(hasDefault(TDGlobalVitalDataManager::totalSavedKey), c.readings == 0)
        << "a failure resets the copy's progress";
  }
  // The callbacks refer to a counter that lives in this test, so they must be gone before it
  // returns.
  for (const auto& token : observers)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// One reading of another vital: its values (index id and measurement) at one second.
std::vector<VitalDataForMigration> reading(
    const char* device,
    double second,
    const std::vector<std::pair<uint32_t, int64_t>>& quantities) {
  std::vector<VitalDataForMigration> values;
  for (const auto& [index, measurement] : quantities) {
    auto v = value(second, 1, index, measurement);
    v.deviceType = device;
    // All values from one call share second, sequence number 1 and this serial id, so they form
    // one reading. Two readings of the same device are told apart by their second alone, and
    // callers must pass different ones.
    v.serialId = std::string("S-") + device;
    v.unit = 0x3000;
    values.push_back(v);
  }
  return values;
}

// Counts the records of one type in the database as it is now. A database that does not open fails
// the expectation and counts as 0. The plain signature lets the tables below keep it as a function
// for each vital.
template <typename Record>
size_t storedCount() {
  auto database = platform::db::Database::open();
  EXPECT_TRUE(database);
  return database ? (*database)->objects<Record>().toVector().size() : 0;
}

// A scale, a thermometer and an oximeter beside readings entered by hand: each vital is counted,
// paged with its own devices in copy order (blood pressure, weight, temperature, blood oxygen)
// and lands in its own store; a run that stopped in weight resumes there.
TEST_F(MigrationCopyTest, EachVitalIsCopiedWithItsDevicesIntoItsStoreInCopyOrder) {
  std::vector<VitalDataForMigration> values = bloodPressureReadings(2);
  auto add = [&](std::vector<VitalDataForMigration> more) {
    values.insert(values.end(), more.begin(), more.end());
  };
  // Three weights one second apart, 700, 701 and 702, each with a second quantity of 22. The
  // checks at the end of the test look for the last of them.
  for (int n = 0; n < 3; ++n)
    add(reading("VSC-400", kFirstReading + 100 + n, {{0x0101, 700 + n}, {0x0105, 22}}));
  add(reading("TQ-415D", kFirstReading + 200, {{0x1302, 365}}));
  add(reading("TQ-415D", kFirstReading + 201, {{0x1302, 371}}));
  add(reading("VPO-62", kFirstReading + 300, {{0x0601, 97}, {0x0602, 64}}));
  add(reading("VPO-62", kFirstReading + 301, {{0x0601, 96}, {0x0602, 66}}));
  // A model the older app had that this app does not know: its readings stay behind.
  add(reading("ZZ-9", kFirstReading + 400, {{0x0101, 800}}));

  // `resumeAt` is the vital a stopped run was in, and `pagedDevices` lists the devices of each
  // page request in the order expected.
  struct Case {
    const char* name;
    std::optional<std::string> resumeAt;
    std::vector<std::vector<std::string>> pagedDevices;
    size_t bloodPressure;
  };
  // When the run resumes in weight, blood pressure counts as done and is not read again. The store
  // was emptied before, so the case expects 0 blood pressure readings there, which shows that the
  // vital was skipped.
  const std::vector<Case> cases = {
      {"from the start", std::nullopt, {{"MBRT"}, {"VSC-400"}, {"TQ-415D"}, {"VPO-62"}}, 2},
      {"resumed in weight", std::string("weight"), {{"VSC-400"}, {"TQ-415D"}, {"VPO-62"}}, 0},
  };
  launchSignedIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto database = platform::db::Database::open()) {
      ASSERT_TRUE((*database)->write([&] {
        (*database)->remove((*database)->objects<BloodPressure>());
        (*database)->remove((*database)->objects<vantaline::Weight>());
        (*database)->remove((*database)->objects<vantaline::Temperature>());
        (*database)->remove((*database)->objects<vantaline::BloodOxygen>());
      }));
    }
    vantaline::TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
    // Leaves the vital's name as a stopped run would, but no offset, so the copy starts at
    // weight's first value.
    if (c.resumeAt)
      platform::UserDefaults::standard()->setObject(
          platform::Value(*c.resumeAt), TDGlobalVitalDataManager::currentCopyingVitalKey);
    // A new framework for each case starts with an empty list of requests, so the fixed index 1
    // below means the overall count of this run.
    framework_ = SimulatedTandryWrapper::install();
    // Heard here: the migration manager stops listening once a run succeeded.
    std::mutex lock;
    std::vector<std::string> told;
    std::vector<platform::NotificationCenter::Token> tokens;
    for (const char* name : {"TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess",
                             "TDGlobalDataMigrationFailed"})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [&, name](const platform::Notification&) {
            std::lock_guard guard(lock);
            told.push_back(name);
          }));
    SimulatedTandryWrapper::writeDatabases({"VSC-400", "TQ-415D", "ZZ-9", "VPO-62"}, values);
    TDGlobalDataManager::shared().startMigration();
    // Waits for both the second notification and the end of the run, since the test does not rely
    // on which of the two comes first.
    ASSERT_TRUE(waitFor([&] {
      std::lock_guard guard(lock);
      return told.size() >= 2 && !TDGlobalDataManager::shared().isMigrating();
    }));
    framework_->drain();
    settleRunLoop(app(), 0.5);
    for (const auto& token : tokens)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(told, (std::vector<std::string>{"TDGlobalDataMigrationStart",
                                              "TDGlobalDataMigrationSuccess"}));
    const auto requests = framework_->requests();
    ASSERT_GE(requests.size(), 2u);
    // The count covers all four vitals, by one index each, also when the run resumes in weight.
    // The devices are those of the known models and the one for readings by hand; ZZ-9 was written
    // to the stores but is not asked for.
    EXPECT_EQ(requests[1].condition.indexes(),
              (std::vector<uint32_t>{0x0001, 0x0101, 0x1302, 0x0601}));
    EXPECT_EQ(requests[1].condition.deviceTypes(),
              (std::vector<std::string>{"MBRT", "VSC-400", "TQ-415D", "VPO-62"}));
    std::vector<std::vector<std::string>> paged;
    for (const auto& request : requests)
      if (request.kind == SimulatedTandryWrapper::RequestKind::page)
        paged.push_back(request.condition.deviceTypes());
    EXPECT_EQ(paged, c.pagedDevices);
    EXPECT_EQ(storedCount<BloodPressure>(), c.bloodPressure);
    EXPECT_EQ(storedCount<vantaline::Weight>(), 3u);
    EXPECT_EQ(storedCount<vantaline::Temperature>(), 2u);
    EXPECT_EQ(storedCount<vantaline::BloodOxygen>(), 2u);
    // The 7 are 3 weights, 2 temperatures and 2 blood oxygen readings. A resumed run adds no blood
    // pressure to them, because the kept total was cleared before.
    EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::totalSavedKey),
              static_cast<int64_t>(c.bloodPressure + 7));
    EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey));
    EXPECT_FALSE(vantaline::TDGlobalFileManager::databasesExist());
  }
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto weights = (*database)->objects<vantaline::Weight>().toVector();
  // Records come back in no order the test may rely on, so they are sorted before index 2 is taken
  // for the last weight, 700 + 2.
  std::sort(weights.begin(), weights.end(),
            [](const auto& a, const auto& b) { return a.startDate() < b.startDate(); });
  ASSERT_EQ(weights.size(), 3u);
  EXPECT_EQ(weights[2].measurement(), 702);
  EXPECT_EQ(weights[2].bmi(), 22);
  EXPECT_EQ(weights[2].deviceModel(), "VSC-400");
  auto temperatures = (*database)->objects<vantaline::Temperature>().toVector();
  ASSERT_EQ(temperatures.size(), 2u);
  EXPECT_EQ(temperatures[0].temperatureUnit(), 0);
  auto oxygen = (*database)->objects<vantaline::BloodOxygen>().toVector();
  ASSERT_EQ(oxygen.size(), 2u);
  // The sum, 193, is compared because the two records are not sorted here and either may come
  // first.
  EXPECT_EQ(oxygen[0].oxygenLevel() + oxygen[1].oxygenLevel(), 97 + 96);
}

// Start and local time of every stored record of a kind, by start.
template <typename Record>
std::vector<std::pair<int64_t, int64_t>> storedMoments() {
  std::vector<std::pair<int64_t, int64_t>> moments;
  // An unopenable database gives an empty list without a message of its own; the caller's check of
  // the size reports it.
  if (auto database = platform::db::Database::open())
    for (const auto& record : (*database)->objects<Record>().toVector())
      moments.emplace_back(record.startDate(), record.measurementLocalDate());
  std::sort(moments.begin(), moments.end());
  return moments;
}

// A Berlin phone and readings of the hour that comes twice when daylight saving ends (02:30 in
// summer time, then 02:30 in winter time): both are kept in every vital's store although their
// local times are one; a reading stored already is not stored again, and a copy repeated after
// an interruption stores nothing twice.
TEST_F(MigrationCopyTest, ReadingsOfTheRepeatedAutumnHourAreBothKept) {
  // An hour apart in UTC but equal on the clock: 00:30 plus two hours of summer offset and 01:30
  // plus one hour of winter offset are both 02:30. The third reading lies past the change and has
  // a local time of its own.
  constexpr double kSummerTime = 1'729'989'000;       // 2024-10-27 00:30 UTC, 02:30 in Berlin
  constexpr double kWinterTime = kSummerTime + 3600;  // 01:30 UTC, 02:30 in Berlin again
  constexpr double kLater = kWinterTime + 3600;
  struct Case {
    VitalDataCategory vital;
    const char* device;
    std::vector<std::pair<uint32_t, int64_t>> quantities;
    std::function<std::vector<std::pair<int64_t, int64_t>>()> stored;
  };
  const std::vector<Case> cases = {
      {VitalDataCategory::bloodPressure,
       "HEM-7155T",
       {{0x0001, 120}, {0x0002, 80}},
       storedMoments<BloodPressure>},
      {VitalDataCategory::weight, "VSC-400", {{0x0101, 700}}, storedMoments<vantaline::Weight>},
      {VitalDataCategory::temperature,
       "TQ-415D",
       {{0x1302, 365}},
       storedMoments<vantaline::Temperature>},
      {VitalDataCategory::bloodOxygen,
       "VPO-62",
       {{0x0601, 97}, {0x0602, 64}},
       storedMoments<vantaline::BloodOxygen>},
  };
  launchSignedIn();
  // The time zone is set for the phone as well as in each value below, so the readings were taken
  // where the phone is now. The teardown sets the default back.
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    std::vector<VitalDataForMigration> values;
    for (double second : {kSummerTime, kWinterTime, kLater})
      for (auto v : reading(c.device, second, c.quantities)) {
        v.timeZone = "Europe/Berlin";
        values.push_back(v);
      }
    SimulatedTandryWrapper::writeDatabases({c.device}, values);
    const auto ms = [](double second) { return static_cast<int64_t>(second * 1000); };
    // The second run starts with cleared progress but a full store, so the same three readings are
    // read from offset 0 again. The count must stay at 3, which means a stored reading is
    // recognized by more than the progress.
    for (const char* run : {"first copy", "copy repeated after an interruption"}) {
      SCOPED_TRACE(run);
      vantaline::TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
      VitalAnswer answer;
      auto manager = copy(answer, c.vital, {c.device});
      ASSERT_TRUE(waitFor([&] { return answer.calls > 0; }));
      framework_->drain();
      vantaline::TransferWriter::queue()->sync([] {});
      settleRunLoop(app(), 0.2);
      EXPECT_FALSE(answer.error);
      const auto stored = c.stored();
      EXPECT_EQ(stored.size(), 3u);
      // Leaves this run but not the test, so the other vitals are still checked; the indexes below
      // need three records.
      if (stored.size() != 3)
        continue;
      EXPECT_EQ(stored[0].first, ms(kSummerTime));
      EXPECT_EQ(stored[1].first, ms(kWinterTime));
      EXPECT_EQ(stored[2].first, ms(kLater));
      EXPECT_EQ(stored[0].second, stored[1].second) << "the two readings share their local time";
      // The local time is the start shifted by the zone's offset, here 7'200'000 ms or two hours.
      // The winter reading starts 3'600'000 ms later with an offset of one hour and so reaches the
      // same number.
      EXPECT_EQ(stored[1].second, ms(kSummerTime) + 7'200'000);
    }
  }
}

// How a vital's store is made to fail for a while: the database does not open (another key is in
// force), or the vital's table refuses every new row.
enum class StoreFault { databaseUnopenable, saveRefused };

// Breaks the store when it is created and repairs it once, through `mend` or at the latest when it
// goes out of scope, so that a test left early by a failed assertion does not pass a broken store
// to the next case.
class MigrationCopyStoreFault {
 public:
  MigrationCopyStoreFault(StoreFault fault, std::string table) : fault_(fault), table_(table) {
    if (fault_ == StoreFault::databaseUnopenable) {
      // Changes a copy of the working configuration and makes it the default, so that databases
      // opened from now on use the wrong key. The working one is kept for `mend`.
      auto wrong = working_;
      wrong.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x5a));
      platform::db::Configuration::setDefaultConfiguration(wrong);
    } else {
      // The trigger aborts each INSERT into this one table, while the database still opens and
      // other tables accept rows. Creating it needs a working store, so it has to happen before
      // any other fault.
      run("CREATE TRIGGER migrationcopy_refused BEFORE INSERT ON \"" + table_ +
          "\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
  }
  // The store works again.
  void mend() {
    // `mend` is called by hand and again by the destructor. A second DROP TRIGGER would fail
    // because the trigger is gone, so later calls return here.
    if (mended_)
      return;
    mended_ = true;
    if (fault_ == StoreFault::databaseUnopenable)
      platform::db::Configuration::setDefaultConfiguration(working_);
    else
      run("DROP TRIGGER migrationcopy_refused");
  }
  ~MigrationCopyStoreFault() { mend(); }

 private:
  // ASSERT_TRUE returns from the function it stands in and so needs one that returns void. It
  // could not be used directly in the constructor, which is why the SQL goes through this helper.
  static void run(const std::string& sql) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    (*database)->connection().exec(sql);
  }
  StoreFault fault_;
  std::string table_;
  // Initialized before the constructor's body runs, so it holds the configuration as it was before
  // the fault replaced it.
  platform::db::Configuration working_ = platform::db::Configuration::defaultConfiguration();
  bool mended_ = false;
};

// Each vital's store failing while the second page of its readings is saved (the vitals before it
// copied already): the run ends as failed, the older app's stores and the resume point stay where
// the failed page starts, and nothing of that page is stored. With the store working again, the
// next run goes on at that page and completes: every reading stored once, the stores removed.
TEST_F(MigrationCopyTest, AReadingNotStoredFailsTheRunAndTheNextRunResumesAtItsPage) {
  // `table` is where the trigger goes when saves are refused, and `stored` counts the vital's
  // records. The entries stand in copy order, which the checks rely on: those before the failing
  // one are finished, those after it not begun.
  struct Vital {
    VitalDataCategory category;
    const char* device;
    std::vector<std::pair<uint32_t, int64_t>> quantities;  // the values of one reading
    std::string table;
    std::function<size_t()> stored;
  };
  const std::vector<Vital> vitals = {
      {VitalDataCategory::bloodPressure,
       "MBRT",
       {{1, 120}, {2, 80}, {3, 60}},
       BloodPressure::schema()->name(),
       storedCount<BloodPressure>},
      {VitalDataCategory::weight,
       "VSC-400",
       {{0x0101, 700}, {0x0105, 22}},
       vantaline::Weight::schema()->name(),
       storedCount<vantaline::Weight>},
      {VitalDataCategory::temperature,
       "TQ-415D",
       {{0x1302, 365}},
       vantaline::Temperature::schema()->name(),
       storedCount<vantaline::Temperature>},
      {VitalDataCategory::bloodOxygen,
       "VPO-62",
       {{0x0601, 97}, {0x0602, 64}},
       vantaline::BloodOxygen::schema()->name(),
       storedCount<vantaline::BloodOxygen>},
  };
  struct Case {
    size_t failing;  // index in `vitals`
    StoreFault fault;
  };
  // Four vitals with two faults each make eight cases.
  std::vector<Case> cases;
  for (size_t v = 0; v < vitals.size(); ++v)
    for (StoreFault fault : {StoreFault::databaseUnopenable, StoreFault::saveRefused})
      cases.push_back({v, fault});

  // One case: a failing run, then the run that completes.
  auto check = [&](const Case& c) {
    // An ASSERT in this lambda leaves the lambda and not the test, so the cases after a failed one
    // still run.
    const Vital& failing = vitals[c.failing];
    SCOPED_TRACE(failing.table + (c.fault == StoreFault::databaseUnopenable
                                      ? ", database unopenable"
                                      : ", save refused"));
    if (auto database = platform::db::Database::open()) {
      ASSERT_TRUE((*database)->write([&] {
        (*database)->remove((*database)->objects<BloodPressure>());
        (*database)->remove((*database)->objects<vantaline::Weight>());
        (*database)->remove((*database)->objects<vantaline::Temperature>());
        (*database)->remove((*database)->objects<vantaline::BloodOxygen>());
      }));
    }
    vantaline::TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
    // The migration manager stops listening after a successful run, and each case ends with one.
    // Without observing again, the status checked below would not follow this case's
    // notifications.
    TDGlobalMigrationManager::shared().observeMigrationNotifications();
    framework_ = SimulatedTandryWrapper::install();
    // Three readings of each vital (one page), 150 values of the failing one (two pages).
    const auto valuesPerReading = static_cast<int64_t>(failing.quantities.size());
    // The failing vital gets 150 values, so that its copy needs a second page: 50 readings of
    // three values, 75 of two or 150 of one. The others get 3 readings, at most 9 values, and fit
    // on one page.
    std::vector<size_t> readings;
    std::vector<VitalDataForMigration> values;
    for (size_t v = 0; v < vitals.size(); ++v) {
      const size_t count = v == c.failing ? static_cast<size_t>(150 / valuesPerReading) : 3;
      readings.push_back(count);
      for (size_t n = 0; n < count; ++n) {
        // The vitals lie 100'000 seconds apart and a vital's readings 60 seconds. The longest
        // series, 150 readings, spans 8940 seconds, so the vitals do not overlap.
        const double second = kFirstReading + static_cast<double>(v * 100'000 + n * 60);
        if (vitals[v].category == VitalDataCategory::bloodPressure) {
          for (const auto& [index, measurement] : vitals[v].quantities)
            values.push_back(value(second, static_cast<int64_t>(n), index, measurement));
        } else {
          for (auto one : reading(vitals[v].device, second, vitals[v].quantities))
            values.push_back(one);
        }
      }
    }
    SimulatedTandryWrapper::writeDatabases({"VSC-400", "TQ-415D", "VPO-62"}, values);
    // The first page ends with the values of a reading that may go on: the next page starts at
    // its first value.
    const int64_t cutReading =
        100 % valuesPerReading == 0 ? valuesPerReading : 100 % valuesPerReading;
    const int64_t failedPage = 100 - cutReading;
    // The readings stored from the first page: 99 / 3 = 33 for blood pressure, 98 / 2 = 49 for
    // weight and blood oxygen, 99 / 1 = 99 for temperature.
    const auto firstPageReadings = static_cast<size_t>(failedPage / valuesPerReading);
    size_t storedBefore = 0;
    for (size_t v = 0; v < c.failing; ++v)
      storedBefore += readings[v];

    // Heard here: the migration manager stops listening once a run succeeded.
    struct Heard {
      // Guards the list, which the observers fill and the test reads, possibly on different
      // threads. Both live in a shared object, so observers still registered after an early return
      // have something valid to write to.
      std::mutex lock;
      std::vector<std::string> told;
    };
    auto heard = std::make_shared<Heard>();
    std::vector<platform::NotificationCenter::Token> tokens;
    for (const char* name : {"TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess",
                             "TDGlobalDataMigrationFailed"})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [heard, name](const platform::Notification&) {
            std::lock_guard guard(heard->lock);
            heard->told.push_back(name);
          }));
    auto toldSoFar = [heard] {
      std::lock_guard guard(heard->lock);
      return heard->told;
    };

    // One page for each vital before, then the failing vital's first page; its second is held
    // until the store fails.
    Knobs holding;
    // For temperature, third in the list, this is 2 + 1 = 3: one page each for blood pressure and
    // weight, then temperature's first. The fourth request is the one that is held.
    holding.pagesAnswered = static_cast<int64_t>(c.failing) + 1;
    framework_->setKnobs(holding);
    TDGlobalDataManager::shared().startMigration();
    ASSERT_TRUE(waitFor([&] {
      return framework_->pageOffsets().size() == static_cast<size_t>(holding.pagesAnswered) + 1;
    }));
    // The first page must already be committed before the store is broken. Otherwise the fault
    // would hit that page and the case would test something else.
    ASSERT_EQ(defaultInteger(TDGlobalVitalDataManager::savedForCurrentVitalKey), failedPage);
    {
      MigrationCopyStoreFault fault(c.fault, failing.table);
      // More pages than the run can ask for, so that nothing but the failing store ends it.
      framework_->answerMorePages(100);
      ASSERT_TRUE(waitFor([&] { return !TDGlobalDataManager::shared().isMigrating(); }));
      framework_->drain();
      // Waits for saves still queued while the store is broken. If it were mended first, a late
      // save could succeed and the failed page would be stored after all.
      vantaline::TransferWriter::queue()->sync([] {});
      fault.mend();
    }
    settleRunLoop(app(), 0.5);
    EXPECT_EQ(toldSoFar(), (std::vector<std::string>{"TDGlobalDataMigrationStart",
                                                     "TDGlobalDataMigrationFailed"}));
    EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(), TDGlobalMigrationStatus::failed);
    EXPECT_TRUE(vantaline::TDGlobalFileManager::databasesExist())
        << "the older app's readings not stored are still in its stores";
    EXPECT_EQ(platform::UserDefaults::standard()
                  ->stringForKey(TDGlobalVitalDataManager::currentCopyingVitalKey)
                  .value_or("-"),
              vantaline::rawValue(failing.category));
    EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::savedForCurrentVitalKey), failedPage)
        << "the resume point stays at the failed page";
    // For a failing temperature this is 3 + 3 readings of the vitals before it and 99 of its first
    // page, 105 in all. The failed page adds nothing.
    EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::totalSavedKey),
              static_cast<int64_t>(storedBefore + firstPageReadings));
    for (size_t v = 0; v < vitals.size(); ++v) {
      SCOPED_TRACE(vitals[v].table);
      // Vitals before the failing one are complete, the failing one has its first page, and those
      // after it are empty: the run stops at the failure and does not go on to the next vital.
      EXPECT_EQ(vitals[v].stored(), v < c.failing    ? readings[v]
                                    : v == c.failing ? firstPageReadings
                                                     : 0u);
    }

    // The store works again: the next run starts at the failed page and completes.
    const size_t requestsBefore = framework_->requests().size();
    {
      // Empties the list under its lock, so the two notifications waited for below are those of
      // the second run.
      std::lock_guard guard(heard->lock);
      heard->told.clear();
    }
    framework_->setKnobs({});
    TDGlobalDataManager::shared().startMigration();
    ASSERT_TRUE(waitFor([&] { return toldSoFar().size() >= 2; }));
    framework_->drain();
    settleRunLoop(app(), 0.5);
    for (const auto& token : tokens)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(toldSoFar(), (std::vector<std::string>{"TDGlobalDataMigrationStart",
                                                     "TDGlobalDataMigrationSuccess"}));
    const auto requests = framework_->requests();
    std::vector<std::pair<std::vector<std::string>, int64_t>> pages;
    // The framework is the same as in the failed run and its list still holds that run's requests,
    // so the search starts behind them.
    for (size_t r = requestsBefore; r < requests.size(); ++r)
      if (requests[r].kind == SimulatedTandryWrapper::RequestKind::page)
        pages.emplace_back(requests[r].condition.deviceTypes(), requests[r].condition.offset());
    ASSERT_FALSE(pages.empty());
    // The second run begins with the failing vital's device at the kept offset. The vitals before
    // it are not read again, which the counts below confirm from the store's side.
    EXPECT_EQ(pages.front(), std::make_pair(std::vector<std::string>{failing.device}, failedPage));
    size_t total = 0;
    for (size_t v = 0; v < vitals.size(); ++v) {
      SCOPED_TRACE(vitals[v].table);
      EXPECT_EQ(vitals[v].stored(), readings[v]) << "every reading once";
      total += readings[v];
    }
    // The total goes on over both runs. For temperature it is 3 + 3 + 150 + 3 = 159, with the 105
    // from the failed run counted once.
    EXPECT_EQ(defaultInteger(TDGlobalVitalDataManager::totalSavedKey), static_cast<int64_t>(total));
    EXPECT_FALSE(hasDefault(TDGlobalVitalDataManager::savedForCurrentVitalKey));
    EXPECT_FALSE(vantaline::TDGlobalFileManager::databasesExist()) << "both stores removed";
  };
  launchSignedIn();
  for (const auto& c : cases)
    check(c);
}

}  // namespace
}  // namespace apptest::migrationcopy
