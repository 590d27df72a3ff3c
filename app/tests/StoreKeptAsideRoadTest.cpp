// The start of the whole app as `vantaline` starts it, for a signed-in user whose database file
// this version cannot use (a newer version wrote it): the file is kept aside byte for byte, the
// user is signed out, reads why on the sign-in screen, and a monitor's transfer that follows is
// stored before it is reported received.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/SignInViewController.h"
#include "base/Authentication.h"
#include "data/BloodPressureVitalDataModel.h"
#include "data/DataManager.h"
#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "sync/VitalDataManager.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreKeptAsideEmail = "kept.aside@example.org";

class StoreKeptAsideRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  // Finds set-aside databases by the mark in their names. The companions ending in "-wal" and
  // "-shm" carry the same mark and are skipped, so one database counts once: "a.db.damaged-1" is
  // listed, "a.db.damaged-1-wal" is not. Directory order is unspecified, so an index into the
  // result means something only when it holds a single path.
  static std::vector<fs::path> keptAside() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(vantaline::DataManager::databaseFolder()))
      if (const auto name = entry.path().filename().string();
          name.find(".db.damaged-") != std::string::npos && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        found.push_back(entry.path());
    return found;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// Two readings with different values keep the files apart: 131/84 goes into the file that is set
// aside, 122/80 arrives by transfer after the launch. Finding the second one alone at the end
// shows that the app went on with a different store.
TEST_F(StoreKeptAsideRoadTest, AFileOfANewerVersionIsKeptAsideAndTheUserIsToldOnTheSignInScreen) {
  signInAtStandIn(*standIn_, kStoreKeptAsideEmail, "Kept#Aside-52");
  markUserSignedIn(kStoreKeptAsideEmail);
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
  // Called by hand because the test opens and fills the database before launchApplication runs.
  vantaline::registerApplicationClassesAndRecords();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  vantaline::UserProfile profile;
  profile.setEmailAddress(kStoreKeptAsideEmail);
  profile.setCountry(std::string("US"));
  profile.setCloudOpt(true);
  storeRecord(profile);
  vantaline::BloodPressure reading;
  reading.setStartDate(1'700'000'000'000);
  reading.setSystolic(131);
  reading.setDiastolic(84);
  storeRecord(reading);
  // A newer version of the app opened the user's file and raised its schema.
  auto newer = vantaline::DataManager::shared().userConfiguration();
  ASSERT_TRUE(newer);
  // The path is noted now because it is needed after the launch, when the file should no longer be
  // there.
  const fs::path userFile = newer->fileURL;
  // Counting up from the app's own schemaVersion keeps the file too new even after that constant
  // is raised.
  newer->schemaVersion = vantaline::DataManager::schemaVersion + 10;
  // Opening with the raised configuration is what writes the higher version into the file;
  // changing the struct alone would leave the file usable.
  ASSERT_TRUE(platform::db::Database::open(*newer));
  // Read after the version was raised and before the launch, so these are the exact bytes the app
  // finds.
  const auto written = platform::files::readFile(userFile);
  ASSERT_TRUE(written);

  vantaline::launchApplication();
  settleRunLoop(*harness_);

  // The file is kept beside its place, byte for byte; the user is signed out and told why.
  const auto aside = keptAside();
  // Must stop the test on failure, since aside[0] is read next.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(platform::files::readFile(aside[0])->vector(), written->vector());
  // With the equal bytes above, this shows a move and not a copy: nothing is left at the old path.
  EXPECT_FALSE(fs::exists(userFile));
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  // The cast gives null for a screen of another class, which fails the check.
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SignInViewController>(innermostAppScreen()))
      << "the sign-in screen follows";
  EXPECT_EQ(alertMessage(), vantaline::localized("database_kept_aside_message"));
  // The comparison above would also hold if both texts were empty, so the text itself is checked
  // too.
  EXPECT_FALSE(vantaline::localized("database_kept_aside_message").empty());
  {
    // The block lets go of the alert before the transfer starts.
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->messageLabel->textIsCut()) << "the whole message reads";
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / "StoreKeptAside-SignIn.png"));
  }

  // A monitor's transfer that follows is stored, and reported as received only because it was.
  vantaline::BloodPressureVitalDataModel model;
  // Fourteen digits, year down to second: 14 November 2023, 22:30:00.
  model.startDate = "20231114223000";
  model.userId = 1;
  model.systolicBloodPressure = vantaline::DataMeasurement{int64_t{122}, {}, {}, {}};
  model.diastolicBloodPressure = vantaline::DataMeasurement{int64_t{80}, {}, {}, {}};
  model.pulse = vantaline::DataMeasurement{int64_t{64}, {}, {}, {}};
  // Stays empty until the callback runs, which tells "no answer yet" from an answer that reports
  // failure.
  std::optional<platform::Result<bool>> received;
  vantaline::VitalDataManager::shared().saveTransferredData(
      platform::Dictionary{
          {vantaline::VELMOVitalDataBloodPressureKey,
           vantaline::transferredList(std::vector<vantaline::BloodPressureVitalDataModel>{model})}},
      platform::Dictionary{
          {"VELMODeviceInformationLocalNameKey", platform::Value("BLEsmart_00000200AB")},
          {"VELMODeviceInformationDisplayNameKey", platform::Value("VBP-200")},
          {"VELMODeviceSeries", platform::Value("other")}},
      false, [&](platform::Result<bool> result) { received = result; });
  // The callback arrives through the run loop, so the test has to turn the loop; after 30 seconds
  // without an answer it fails instead of hanging.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return received.has_value(); },
                                                 std::chrono::seconds(30)));
  // Two conditions: the result holds no error, and the value it carries is true.
  ASSERT_TRUE(*received && **received) << "the transfer is reported received";
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database) << database.error().description();
  (*database)->refresh();
  const auto stored = (*database)->objects<vantaline::BloodPressure>().toVector();
  // One record, not two: the 131/84 reading stayed in the file set aside.
  ASSERT_EQ(stored.size(), 1u) << "what was reported received is stored";
  EXPECT_EQ(stored[0].systolic(), 122);
  EXPECT_EQ(stored[0].diastolic(), 80);
}

}  // namespace
}  // namespace apptest
