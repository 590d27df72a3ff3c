// The older app's export archive in the app as `vantaline` starts it: the older app hands its
// document over (copied into Documents/Inbox, opened through the application's delegate) after
// the user started the migration; the app checks and unpacks it and copies its readings through
// the simulated framework (a test stand-in for the older app's closed framework). A damaged,
// mistyped or hostile archive fails the hand-over without leaving the stores behind or touching
// anything else in Documents; the next hand-over starts from a clean stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/BuildSettings.h"
#include "base/TDGlobalMigrationStatus.h"
#include "data/DataManager.h"
#include "data/TransferWriter.h"
#include "data/UserProfile.h"
#include "migration/TDGlobalFileManager.h"
#include "migration/TDGlobalMigrateDataViewController.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/olderapp/OlderAppArchiveWriter.h"
#include "sim/olderapp/SimulatedOlderApp.h"
#include "sim/olderapp/SimulatedTandryWrapper.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::migrationarchive {
namespace {

namespace fs = std::filesystem;
using sim::OlderAppArchiveWriter;
using sim::SimulatedTandryWrapper;
using vantaline::TDGlobalFileManager;
using vantaline::TDGlobalMigrationManager;
using Status = vantaline::TDGlobalMigrationStatus;

constexpr const char* kUser = "older.archive@example.com";
// A stand-in value of the setting, of the form the older app's password has.
constexpr const char* kPassword =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* kHandOverNames[] = {"MBRT_DATA.zip", "MBRT_DB.zip", "MBRT_DEVICE.db",
                                          "MBRT_VITAL.db", "hash.txt"};

// `readings` blood-pressure readings, an hour apart, of the device type.
std::vector<vantaline::VitalDataForMigration> readings(int count, const std::string& deviceType) {
  std::vector<vantaline::VitalDataForMigration> values;
  for (int n = 0; n < count; ++n)
    for (auto [index, measurement] : {std::pair{1u, 120 + n}, {2u, 80}, {3u, 64}}) {
      vantaline::VitalDataForMigration v;
      v.startDate = 1'700'000'000 + n * 3600.0 + (deviceType == "MBRT" ? 1800 : 0);
      v.deviceType = deviceType;
      v.serialId = deviceType == "MBRT" ? "" : "SER-1";
      v.sequenceNo = n;
      v.timeZone = "Europe/Berlin";
      v.indexId = index;
      v.measurement = measurement;
      values.push_back(v);
    }
  return values;
}

class MigrationArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    framework_ = SimulatedTandryWrapper::install();
  }
  void TearDown() override {
    framework_->drain();
    vantaline::TransferWriter::queue()->sync([] {});
    platform::RunLoop::main().runUntilIdle();
    vantaline::VitalDataHelper::setBackend(nullptr);
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user in Germany with the older app, the app started, the archive password set,
  // the migration started (the older app asked for its data).
  void launchAndStart() {
    ASSERT_TRUE(platform::files::writeTextAtomically(
        platform::Sandbox::library() / vantaline::BuildSettings::fileName,
        std::string(vantaline::BuildSettings::migrationArchivePassword) + "=" + kPassword + "\n"));
    signInAtStandIn(*standIn_, kUser, "Archive#Pass-5");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("DE");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setAppRoot("TDM");
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    sim::SimulatedOlderApp::install();
    TDGlobalMigrationManager::shared().startDataMigration();
    settleRunLoop(app(), 1);
    ASSERT_EQ(TDGlobalMigrationManager::shared().currentStatus(), Status::started);
  }

  fs::path document(const OlderAppArchiveWriter::Knobs& knobs = {},
                    int monitorReadings = 30,
                    int manualReadings = 5) {
    auto values = readings(monitorReadings, "VBP-200");
    auto manual = readings(manualReadings, "MBRT");
    values.insert(values.end(), manual.begin(), manual.end());
    const fs::path folder = platform::Sandbox::tmp() / "older-app";
    fs::create_directories(folder);
    return OlderAppArchiveWriter::write({"VBP-200"}, values, kPassword, folder, "export.mbrt",
                                        knobs);
  }
  // Hands the document over and waits until the migration has answered.
  void handOver(const fs::path& file) {
    const size_t before = TDGlobalMigrationManager::shared().receivedNotifications().size();
    ASSERT_TRUE(OlderAppArchiveWriter::handOver(file));
    platform::RunLoop::main().runUntil(
        [&] {
          const auto& received = TDGlobalMigrationManager::shared().receivedNotifications();
          return received.size() > before && received.back() != "TDGlobalDataMigrationStart";
        },
        platform::secondsToDuration(20));
    vantaline::TransferWriter::queue()->sync([] {});
    settleRunLoop(app(), 1);
  }
  std::vector<std::string> handOverFilesLeft() {
    std::vector<std::string> left;
    for (const char* name : kHandOverNames)
      if (fs::exists(platform::Sandbox::documents() / name))
        left.push_back(name);
    return left;
  }
  // Every file of Documents and of the sandbox's Library outside the hand-over's own and the
  // user defaults, with the size and a digest of its bytes.
  std::map<std::string, std::string> otherFiles() {
    std::map<std::string, std::string> files;
    const fs::path root = platform::Sandbox::root();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      // The user defaults and the app's own log change as the app runs.
      const std::string folder = entry.path().parent_path().filename().string();
      if (folder == "Preferences" || folder == "Logs" || folder == "Inbox")
        continue;
      if (!entry.is_regular_file())
        continue;
      const std::string name = entry.path().filename().string();
      if (std::find(std::begin(kHandOverNames), std::end(kHandOverNames), name) !=
          std::end(kHandOverNames))
        continue;
      const std::string relative = fs::relative(entry.path(), root).string();
      if (relative.starts_with(fs::relative(platform::Sandbox::caches(), root).string()) ||
          relative.starts_with(fs::relative(platform::Sandbox::tmp(), root).string()))
        continue;
      auto data = platform::files::readFile(entry.path());
      files[relative] = data ? std::to_string(data->size()) + " " +
                                   platform::Crypto::sha256(*data).hex().substr(0, 16)
                             : "";
    }
    return files;
  }
  size_t storedReadings() {
    auto database = platform::db::Database::open();
    return database ? (*database)->objects<vantaline::BloodPressure>().count() : 0;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<SimulatedTandryWrapper> framework_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(MigrationArchiveTest, AHandedOverArchiveIsUnpackedCheckedAndItsReadingsCopied) {
  launchAndStart();
  handOver(document());
  EXPECT_EQ(
      TDGlobalMigrationManager::shared().receivedNotifications(),
      (std::vector<std::string>{"TDGlobalDataMigrationStart", "TDGlobalDataMigrationSuccess"}));
  EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(), Status::dataTransferCompleted);
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::dataTransferCompleted);
  EXPECT_EQ(storedReadings(), 35u) << "the monitor's 30 and the 5 entered by hand";
  EXPECT_TRUE(handOverFilesLeft().empty()) << "the stores are removed once copied";
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "Inbox" / "export.mbrt"));
}

