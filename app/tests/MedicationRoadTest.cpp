// Medication in the whole app as `vantaline` starts it: the composition root, the app delegate and
// its window, the web-service stand-in on loopback, the simulated radio and the virtual clock; no
// app service is installed here. The signed-in start downloads the user's medications and today's
// intakes, files the medication reminders, fetches the medicine list version the service offers,
// and the dashboard's daily overview lists today's doses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/Authentication.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sync/CloudDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr const char* kMedicationRoadEmail = "medication.road@example.org";
constexpr int64_t kRoadMonday1200 = 1'699'876'800'000;  // Monday 2023-11-13 12:00 UTC
// Midnight at the start of that same Monday, 43,200,000 ms before the noon above. The tests build
// start dates, intakes and clock times as millisecond offsets from it, so it must stay exactly 12
// hours before kRoadMonday1200.
constexpr int64_t kRoadMondayStart = 1'699'833'600'000;

// Each test gets a fresh fixture, but the clock, locale, time zone, user defaults and medication
// manager are reached through process-wide accessors. SetUp therefore pins the values the tests
// depend on, and the launch itself is left to launchSignedIn, so a test can first prepare what the
// service will answer.
class MedicationRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    // The constants are in milliseconds and Date takes seconds, hence the division. The wall clock
    // is set before anything launches, because what counts as today, and which doses have passed,
    // follows from it.
    platform::Clock::source().asVirtualClock()->setWallTime(
        platform::Date(static_cast<double>(kRoadMonday1200) / 1000.0));
    // The manager is a singleton that outlives a test, so a list or download version left by an
    // earlier test would change how this one treats an offered version. TearDown resets it again
    // for whatever runs next.
    vantaline::MedicationManager::shared().resetForTesting();
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    vantaline::MedicationManager::shared().resetForTesting();
  }

  // Puts the phone in the state of a user who signed in earlier, then launches. Everything up to
  // launchApplication has to be in place first, since the start reads it. A failed ASSERT in here
  // leaves only this helper, not the calling test, so callers go on to check that the dashboard or
  // its navigation exists.
  void launchSignedIn() {
    markUserSignedIn(kMedicationRoadEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // Registration comes before the database is opened and before the profile record is stored in
    // it.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kMedicationRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(*harness_, 30);
  }

  // Builds a medication as the service sends it, due on Mondays and Fridays at the given times. An
  // endDate of 0 does not end it: the overview test still expects doses on the Friday after its
  // start.
  static Dictionary cloudMedication(const char* medicineId,
                                    const char* name,
                                    int64_t start,
                                    Array times) {
    Dictionary days;
    // Each weekday is sent as 1 or 0, so Monday and Friday get 1 and the other five get 0. The
    // conversion to std::string makes the comparison one of text; comparing the const char
    // pointers directly would compare addresses.
    for (const char* day :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      days.set(day, Value(int64_t{std::string(day) == "monday" || std::string(day) == "friday"}));
    // The elements of a braced list are evaluated from left to right, so frequencyDay reads the
    // size of times before reminderTime moves the array away. Two times give a frequencyDay of 2;
    // placed after the move, it could no longer rely on that size.
    return Dictionary{{"medicineId", Value(medicineId)},
                      {"medicineName", Value(name)},
                      {"dosage", Value("1 tablet")},
                      {"frequencyDay", Value(static_cast<int64_t>(times.size()))},
                      {"startDate", Value(start)},
                      {"endDate", Value(int64_t{0})},
                      {"deleteFlag", Value("0")},
                      {"timeZone", Value("0")},
                      {"reminderDays", Value(days)},
                      {"reminderTime", Value(std::move(times))}};
  }
  // isEnable is 0 here, yet the first test expects a pending notification for such times, so a 0
  // in this field does not keep a reminder from being filed.
  static Value time(int64_t hour, int64_t minute) {
    return Value(Dictionary{
        {"hour", Value(hour)}, {"minute", Value(minute)}, {"isEnable", Value(int64_t{0})}});
  }
  // The value sent under medicineId is the full medication id, start time included, as in
  // MED_0002_1699747200000, and not the bare medicine ID. The consumed and original times are
  // equal, as for an intake whose time was never edited.
  static Dictionary cloudIntake(const char* medicationId, int64_t at, const char* status) {
    return Dictionary{{"medicineId", Value(medicationId)},
                      {"consumedTime", Value(at)},
                      {"originalConsumedTime", Value(at)},
                      {"timeZone", Value("0")},
                      {"status", Value(status)}};
  }

  // Sorting only makes the list printed on a failure easy to read and stable; the lookups in the
  // test do not depend on the order.
  static std::vector<std::string> pending() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // An optional, so that SetUp can build the harness and TearDown can destroy it at a chosen
  // point, before the time zone is restored.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(MedicationRoadTest, TheStartBringsTheMedicationsTheirRemindersTheListAndTodaysDoses) {
  signInAtStandIn(*standIn_, kMedicationRoadEmail, "Medic#Road-45");
  // The start dates are Sunday 12 and Saturday 11 November at 00:00 UTC, so both medications are
  // already running on the test's Monday.
  standIn_->storeRecords(kMedicationRoadEmail, "/sync/usermedication",
                         {cloudMedication("MED_0002", "Amlodipine", kRoadMondayStart - 86'400'000,
                                          Array{time(8, 0), time(11, 0)}),
                          cloudMedication("MED_0009", "Metformin",
                                          kRoadMondayStart - 2 * 86'400'000, Array{time(7, 30)})});
  // A medication's id is its medicine ID, an underscore and its start date in milliseconds, here
  // MED_0002_1699747200000. The intakes below refer to it, and the stored record and the reminder
  // identifiers are checked against it.
  const std::string amlodipine = "MED_0002_" + std::to_string(kRoadMondayStart - 86'400'000);
  const std::string metformin = "MED_0009_" + std::to_string(kRoadMondayStart - 2 * 86'400'000);
  // Amlodipine's intake falls on its 8:00 time. Metformin's is recorded at 7:00, half an hour
  // before its 7:30 time, and the overview is still expected to list Metformin once, as skipped.
  // No intake is given for 11:00.
  standIn_->storeRecords(
      kMedicationRoadEmail, "/v2/sync/new-medication-track",
      {Dictionary(cloudIntake(amlodipine.c_str(), kRoadMondayStart + 8 * 3'600'000, "consumed")),
       Dictionary(cloudIntake(metformin.c_str(), kRoadMondayStart + 7 * 3'600'000, "skipped"))});
  Dictionary settings{{"policyVersion", Value("v1")},
                      {"showStudyPolicy", Value(false)},
                      {"medicationListVersion", Value("2")}};
  standIn_->setApplicationSettings(settings);
  standIn_->setMedicineList("2", R"([{"medicineID":"MED_0002","medicineName":"Amlodipine"},)"
                                 R"({"medicineID":"MED_0009","medicineName":"Metformin"}])");
  launchSignedIn();
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  settleRunLoop(*harness_, 10);

  auto database = platform::db::Database::open();
  ASSERT_TRUE(database) << database.error().description();
  (*database)->refresh();
  // Sorting by id puts MED_0002 before MED_0009, so the indexes below do not depend on the order
  // in which the records were stored.
  auto medications = (*database)->objects<vantaline::UserMedication>().sorted("id").toVector();
  ASSERT_EQ(medications.size(), 2u);
  EXPECT_EQ(medications[0].id(), amlodipine);
  EXPECT_EQ(medications[0].reminderTime().size(), 2u);
  EXPECT_EQ(medications[1].id(), metformin);
  EXPECT_EQ((*database)->objects<vantaline::MedicationReading>().count(), 2u);

  // Monday and Friday: one request per enabled weekday and time.
  const auto ids = pending();
  // An identifier ends in weekday, hour and minute without padding, with Sunday counted as 1:
  // Monday is 2 and Friday is 6, so Monday 8:00 gives _2_8_0. Three of the six combinations are
  // looked up, and other pending requests are allowed.
  for (const std::string& id :
       {"reminder_" + amlodipine + "_2_8_0", "reminder_" + amlodipine + "_6_11_0",
        "reminder_" + metformin + "_2_7_30"})
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), id) != ids.end())
        << id << " in " << testing::PrintToString(ids);

  // The offered list is fetched once into Documents and is the list in use.
  const auto documents = platform::Sandbox::documents();
  EXPECT_TRUE(platform::files::exists(documents / "MedicinesList-v1.0-2.json"));
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("MedicineFileVersion"),
            std::optional<std::string>("2"));
  const Array list = vantaline::MedicationManager::shared().medicineList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].asDictionary()->get("medicineName").stringOr(""), "Metformin");

  // The day's intakes as the service processed them replace what the phone holds for today.
  {
    // An intake at Monday 9:00 that the service does not know. Its update and sync timestamps are
    // equal, one second before noon, so it holds no change made after its last sync.
    vantaline::MedicationReading stale;
    stale.setMedicationId(metformin);
    stale.setConsumedTime(kRoadMondayStart + 9 * 3'600'000);
    stale.setReadingId(metformin + "_stale");
    stale.setUpdatedTimestamp(kRoadMonday1200 - 1000);
    stale.setSyncTimestamp(kRoadMonday1200 - 1000);
    stale.setTimeZone("0");
    ASSERT_TRUE((*database)->write([&] { (*database)->add(stale); }));
    std::optional<Dictionary> answer;
    // The range runs from 00:00:00 to 23:59:59 of Monday: one day less 1000 ms, which keeps
    // Tuesday's midnight out.
    vantaline::CloudDataManager::downloadProcessedMedicationReadings(
        kRoadMondayStart, kRoadMondayStart + 86'400'000 - 1000,
        [&](const Dictionary& a) { answer = a; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answer.has_value(); },
                                                   std::chrono::seconds(30)));
    (*database)->refresh();
    EXPECT_FALSE((*database)->object<vantaline::MedicationReading>(Value(metformin + "_stale")));
    // Two again, the intakes the service holds: the stale one is gone and the repeated download
    // did not duplicate the others.
    EXPECT_EQ((*database)->objects<vantaline::MedicationReading>().count(), 2u);
  }

  // Offered again, or another version twice while it is asked for: one request each time.
  auto listRequests = [&] {
    // The journal is counted from the beginning each time, so the results are running totals: 1
    // after the start, 2 after the offers below.
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.path == "/download-medicine-list" ? 1 : 0;
    return count;
  };
  EXPECT_EQ(listRequests(), 1u);
  auto& manager = vantaline::MedicationManager::shared();
  // Version 2 is already in use and adds no request. The first offer of version 3 asks the
  // service, and the second arrives before the run loop has turned, while that request is still
  // open, so it adds none.
  manager.downloadMedicineListIfNeeded("2");
  manager.downloadMedicineListIfNeeded("3");
  manager.downloadMedicineListIfNeeded("3");
  settleRunLoop(*harness_, 5);
  EXPECT_EQ(listRequests(), 2u);
  EXPECT_EQ(manager.downloadingMedicineFileVersion(), std::nullopt)
      << "a version without an address is asked for again at its next offer";

  // The daily overview at noon lists today's doses: Amlodipine's 8:00 dose taken and its 11:00
  // dose, whose time has passed, not taken; Metformin skipped.
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      navigation->topViewController());
  ASSERT_TRUE(dashboard && dashboard->dashBoardTilesView);
  std::shared_ptr<platform::ui::View> overviewTile;
  // A tile with either tag is accepted; if several match, the last one in the list is used.
  for (const auto& tile : dashboard->dashBoardTilesView->tiles)
    if (tile->tag() == 99 || tile->tag() == 100)
      overviewTile = tile;
  ASSERT_TRUE(overviewTile);
  ASSERT_TRUE(harness_->tap(overviewTile));
  settleRunLoop(*harness_, 5);
  ASSERT_TRUE(dashboard->overView);
  auto snapshot =
      std::dynamic_pointer_cast<vantaline::SnapshotView>(dashboard->overView->overviewView);
  ASSERT_TRUE(snapshot);
  // Name and status are joined and then sorted, so the comparison checks which doses are listed
  // and how they are marked, but not their order on screen. Duplicates are kept, as Amlodipine has
  // two doses.
  std::vector<std::string> doses;
  for (const Dictionary& entry : snapshot->viewModel.medicationList)
    doses.push_back(entry.get("medicineName").stringOr("") + ":" +
                    entry.get("status").stringOr(""));
  std::sort(doses.begin(), doses.end());
  EXPECT_EQ(doses, (std::vector<std::string>{"Amlodipine:consumed", "Amlodipine:unconsumed",
                                             "Metformin:skipped"}));
  // A dose the overview calls not taken is one whose time the clock has passed.
  EXPECT_TRUE(harness_->isShowingText("11:00 AM"));
  EXPECT_TRUE(harness_->isShowingText(vantaline::localized("medication_not_taken_title")));
  EXPECT_FALSE(harness_->isShowingText("8:00 PM")) << "no dose still to come shows as not taken";
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "MedicationRoadOverview.png"));
}

