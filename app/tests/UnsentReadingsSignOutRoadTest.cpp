// Signing out with blood-pressure data the cloud does not have yet, in the whole app as
// `vantaline` starts it, signed in at the web-service stand-in on loopback, offline while the data
// arrives: the readings of a transfer that read the monitor's whole memory and the pulse-wave
// series of a "ppw" monitor wait for their own uploads, and the sign-out on the profile warns of
// them as it warns of any reading not yet sent. The warning's upload sends them, and the
// sign-out then asks only for its confirmation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/ProfileViewController.h"
#include "data/BloodPressureVitalDataModel.h"
#include "data/DataManager.h"
#include "data/PPWData.h"
#include "data/PPWDataModel.h"
#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "data/WeightVitalDataModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "sync/VitalDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;

constexpr const char* kUnsentEmail = "unsent.readings@example.org";

const Dictionary& monitorInfo(const char* series) {
  static const Dictionary ppw{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00000144AB")},
                              {"VELMODeviceInformationDisplayNameKey", Value("VBP-144")},
                              {"VELMODeviceSeries", Value("ppw")}};
  static const Dictionary other{
      {"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00000120AB")},
      {"VELMODeviceInformationDisplayNameKey", Value("VBP-120")},
      {"VELMODeviceSeries", Value("other")}};
  return std::string(series) == "ppw" ? ppw : other;
}

const Dictionary& scaleInfo() {
  static const Dictionary scale{
      {"VELMODeviceInformationLocalNameKey", Value("Nodarvix_00010212AB")},
      {"VELMODeviceInformationDisplayNameKey", Value("Scale 530")}};
  return scale;
}

class UnsentReadingsSignOutRoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    setOnline(true);
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kUnsentEmail, "Unsent#Road-114");
    markUserSignedIn(kUnsentEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUnsentEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(*harness_);
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  }

  // A transfer stored through the app's save of transfers.
  void transfer(const Dictionary& data, const Dictionary& info, bool readAllData) {
    bool answered = false;
    vantaline::VitalDataManager::shared().saveTransferredData(data, info, readAllData,
                                                              [&](platform::Result<bool> saved) {
                                                                EXPECT_TRUE(saved && *saved);
                                                                answered = true;
                                                              });
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return answered; }, std::chrono::seconds(60)));
    harness_->settle();
  }

  // A reading of 2023-11-14 08:10 on the monitor's clock, read with the monitor's whole memory.
  void transferWholeMemory() {
    vantaline::BloodPressureVitalDataModel reading;
    reading.startDate = std::string("20231114081000");
    reading.systolicBloodPressure = vantaline::DataMeasurement{int64_t{131}, {}, {}, {}};
    reading.diastolicBloodPressure = vantaline::DataMeasurement{int64_t{84}, {}, {}, {}};
    reading.pulse = vantaline::DataMeasurement{int64_t{66}, {}, {}, {}};
    Dictionary data;
    data.set(
        vantaline::VELMOVitalDataBloodPressureKey,
        vantaline::transferredList(std::vector<vantaline::BloodPressureVitalDataModel>{reading}));
    transfer(data, monitorInfo("other"), true);
  }

  // A weight of 2023-11-14 07:40 on the scale's clock, read with the scale's whole memory.
  void transferScalesWholeMemory() {
    vantaline::WeightVitalDataModel reading;
    reading.startDate = std::string("20231114074000");
    reading.weight = vantaline::DataMeasurement{int64_t{7250}, int64_t{-2}, {}, {}};
    Dictionary data;
    data.set(vantaline::VELMOVitalDataWeightKey,
             vantaline::transferredList(std::vector<vantaline::WeightVitalDataModel>{reading}));
    transfer(data, scaleInfo(), true);
  }

  // A pulse-wave series of 2023-11-14 08:20 on the monitor's clock.
  void transferPulseWave() {
    vantaline::PPWDataModel series;
    series.startDate = std::string("20231114082000");
    series.ppwData = vantaline::PPWDataMeasurement{
        int64_t{1}, std::vector<int64_t>{258, int64_t{1} << 40}, {}, {}};
    Dictionary data;
    data.set(vantaline::VELMOVitalDataPPWKey,
             vantaline::transferredList(std::vector<vantaline::PPWDataModel>{series}));
    transfer(data, monitorInfo("ppw"), false);
  }

  // The profile pushed on the selected tab and its sign-out tapped: the pop-up's message.
  std::optional<std::string> tapSignOut() {
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs) << "the dashboard's tabs";
    if (!tabs)
      return std::nullopt;
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
    EXPECT_TRUE(stack);
    if (!stack)
      return std::nullopt;
    auto profile =
        platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
            "ProfileViewController");
    stack->pushViewController(profile, false);
    harness_->settle();
    auto button = profile->navigationItem().rightBarButtonItem();
    EXPECT_TRUE(button && button->action);
    if (!button || !button->action)
      return std::nullopt;
    button->action(*button);
    harness_->settle();
    return alertMessage();
  }

  // What the phone keeps of the data the case brought, as the test reads it.
  static size_t keptHistoricReadings() {
    auto database = refreshedDatabase();
    if (!database)
      return 0;
    size_t n = 0;
    for (const auto& stored : database->objects<vantaline::BloodPressure>()) {
      vantaline::BloodPressure reading(stored);
      n += reading.isHistoricData() && reading.updatedTimestamp() > reading.syncTimestamp();
    }
    return n;
  }
  static size_t keptHistoricWeights() {
    auto database = refreshedDatabase();
    if (!database)
      return 0;
    size_t n = 0;
    for (const auto& stored : database->objects<vantaline::Weight>()) {
      vantaline::Weight reading(stored);
      n += reading.isHistoricData() && reading.updatedTimestamp() > reading.syncTimestamp();
    }
    return n;
  }
  static size_t keptSeries() {
    auto database = refreshedDatabase();
    return database ? database->objects<vantaline::PPWData>().count() : 0;
  }

  size_t posts(const std::string& path) const {
    size_t n = 0;
    for (const auto& sent : standIn_->journal())
      n += sent.path == path && sent.method == "POST";
    return n;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

struct UnsentCase {
  const char* name;
  std::function<void(UnsentReadingsSignOutRoadTest&)> arrive;
  // What the phone keeps waiting for upload, and where its upload goes.
  std::function<size_t()> kept;
  const char* path;
};

// Each kind of data, arrived while offline, makes the sign-out warn; the warning's upload sends
// it, and the next sign-out only asks for confirmation.
TEST_F(UnsentReadingsSignOutRoadTest, DataWaitingForItsOwnUploadMakesTheSignOutWarn) {
  launchSignedIn();
  ASSERT_EQ(tapSignOut(), localized("profile_logout_message")) << "nothing waits yet";

  const std::vector<UnsentCase> cases{
      {"a reading of the monitor's whole memory",
       [](UnsentReadingsSignOutRoadTest& t) { t.transferWholeMemory(); },
       [] { return keptHistoricReadings(); }, "/sync-all-readings"},
      {"a weight of the scale's whole memory",
       [](UnsentReadingsSignOutRoadTest& t) { t.transferScalesWholeMemory(); },
       [] { return keptHistoricWeights(); }, "/sync-all-readings"},
      {"a pulse-wave series", [](UnsentReadingsSignOutRoadTest& t) { t.transferPulseWave(); },
       [] { return keptSeries(); }, "/data-share-services"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setOnline(false);
    c.arrive(*this);
    settleRunLoop(*harness_, 10);
    ASSERT_EQ(c.kept(), 1u) << "waiting for upload";

    // Anything else would be the sign-out's confirmation, which loses the data.
    ASSERT_EQ(tapSignOut(), localized("logout_unsync_data_message"));
    auto warning = shownAlert();
    ASSERT_TRUE(warning && warning->positiveButton);
    setOnline(true);
    standIn_->clearJournal();
    warning->positiveButtonAction();
    settleRunLoop(*harness_, 30);
    EXPECT_GE(posts(c.path), 1u);
    EXPECT_EQ(c.kept(), 0u) << "sent";
    EXPECT_EQ(tapSignOut(), localized("profile_logout_message"));
  }
}

}  // namespace
}  // namespace apptest