TEST_F(MigrationArchiveTest, AFaultyArchiveFailsAloneAndTheNextHandOverStartsClean) {
  using Knobs = OlderAppArchiveWriter::Knobs;
  using Digest = OlderAppArchiveWriter::Digest;
  struct Case {
    const char* name;
    Knobs knobs;
  };
  const std::vector<Case> cases = {
      {"another password", Knobs{.password = std::string(64, 'f')}},
      {"digest with a newline", Knobs{.digest = Digest::withNewline}},
      {"digest in upper case", Knobs{.digest = Digest::upperCase}},
      {"inner archive not a zip", Knobs{.innerNotAZip = true}},
      {"no digest", Knobs{.withoutHashFile = true}},
      {"inner archive without the device store", Knobs{.withoutDeviceStore = true}},
      {"an entry leaving the folder", Knobs{.extraOuterEntries = {"../x"}}},
      {"an entry in a folder", Knobs{.extraOuterEntries = {"a/b"}}},
      {"an inner entry over the user's files", Knobs{.extraInnerEntries = {"../../Library/x"}}},
  };
  launchAndStart();
  ASSERT_TRUE(platform::files::writeTextAtomically(platform::Sandbox::documents() / "notes.txt",
                                                   "the user's own file"));
  const auto before = otherFiles();
  ASSERT_TRUE(before.count("Documents/notes.txt"));
  auto defaults = platform::UserDefaults::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDGlobalMigrationManager::shared().setStatus(Status::started);
    defaults->setInteger(2, "tdGlobalCurrentCopyingVital");
    defaults->setInteger(40, "tdGlobalNumberOfRecordsSavedForCurrentVital");
    defaults->setInteger(40, "tdGlobalTotalNumberOfVitalDataSaved");
    handOver(document(c.knobs));
    EXPECT_EQ(TDGlobalMigrationManager::shared().receivedNotifications().back(),
              "TDGlobalDataMigrationFailed");
    EXPECT_EQ(TDGlobalMigrationManager::shared().currentStatus(), Status::failed);
    for (const char* key :
         {"tdGlobalCurrentCopyingVital", "tdGlobalNumberOfRecordsSavedForCurrentVital",
          "tdGlobalTotalNumberOfVitalDataSaved"})
      EXPECT_TRUE(defaults->objectForKey(key).isAbsent()) << key;
    EXPECT_FALSE(TDGlobalFileManager::databasesExist());
    EXPECT_EQ(otherFiles(), before) << "nothing else in the sandbox changed";
    EXPECT_FALSE(fs::exists(platform::Sandbox::documents().parent_path() / "x"));
    EXPECT_FALSE(fs::exists(platform::Sandbox::library() / "x"));
    EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "a"));
    EXPECT_EQ(storedReadings(), 0u);
  }
  // A failed hand-over's archive stays until the next one, which clears the stage first.
  EXPECT_TRUE(fs::exists(TDGlobalFileManager::path(vantaline::TDGlobalFileKind::dataArchive)));
  TDGlobalMigrationManager::shared().setStatus(Status::started);
  handOver(document());
  EXPECT_EQ(TDGlobalMigrationManager::shared().receivedNotifications().back(),
            "TDGlobalDataMigrationSuccess");
  EXPECT_EQ(storedReadings(), 35u);
  EXPECT_TRUE(handOverFilesLeft().empty());
}