// A newer medicine list whose file does not come (the file's address answers a refusal page, a
// body that is no list of medicines) is no list: the list downloaded before stays in use, on
// disk and as the stored version, and the next offer of the newer version asks again.
TEST_F(MedicationRoadTest, ANewerListThatDoesNotComeKeepsTheListInUse) {
  signInAtStandIn(*standIn_, kMedicationRoadEmail, "Medic#Road-45");
  const auto documents = platform::Sandbox::documents();
  std::filesystem::create_directories(documents);
  const std::string kept = R"([{"medicineID":"MED_0002","medicineName":"Amlodipine"}])";
  // The file and the stored version together make version 2 the list in use, so both are written
  // before the launch. The start then meets an offer of version 3 with an older list already in
  // place.
  ASSERT_TRUE(platform::files::writeFileAtomically(documents / "MedicinesList-v1.0-2.json",
                                                   platform::Data::fromString(kept)));
  platform::UserDefaults::standard()->setObject(Value("2"), "MedicineFileVersion");
  standIn_->setApplicationSettings(Dictionary{{"policyVersion", Value("v1")},
                                              {"showStudyPolicy", Value(false)},
                                              {"medicationListVersion", Value("3")}});
  // The address the service gives has expired: its host answers a refusal page.
  standIn_->setMedicineList("3", "<Error><Code>AccessDenied</Code></Error>");
  launchSignedIn();
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  settleRunLoop(*harness_, 10);
  size_t fetched = 0;
  // Counts requests for the file itself, not for its address. Without at least one, the checks
  // below would also hold if the app had never tried the newer version, and would prove nothing
  // about the refusal page.
  for (const auto& entry : standIn_->journal())
    fetched += entry.path == "/files/medicine-list-0.json" ? 1 : 0;
  ASSERT_EQ(fetched, 1u) << "the offered version's file was asked for";

  auto& manager = vantaline::MedicationManager::shared();
  EXPECT_EQ(manager.storedMedicineFileVersion(), std::optional<std::string>("2"));
  EXPECT_TRUE(platform::files::exists(documents / "MedicinesList-v1.0-2.json"));
  EXPECT_FALSE(platform::files::exists(documents / "MedicinesList-v1.0-3.json"));
  const Array list = manager.medicineList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].asDictionary()->get("medicineName").stringOr(""), "Amlodipine");
  // No version may remain marked as downloading, since an offer of a version still being fetched
  // is ignored and the retry below would then send nothing.
  EXPECT_EQ(manager.downloadingMedicineFileVersion(), std::nullopt);

  // Offered again once the file comes: the newer list replaces the kept one.
  standIn_->setMedicineList("3", R"([{"medicineID":"MED_0009","medicineName":"Metformin"}])");
  manager.downloadMedicineListIfNeeded("3");
  settleRunLoop(*harness_, 10);
  EXPECT_EQ(manager.storedMedicineFileVersion(), std::optional<std::string>("3"));
  EXPECT_FALSE(platform::files::exists(documents / "MedicinesList-v1.0-2.json"));
  // The list was already read once above, so this also shows that the manager does not go on
  // answering with the earlier one after the replacement.
  const Array newer = manager.medicineList();
  ASSERT_EQ(newer.size(), 1u);
  EXPECT_EQ(newer[0].asDictionary()->get("medicineName").stringOr(""), "Metformin");
}