// The whole move as a user makes it: a cloud user in Germany signs in on the started app's
// sign-in screen and is prompted for the older app's data; Start opens the older app, which
// hands its archive over while the prompt still shows; the readings are copied and uploaded;
// Proceed and the switch-off step ask the older app to shut down, and its answer completes the
// move.
TEST_F(MigrationArchiveTest, ACloudUserSignsInAndMovesTheOlderAppsReadingsFromTheDashboardsPrompt) {
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::library() / vantaline::BuildSettings::fileName,
      std::string(vantaline::BuildSettings::migrationArchivePassword) + "=" + kPassword + "\n"));
  constexpr const char* kSignInPassword = "Archive#Pass-5";
  standIn_->addUser(kUser, kSignInPassword);
  // Goals set on another phone: past the profile set-up.
  standIn_->updateProfile(kUser,
                          {{"country", platform::Value("DE")},
                           {"locale", platform::Value("en-US")},
                           {"appRoot", platform::Value("TDM")},
                           {"goals", platform::Dictionary{{"steps", platform::Value("8000")}}}});
  markTutorialsSeen();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  defaults->setBool(true, "deviceSelectionSkipStatus");
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
  sim::SimulatedOlderApp::install();
  // The older app's readings (from 14 November 2023 on, a day and a half) lie a week back.
  app().advance(10 * 86400);
  delegate_ = vantaline::launchApplication();
  settleRunLoop(app());
  ASSERT_TRUE(signInOnTheSignInScreen(app(), kUser, kSignInPassword));
  auto& migration = TDGlobalMigrationManager::shared();
  auto top = [] {
    auto navigation = TDGlobalMigrationManager::currentNavigationController();
    return navigation ? std::dynamic_pointer_cast<vantaline::TDGlobalMigrateDataViewController>(
                            navigation->topViewController())
                      : nullptr;
  };
  // Signed in, the user is asked for the older app's data over the sign-in screens.
  auto prompt = top();
  ASSERT_TRUE(prompt) << "the prompt for the older app's data";
  EXPECT_FALSE(vantaline::dashboardTabBarRoot()) << "the dashboard waits for the move";
  EXPECT_EQ(prompt->descriptionLabel->text(),
            vantaline::localized("def_prompt_migrate_tdglobal_data"));
  ASSERT_TRUE(app().tap(prompt->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(migration.currentStatus(), Status::started);
  ASSERT_TRUE(sim::SimulatedOlderApp::lastRequest()) << "Start opened the older app";

  // The older app hands its archive over while the prompt shows; the copy holds after its first
  // page of readings.
  SimulatedTandryWrapper::Knobs holding;
  holding.pagesAnswered = 1;
  framework_->setKnobs(holding);
  ASSERT_TRUE(OlderAppArchiveWriter::handOver(document()));
  auto waitFor = [](const std::function<bool()>& condition) {
    return platform::RunLoop::main().runUntil(condition, platform::secondsToDuration(20));
  };
  EXPECT_TRUE(waitFor([&] { return migration.currentStatus() == Status::dataTransferInProgress; }));
  framework_->answerMorePages(1);
  ASSERT_TRUE(waitFor([&] { return migration.currentStatus() == Status::dataTransferCompleted; }));
  vantaline::TransferWriter::queue()->sync([] {});
  settleRunLoop(app(), 5);
  EXPECT_EQ(storedReadings(), 35u) << "the monitor's 30 and the 5 entered by hand";
  EXPECT_TRUE(handOverFilesLeft().empty()) << "the older app's stores are removed";
  EXPECT_EQ(standIn_->records(kUser, "/v2/sync/bp").size(), 35u) << "every reading went up";
  auto completed = top();
  ASSERT_TRUE(completed);
  EXPECT_EQ(completed->title(), vantaline::localized("def_migration_completed"));
  EXPECT_EQ(completed->takeMeToOldGlobalAppButton->currentTitle(),
            vantaline::localized("def_proceed"));

  // Proceed: the switch-off step; its button asks the older app to shut down.
  settleRunLoop(app(), 1);
  ASSERT_TRUE(app().tap(completed->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 1);
  auto disable = top();
  ASSERT_TRUE(disable && disable != completed);
  EXPECT_EQ(disable->descriptionLabel->text(), vantaline::localized("def_prompt_disable_td_app"));
  ASSERT_TRUE(app().tap(disable->takeMeToOldGlobalAppButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(sim::SimulatedOlderApp::lastRequest().value_or("-"),
            *vantaline::TDGlobalURLSchemeManager::shutdownURL());
  ASSERT_TRUE(sim::SimulatedOlderApp::answer("0"));
  settleRunLoop(app(), 1);
  EXPECT_EQ(migration.currentStatus(), Status::completed);
  EXPECT_EQ(TDGlobalMigrationManager::savedMigrationStatus(), Status::completed);
}

}  // namespace
}  // namespace apptest::migrationarchive