// The dashboard's daily overview holds today: left open over midnight it moves to the new day,
// and shown again days later (the app back in the foreground) it shows that day.
TEST_F(MedicationRoadTest, TheOverviewMovesToTheNewDayAtMidnightAndAfterDaysAway) {
  signInAtStandIn(*standIn_, kMedicationRoadEmail, "Medic#Road-45");
  standIn_->storeRecords(kMedicationRoadEmail, "/sync/usermedication",
                         {cloudMedication("MED_0002", "Amlodipine", kRoadMondayStart - 86'400'000,
                                          Array{time(8, 0), time(11, 0)})});
  launchSignedIn();
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      navigation->topViewController());
  ASSERT_TRUE(dashboard && dashboard->dashBoardTilesView);
  std::shared_ptr<platform::ui::View> overviewTile;
  for (const auto& tile : dashboard->dashBoardTilesView->tiles)
    if (tile->tag() == 99 || tile->tag() == 100)
      overviewTile = tile;
  ASSERT_TRUE(overviewTile);
  ASSERT_TRUE(harness_->tap(overviewTile));
  settleRunLoop(*harness_, 5);
  ASSERT_TRUE(dashboard->overView);
  auto snapshot =
      std::dynamic_pointer_cast<vantaline::SnapshotView>(dashboard->overView->overviewView);
  ASSERT_TRUE(snapshot);
  // Reads the view model anew on each call, through the same snapshot view throughout. The open
  // overview must therefore update in place; a replacement view would not be seen here.
  auto doses = [&] {
    std::vector<std::string> out;
    for (const Dictionary& entry : snapshot->viewModel.medicationList)
      out.push_back(entry.get("medicineName").stringOr(""));
    return out;
  };
  // Monday and Friday are the medication's days.
  EXPECT_EQ(doses().size(), 2u) << "Monday's doses";

  // Left open from noon until Tuesday 00:05: Tuesday has no dose.
  platform::Clock::virtualClock()->runFor(12 * 3600 + 5 * 60);
  settleRunLoop(*harness_, 2);
  EXPECT_TRUE(doses().empty()) << testing::PrintToString(doses());

  // Into the background on Tuesday, back on Friday at 09:00: Friday's doses.
  platform::ui::Application::shared().enterBackground();
  // Monday 00:00 plus four days and nine hours is Friday 17 November, 09:00. The time is set
  // between going into the background and becoming active, so the overview has to catch up on its
  // return and not at a midnight it was open for.
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(
      static_cast<double>(kRoadMondayStart + 4 * 86'400'000 + 9 * 3'600'000) / 1000.0));
  platform::ui::Application::shared().becomeActive();
  settleRunLoop(*harness_, 5);
  // At 09:00 the 11:00 dose is still to come, yet both are counted: the list holds the whole day's
  // doses, not just those whose time has passed.
  EXPECT_EQ(doses().size(), 2u) << "Friday's doses";
}

}  // namespace
}  // namespace apptest
