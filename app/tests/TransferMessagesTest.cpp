// The transfer messages of the base screen: transfer results posted from a worker thread turned
// into the recovery screen, the automatic-transfer pop-up, the pairing-failure and sync-failure
// alerts and the success pop-ups; the end of an automatic transfer that lost the pairing; the
// health-app pop-up. On the signed-in user's database, with a catalogue set by the test and the
// shipped string tables; the failure pop-ups' lines in English, German and Arabic. The sync-failure
// alert is drawn to build/app/gallery/SyncFailure.png and SyncFailure-ar.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "analytics/WQNotifications.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "devices/mydevices/DeviceRepairViewModel.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/CrashReporter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/DataTransferDelegate.h"
#include "shell/AppClasses.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "tests/DataTestSupport.h"
#include "tests/DrawnLinesTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace apptest::transfermessagestest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::CustomAlertView;
using vantaline::localized;
using vantaline::Utilities;

// The digits after the underscore line up with the catalogue keys: four hex digits of group, then
// four of included group. In this name 0000 gives group 0 and 0200 gives 0x200 = 512; in the
// scale's, 0001 and 0110 give 1 and 272. A new test device needs a name and a catalogue entry that
// agree in this way.
const std::string kMonitor = "Nodarvix_00000200A1";        // group 0, included 512
const std::string kScale = "Nodarvix_00010110S1";          // group 1, included 272
const std::string kWatch = "Nodarvix_00000050W1";          // group 0, included 80
const std::string kLetterMonitor = "Nodarvix_00000117L1";  // group 0, included 279
const std::string kTele = "Nodarvix_00000300T1";           // telehealth, included 768
const std::string kTwin = "Nodarvix_00000202B1";           // group 0, included 514
// Read the same way this is group 9, for which SetUp puts no entry in either device list. Keep it
// so: the cases for unrecognised devices rest on it.
const std::string kUnknown = "Nodarvix_00090999Z1";        // in no catalogue

// Counts and keeps what the screen passes on, so that a test can tell a result that reached the
// delegate from one that was also shown to the user.
class RecordingDelegate : public vantaline::DataTransferDelegate {
 public:
  void notifyUserSyncDataTransfer() override {
    ++notified;
    // Holds the thread of the latest call only. The posts come from a worker thread, so true here
    // means that the screen moved the call to the main thread.
    onMain = platform::RunLoop::isMainThread();
  }
  void stopSyncDataTransferWithTransferOperationDetails(
      const std::optional<Dictionary>& details) override {
    // An empty optional is stored as well, so the list has one entry for each stop in order of
    // arrival and tests can index it.
    stopDetails.push_back(details);
  }
  void updateSyncDataTransfer() override { ++updated; }
  int notified = 0;
  int updated = 0;
  // Starts as false, so a test that expects true also fails when the delegate was not called at
  // all.
  bool onMain = false;
  std::vector<std::optional<Dictionary>> stopDetails;
};

// A listening screen that answers alerts and counts banner requests.
class ListeningScreen : public vantaline::BaseViewController,
                        public vantaline::CustomAlertViewActionDelegate {
 public:
  // Does nothing, but the screen must be an action delegate for the alert tests to find it as the
  // alert's delegate.
  void positiveButtonActionInView(CustomAlertView&) override {}
  // Replaces the base behaviour without calling it, so a request for the banner is counted and
  // none is drawn by this screen.
  void showPairingUnmatchedBannerIfNeeded() override { ++bannerRequests; }
  int bannerRequests = 0;
};

// A screen that offers a retry of a failed transfer.
class RetryingScreen : public ListeningScreen, public vantaline::DeviceRepairViewModelImplDelegate {
 public:
  // Refers to the screen's own member, so the reference is good only as long as the screen lives.
  vantaline::DeviceRepairViewModel& deviceRepairViewModel() override { return repair; }
  vantaline::DeviceRepairViewModel repair;
};

// Builds one catalogue entry. The display name comes before the short name, and as both are
// strings the compiler accepts them swapped. Messages use them differently: "Monitor" alone in
// failures, "Monitor - M1" in the no-readings sentences and "S1" alone in the given-up pop-up.
std::shared_ptr<vantaline::PairDeviceModel> model(const std::string& group,
                                                  const std::string& included,
                                                  const std::string& displayName,
                                                  const std::string& name,
                                                  int64_t category = 0,
                                                  int64_t users = 1) {
  auto entry = std::make_shared<vantaline::PairDeviceModel>();
  entry->deviceGroupIDKey = group;
  entry->deviceGroupIncludedGroupIDKey = included;
  entry->displayName = displayName;
  entry->name = name;
  entry->category = category;
  entry->noOfUsers = users;
  // Each model gets a sentence of its own, so a test can tell from "Monitor did not answer." that
  // the text came from this entry and not from the string table.
  entry->syncErrorMessage = displayName + " did not answer.";
  return entry;
}

// The pairing-failure sentence with the app's name put in.
std::string pairingFailureText(const std::string& names) {
  // Takes the device names already joined, such as "Monitor, Scale", and fills them in before the
  // app's name is replaced.
  std::string text = Utilities::formatted(localized("transfer_pairing_failure_message"), {names});
  // The longer placeholder goes first. The other way round, "VELMO {AppName}" would become "VELMO
  // Tandry" and the longer form would no longer be found. The inner loop ends because the
  // replacement contains neither placeholder.
  for (const std::string from : {"VELMO {AppName}", "{AppName}"})
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from))
      text.replace(at, from.size(), "Tandry");
  return text;
}

// Wraps a code as the library's error type, the form in which a transfer result lists a failed
// device. The stop notification carries a platform ErrorObject instead, so this helper does not
// serve there.
Value failure(int64_t code) {
  return Value(velmo::ErrorInfo::make(code));
}

// Shared ground for the tests: a phone harness, an open database, a known catalogue and a
// listening screen with a recording delegate. Tests act on the screen by posting notifications and
// read back the alert, the presented screen, the stored defaults and the database.
class TransferMessagesTest : public DataTest {
 protected:
  void SetUp() override {
    harness_.emplace("phone");
    // Signing in comes before the database is opened, because the records belong to the signed-in
    // user.
    signInCloud("transfer-user", "client-t");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    vantaline::registerAppClasses();
    auto& registry = vantaline::ConnectedDeviceManager::shared();
    // The monitor, family monitor and twin have two users, the scale and watch one. The success
    // messages depend on this: a two-user device can be told about by user, the others cannot.
    registry.setDeviceConfigList({
        model("0", "512", "Monitor", "M1", 0, 2),
        model("1", "272", "Scale", "S1", 1),
        model("0", "80", "Watch", "W1"),
        model("0", "279", "Family monitor", "F1", 0, 2),
        model("0", "514", "Twin", "B1", 0, 2),
    });
    // Telehealth devices sit in a list of their own, although this one also has group 0. The tests
    // use it to show that failure messages leave such a device out while the no-readings message
    // names it.
    auto tele = std::make_shared<vantaline::TeleHealthPairDeviceModel>(Dictionary{}, "");
    tele->deviceGroupIDKey = "0";
    tele->deviceGroupIncludedGroupIDKey = "768";
    tele->displayName = "Tele";
    tele->name = "T1";
    tele->syncErrorMessage = "Tele did not answer.";
    registry.setTeleHealthDeviceConfigList({tele});

    screen_ = std::make_shared<ListeningScreen>();
    delegate_ = std::make_shared<RecordingDelegate>();
    screen_->dataTransferDelegate = delegate_;
    harness_->show(vantaline::BaseNavigationController::make(screen_));
    // Called twice on purpose. A second registration would double the delegate's count, which the
    // tests compare with the exact number of posts.
    screen_->addDataTransferObservers();
    screen_->addDataTransferObservers();  // a second call adds nothing
  }
  // Undoes SetUp from the screen outwards: the observers go first, so that no notification reaches
  // a screen whose database and harness are gone.
  void TearDown() override {
    screen_->removeDataTransferObservers();
    database_.reset();
    harness_.reset();
  }

  // Posts the notification from a thread of its own, then lets the main queue run.
  void postFromWorker(const std::string& name, const Value& object, const Value& userInfo) {
    // The lambda takes its arguments by reference, which holds only because the thread is joined
    // before this method returns.
    std::thread worker(
        [&] { platform::NotificationCenter::defaultCenter().post(name, object, userInfo); });
    // The join comes before the settle: the post is then complete, and whatever it queued for the
    // main thread is there to be run.
    worker.join();
    harness_->settle();
  }
  // Posts a finished transfer. The errors map a device name to its failure or null, and the data
  // map one to whether it had readings. The object says whether the user is to be told; with false
  // only the delegate hears of the result.
  void postResult(const Dictionary& errors,
                  bool autoSync,
                  const Dictionary& data = {},
                  const Value& object = Value(true)) {
    postFromWorker(
        "dataTransferNotifyUserAction", object,
        Value(Dictionary{
            {"error", Value(errors)}, {"autoSync", Value(autoSync)}, {"data", Value(data)}}));
  }
  // Empty when no alert is up, and tests rely on that in both directions.
  std::shared_ptr<CustomAlertView> alert() { return shownAlert(); }
  // A stored record of this app with the user numbers.
  void store(const std::string& localName, const std::vector<int64_t>& users) {
    // The name is stored in lower case, so a test that compares a record's name must convert its
    // constant in the same way.
    vantaline::ConnectedDevice record;
    record.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    record.setUuid("UUID-" + localName);
    record.setApp("TDM");
    // Starting as active and with automatic sync on lets tests see a change: a lost pairing in an
    // automatic transfer must turn autoSync to 0, while an unanswered unpair must leave isActive
    // at 1.
    record.setIsActive(1);
    record.setAutoSync(1);
    record.setSerialId("SN-" + localName);
    record.setUserNumberList(users);
    // A failed assertion here leaves only this helper; the test is marked as failed but goes on.
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  void bluetoothOn() {
    // The simulated radio is installed before the manager is initialised, so that the manager
    // starts on it. The state is not ON at once, hence the advance and the check after it.
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    velmo::MBRTManager::initialize(vantaline::ConnectivityManager::sharedInstance());
    harness_->advance(5);
    ASSERT_EQ(velmo::MBRTManager::getBluetoothState(), velmo::MBRTBluetoothState::ON);
  }

  // Optional so that SetUp can build the harness and TearDown can end it at a chosen point, after
  // the screen's observers and the database.
  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<ListeningScreen> screen_;
  std::shared_ptr<RecordingDelegate> delegate_;
  // Stays empty unless a test calls bluetoothOn, and is kept here so that the radio lives as long
  // as the test.
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// Runs results through one screen and checks which alert each gives. Pairing failures in automatic
// transfers give the alert with tag 6021 and an unpair button; the other failures here give the
// sync-failure alert with tag 0 and a plain OK.
TEST_F(TransferMessagesTest, FailedResultsGiveTheirAlert) {
  struct Case {
    const char* what;
    Dictionary errors;
    // Matters to the outcome: a manual result with the code ending in 08 opens the recovery screen
    // instead of an alert, as a later test shows.
    bool autoSync;
    int tag;
    std::string message;
    std::string positive;
    std::vector<std::string> data;  // the alert's names, for the sync-failure alert
  };
  const std::string syncFailureTitle = localized("sync_unsuccessful");
  const std::string pairingText = pairingFailureText("Monitor, Scale");
  // The names in the message and those in the data can differ. With a failed watch and a scale
  // without error, the message says "Watch, Scale" but the data hold only the scale. With a
  // telehealth device and a scale, the message says "Scale" but the data hold both. An unknown
  // device appears in neither.
  const Case cases[] = {
      {"automatic 08: pairing failure",
       {{kMonitor, failure(0x0000000200000008)}},
       true,
       6021,
       pairingFailureText("Monitor"),
       localized("connected_device_unpair_label"),
       {}},
      {"two pairing failures, joined in order",
       {{kMonitor, failure(0x0000000200000009)}, {kScale, failure(0x0000000200000008)}},
       true,
       6021,
       pairingText,
       localized("connected_device_unpair_label"),
       {}},
      {"automatic 16: the model's own sentence",
       {{kMonitor, failure(0x0000000200000016)}},
       true,
       0,
       "Monitor did not answer.",
       localized("def_ok"),
       {kMonitor}},
      {"a watch and a scale: both names, then the watch sentence",
       {{kWatch, failure(0x000000020000000F)}, {kScale, Value::null()}},
       false,
       0,
       Utilities::formatted(localized("device_model_sync_error_multiple_device_message"),
                            {std::string("Watch, Scale")}) +
           "\n\n" + localized("kv_sync_message"),
       localized("def_ok"),
       {kScale}},
      {"telehealth and catalogue devices: only the catalogue ones are listed",
       {{kTele, failure(0x000000020000000F)}, {kScale, failure(0x000000020000000F)}},
       false,
       0,
       Utilities::formatted(localized("device_model_sync_error_multiple_device_message"),
                            {std::string("Scale")}),
       localized("def_ok"),
       {kTele, kScale}},
      {"no recognised device: the plain sentence",
       {{kUnknown, failure(0x000000020000000F)}},
       false,
       0,
       localized("transfer_sync_failure_message"),
       localized("def_ok"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the alert of the case before, which would otherwise be found again and could pass for
    // the new one.
    platform::ui::MessagePresenter::shared().hideAll();
    postResult(c.errors, c.autoSync);
    auto shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tag(), c.tag);
    EXPECT_EQ(shown->messageLabel->text(), c.message);
    EXPECT_EQ(shown->messageLabel->text().find("{AppName}"), std::string::npos);
    EXPECT_EQ(shown->positiveButton->currentTitle(), c.positive);
    // The screen has two base classes, so it is converted to the delegate base before the pointers
    // are compared.
    EXPECT_EQ(shown->delegate,
              std::static_pointer_cast<vantaline::CustomAlertViewActionDelegate>(screen_));
    // Only the sync-failure alert is expected to carry a list of names. Reading the data as such a
    // list throws if they hold another type, so the check stays inside this branch.
    if (c.tag == 0) {
      EXPECT_EQ(shown->titleMessageLabel->text(), syncFailureTitle);
      EXPECT_EQ(std::any_cast<std::vector<std::string>>(shown->data), c.data);
      // The retry name is the first device in the errors, even one that the data leave out: for
      // the watch and scale it is the watch, for the unknown device it is the unknown name.
      EXPECT_EQ(shown->retryDeviceLocalName, c.errors.begin()->first);
    }
  }
  // The expected text comes from the test's own helper, so these two lines check that the helper
  // really replaced the app's name. Comparing the messages alone would not show it.
  EXPECT_EQ(pairingText.find("VELMO"), std::string::npos);
  EXPECT_NE(pairingText.find("Tandry"), std::string::npos);
  EXPECT_TRUE(delegate_->onMain);
  // One call for each case, although SetUp registered the observers twice.
  EXPECT_EQ(delegate_->notified, static_cast<int>(std::size(cases)));
}

// The same kind of manual failure gives another alert when the screen has a repair model: tag 102
// with try again and cancel, in place of tag 0 with OK.
TEST_F(TransferMessagesTest, AScreenWithARepairModelOffersTheRetry) {
  // Both screens would answer the same notification, so the fixture's screen stops listening
  // before the other one starts.
  screen_->removeDataTransferObservers();
  auto retrying = std::make_shared<RetryingScreen>();
  harness_->show(vantaline::BaseNavigationController::make(retrying));
  retrying->addDataTransferObservers();
  postResult({{kMonitor, failure(0x000000020000000F)}}, false);
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->tag(), 102);
  EXPECT_EQ(shown->titleMessageLabel->text(), localized("sync_unsuccessful"));
  EXPECT_EQ(shown->messageLabel->text(), "Monitor did not answer.");
  EXPECT_EQ(shown->positiveButton->currentTitle(), localized("def_try_again"));
  EXPECT_EQ(shown->destructiveButton->currentTitle(), localized("def_cancel"));
  EXPECT_EQ(shown->retryDeviceLocalName, kMonitor);
  // TearDown only takes care of the fixture's own screen, so this one is unregistered here.
  retrying->removeDataTransferObservers();
}

TEST_F(TransferMessagesTest, AResultNotToBeToldOnlyReachesTheDelegate) {
  // This code in a manual transfer would otherwise open the recovery screen, so the missing alert
  // and the missing screen are both due to the false object.
  postResult({{kMonitor, failure(0x0000000200000008)}}, false, {}, Value(false));
  EXPECT_EQ(delegate_->notified, 1);
  EXPECT_FALSE(alert());
  EXPECT_FALSE(screen_->presentedViewController());
}

TEST_F(TransferMessagesTest, AManualTransferThatLostThePairingUnpairsAndOpensTheRecovery) {
  store(kMonitor, {1});
  // The device is listed beforehand so that its removal can be seen: the list must end up empty.
  platform::UserDefaults::standard()->setObject(Value(platform::Array{Value(kMonitor)}),
                                                "pairingUnmatchedErrorDevices");
  postResult({{kMonitor, failure(0x0000000200000008)}}, false);
  harness_->advance(1);

  // The recovery screen arrives inside a navigation controller of its own, so it is reached
  // through the presented controller's top screen.
  auto presented =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(harness_->presented());
  ASSERT_TRUE(presented);
  EXPECT_EQ(presented->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
  auto recovery = std::dynamic_pointer_cast<vantaline::PairingAuthorizationErrorViewController>(
      presented->topViewController());
  ASSERT_TRUE(recovery);
  EXPECT_EQ(recovery->testingFlowType, vantaline::TestingViewType::pairingUnmatched);
  EXPECT_EQ(recovery->viewType, vantaline::PairingViewType::pairingUnmatched);
  ASSERT_TRUE(recovery->selectedDeviceModel);
  EXPECT_EQ(recovery->selectedDeviceModel->displayName, "Monitor");
  EXPECT_FALSE(alert());

  // Brings the test's own database handle up to date before it looks for changes made by the
  // screen.
  database_->refresh();
  auto record = vantaline::ConnectedDevice::device(kMonitor, true, *database_);
  // The unpair waits for the cloud's answer (none here): the record stays until it agrees.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->isActive(), 1);
  EXPECT_EQ(platform::UserDefaults::standard()->arrayForKey("pairingUnmatchedErrorDevices"),
            platform::Array{});
}

// A manual transfer of several devices in which one lost its pairing unpairs that device, behind
// whichever devices the result lists first, and leaves the others paired.
TEST_F(TransferMessagesTest, TheLostPairingRecoveryActsOnTheDeviceThatLostIt) {
  store(kMonitor, {1});
  store(kScale, {1});
  platform::UserDefaults::standard()->setObject(
      Value(platform::Array{Value(kMonitor), Value(kScale)}), "pairingUnmatchedErrorDevices");
  // The monitor was out of reach; the scale had removed its pairing.
  postResult({{kMonitor, failure(0x000000020000000F)}, {kScale, failure(0x0000000200000016)}},
             false);
  // Gives the recovery screen time to be presented; settling the queue is all that postResult
  // does.
  harness_->advance(1);

  auto presented =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(harness_->presented());
  ASSERT_TRUE(presented);
  auto recovery = std::dynamic_pointer_cast<vantaline::PairingAuthorizationErrorViewController>(
      presented->topViewController());
  ASSERT_TRUE(recovery && recovery->selectedDeviceModel);
  // The scale is chosen although the monitor comes first in the result. Its code ends in 16, which
  // opens the recovery in a manual transfer but gives only the sync-failure alert in an automatic
  // one.
  EXPECT_EQ(recovery->selectedDeviceModel->displayName, "Scale");
  ASSERT_TRUE(screen_->connectedDeviceViewModel);
  ASSERT_TRUE(screen_->connectedDeviceViewModel->device);
  EXPECT_EQ(screen_->connectedDeviceViewModel->device->deviceLocalName(),
            vantaline::ConnectedDevice::lowercasedLocalName(kScale))
      << "the device unpaired";
  EXPECT_EQ(platform::UserDefaults::standard()->arrayForKey("pairingUnmatchedErrorDevices"),
            platform::Array{Value(kMonitor)});
  database_->refresh();
  auto monitor = vantaline::ConnectedDevice::device(kMonitor, true, *database_);
  ASSERT_TRUE(monitor) << "the monitor out of reach stays paired";
  EXPECT_EQ(monitor->isActive(), 1);
}

TEST_F(TransferMessagesTest, ADatabaseThatDoesNotOpenCountsAsNoRecord) {
  // With a readable database this record would give the sentence for user 2, as in
  // SuccessMessages. The plain sentence below therefore shows that the lookup failed and the
  // message was still made.
  store(kMonitor, {2});
  // A database whose folder cannot be made: a file stands in its place.
  const auto blocked = platform::Sandbox::documents() / "blocked";
  ASSERT_TRUE(platform::files::writeTextAtomically(blocked, "not a folder"));
  auto configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = blocked / "user.db";
  configuration.encryptionKey.reset();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  // Counted after the configuration is changed and before the first post, so that the difference
  // covers just the two results posted below.
  const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();

  // The two-user monitor's registered user is unknown: the plain no-readings sentence.
  postResult({}, false, {{kMonitor, Value(false)}});
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->messageLabel->text(),
            Utilities::formatted(localized("sync_empty_readings"), {"Monitor - M1"}));
  // The recovery screen opens without the local unpair.
  postResult({{kMonitor, failure(0x0000000200000008)}}, false);
  harness_->advance(1);
  auto presented =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(harness_->presented());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::PairingAuthorizationErrorViewController>(
      presented->topViewController()));
  // At least two new errors over the two posts: the failed opening is recorded and not passed over
  // in silence. More are allowed, as one result may open the database more than once.
  EXPECT_GE(vantaline::CrashReporter::shared().recordedErrors().size(), before + 2);
}

TEST_F(TransferMessagesTest, AnAutomaticTransferGivenUpShowsItsPopUpOnce) {
  // The second entry is there to show that only the device named in the pop-up loses its mark.
  platform::UserDefaults::standard()->setObject(
      Value(Dictionary{{kScale, Value(true)}, {"other", Value(true)}}),
      "showAutoSyncFailedPopUpForDevices");
  postResult({{kScale, failure(6131)}, {kMonitor, Value::null()}}, true);
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->tag(), 0);
  // This pop-up uses the model's short name "S1", not the display name "Scale".
  EXPECT_EQ(shown->messageLabel->text(),
            Utilities::formatted(localized("autosync_default_error_message"), {"S1"}));
  EXPECT_EQ(shown->titleMessageLabel->text(), localized("device_selection_device_pairing"));
  // The dictionary stands in parentheses because the macro would otherwise split it at the comma
  // between its braces.
  EXPECT_EQ(
      platform::UserDefaults::standard()->dictionaryForKey("showAutoSyncFailedPopUpForDevices"),
      (Dictionary{{"other", Value(true)}}));
}

// An automatic transfer of several devices that gave up on one of them names that device, behind
// whichever devices the result lists first, and clears only that device's pending pop-up.
TEST_F(TransferMessagesTest, TheGivenUpPopUpNamesTheDeviceThatFailed) {
  struct Case {
    const char* name;
    Dictionary errors;
  };
  // In the last case the twin failed as well, but with another code. Only 6131 counts as given up,
  // so the twin is not named and keeps its mark.
  const std::vector<Case> cases = {
      {"failed device first", {{kScale, failure(6131)}, {kMonitor, Value::null()}}},
      {"failed device second", {{kMonitor, Value::null()}, {kScale, failure(6131)}}},
      {"behind another failure",
       {{kTwin, failure(0x000000020000000F)}, {kMonitor, Value::null()}, {kScale, failure(6131)}}},
  };
  for (const auto& [name, errors] : cases) {
    SCOPED_TRACE(name);
    // Set again in each round, because the round before has removed the scale's entry.
    platform::UserDefaults::standard()->setObject(
        Value(Dictionary{{kMonitor, Value(true)}, {kScale, Value(true)}, {kTwin, Value(true)}}),
        "showAutoSyncFailedPopUpForDevices");
    postResult(errors, true);
    auto shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->messageLabel->text(),
              Utilities::formatted(localized("autosync_default_error_message"), {"S1"}));
    EXPECT_EQ(
        platform::UserDefaults::standard()->dictionaryForKey("showAutoSyncFailedPopUpForDevices"),
        (Dictionary{{kMonitor, Value(true)}, {kTwin, Value(true)}}));
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
  }
}

// Covers results without errors. All of them give the alert with tag 1002; the title and message
// depend on which devices had readings and which users are stored for them.
TEST_F(TransferMessagesTest, SuccessMessages) {
  // The family monitor gets user 1 and the monitor user 2, while the twin has no record. The cases
  // below tell these three situations apart.
  store(kLetterMonitor, {1});
  store(kMonitor, {2});
  struct Case {
    const char* what;
    Dictionary data;
    std::string title;
    std::string message;
  };
  const std::string noReadings = localized("def_no_reading_to_transfer");
  const std::string success = localized("sync_successful_message");
  // The sentence takes four values in the order names, users, users, names, so both have to be
  // passed twice.
  auto perUser = [](const std::string& names, const std::string& users) {
    return Utilities::formatted(localized("def_no_reading_message"), {names, users, users, names});
  };
  // The scale is named by its display name alone, the others as "Tele - T1". User 1 of the family
  // monitor is told as "A", user 2 of the monitor as "2". As soon as two devices lack readings,
  // the plain sentence without users is used. A watch alone counts as a success even without
  // readings; beside a scale it adds its own paragraph in front.
  const Case cases[] = {
      {"one scale with readings",
       {{kScale, Value(true)}},
       success,
       localized("sync_readings_updated")},
      {"two devices without readings, A - X then B",
       {{kTele, Value(false)}, {kScale, Value(false)}},
       noReadings,
       Utilities::formatted(localized("sync_empty_readings"), {"Tele - T1, Scale"})},
      {"a two-user monitor showing its users as letters",
       {{kLetterMonitor, Value(false)}},
       noReadings,
       perUser("Family monitor - F1", "A")},
      {"a two-user monitor with user 2 registered",
       {{kMonitor, Value(false)}},
       noReadings,
       perUser("Monitor - M1", "2")},
      {"a two-user device without record after one with letters takes none of its users",
       {{kLetterMonitor, Value(false)}, {kTwin, Value(false)}},
       noReadings,
       Utilities::formatted(localized("sync_empty_readings"), {"Family monitor - F1, Twin - B1"})},
      {"a watch alone without readings",
       {{kWatch, Value(false)}},
       success,
       localized("sync_readings_updated")},
      {"a watch and a scale without readings",
       {{kWatch, Value(true)}, {kScale, Value(false)}},
       noReadings,
       localized("kv_pop_up_description") + "\n\n" +
           Utilities::formatted(localized("sync_empty_readings"), {"Scale"})},
      {"only unknown devices",
       {{kUnknown, Value(false)}},
       success,
       localized("sync_readings_updated")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ui::MessagePresenter::shared().hideAll();
    postResult({}, false, c.data);
    auto shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tag(), 1002);
    EXPECT_EQ(shown->titleMessageLabel->text(), c.title);
    EXPECT_EQ(shown->messageLabel->text(), c.message);
  }
}

TEST_F(TransferMessagesTest, AUserNumberWithoutLetterKeepsItsDigits) {
  // Stored out of order on purpose. The message must list 0, 1, 5 by number, and only 1 has a
  // letter here, which gives "0,A,5".
  store(kLetterMonitor, {5, 1, 0});
  // Replaces the whole catalogue with a four-user version of the family monitor, so that 5 lies
  // above its users and 0 below the first.
  vantaline::ConnectedDeviceManager::shared().setDeviceConfigList(
      {model("0", "279", "Family monitor", "F1", 0, 4)});
  postResult({}, false, {{kLetterMonitor, Value(false)}});
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->messageLabel->text(),
            Utilities::formatted(localized("def_no_reading_message"),
                                 {"Family monitor - F1", "0,A,5", "0,A,5", "Family monitor - F1"}));
}

TEST_F(TransferMessagesTest, AResultWithoutDataIsToldOnlyWhileBluetoothIsOn) {
  // The radio has not been installed yet, so the same empty result that is told further down stays
  // silent here.
  postResult({}, false, {});
  EXPECT_FALSE(alert());

  bluetoothOn();
  // Shown even while the screen presents another screen.
  screen_->present(std::make_shared<vantaline::BaseViewController>(), false, [] {});
  // Lets the presentation finish, so that the result really arrives while another screen is up.
  harness_->settle();
  postResult({}, false, {});
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->tag(), 1002);
  EXPECT_EQ(shown->titleMessageLabel->text(), localized("sync_successful_message"));
  EXPECT_EQ(shown->messageLabel->text(), localized("sync_readings_updated"));
  EXPECT_EQ(shown->positiveButton->currentTitle(), localized("def_ok"));
}

TEST_F(TransferMessagesTest, AnAutomaticTransferThatLostThePairingRaisesTheUnmatchedNotice) {
  store(kMonitor, {1});
  // Builds the details of a stopped transfer, which travel as the notification's object and not as
  // its user info. Only the two values under test vary.
  auto details = [](bool autoSync, int64_t code) {
    return Value(Dictionary{{"error", Value(std::make_shared<platform::ErrorObject>(
                                          platform::Error("Transfer", code)))},
                            {"isTransferOperation", Value(true)},
                            {"deviceName", Value(kMonitor)},
                            {"isAutoSync", Value(autoSync)}});
  };
  // Neither condition is enough alone: 6128 in a manual transfer and 6019 in an automatic one must
  // both leave the banner and the list untouched.
  postFromWorker("dataTransferStopAction", details(false, 6128), Value());
  postFromWorker("dataTransferStopAction", details(true, 6019), Value());
  EXPECT_EQ(screen_->bannerRequests, 0);
  // The key must be absent, which differs from the empty list that remains after a device was
  // removed.
  EXPECT_FALSE(platform::UserDefaults::standard()->arrayForKey("pairingUnmatchedErrorDevices"));

  // Both codes count as a lost pairing when the transfer was automatic. The banner is asked for
  // each time, but the device is listed once and one notification is pending.
  postFromWorker("dataTransferStopAction", details(true, 6128), Value());
  postFromWorker("dataTransferStopAction", details(true, 6021), Value());
  EXPECT_EQ(screen_->bannerRequests, 2);
  EXPECT_EQ(platform::UserDefaults::standard()->arrayForKey("pairingUnmatchedErrorDevices"),
            platform::Array{Value(kMonitor)});
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("pairingUnmatchedNotificationSent"));
  harness_->settle();
  const auto pending = platform::UserNotificationCenter::current().pendingRequests();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].identifier, "pairingUnmatchedNotification");
  database_->refresh();
  EXPECT_EQ(vantaline::ConnectedDevice::device(kMonitor, true, *database_)->autoSync(), 0);
  // The delegate hears of all four stops, including the two that raised no notice.
  ASSERT_EQ(delegate_->stopDetails.size(), 4u);
  EXPECT_TRUE(delegate_->stopDetails[0].has_value());

  // An object that is not a dictionary still reaches the delegate, as an empty optional.
  postFromWorker("dataTransferStopAction", Value("not details"), Value());
  ASSERT_EQ(delegate_->stopDetails.size(), 5u);
  EXPECT_FALSE(delegate_->stopDetails[4].has_value());
}

TEST_F(TransferMessagesTest, TheHealthAppPopUpAndTheExtensionHostUpdate) {
  postFromWorker("healthAppDataTransferEndAction", Value(), Value());
  // The pop-up is looked for a moment later, not straight after the post.
  harness_->advance(0.1);
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->titleMessageLabel->text(), localized("sync_successful_message"));
  EXPECT_EQ(shown->messageLabel->text(),
            localized("apple_health_sync_successful_message_description"));
  EXPECT_EQ(shown->tag(), 0);
  // Nobody is to act on this pop-up's button, unlike the transfer alerts, which have the screen as
  // their delegate.
  EXPECT_FALSE(shown->delegate);

  postFromWorker("NSExtensionHostDidBecomeActiveNotification", Value(), Value());
  EXPECT_EQ(delegate_->updated, 1);
  screen_->removeDataTransferObservers();
  // The same post as before, now without observers: the count staying at 1 shows that the removal
  // worked.
  postFromWorker("NSExtensionHostDidBecomeActiveNotification", Value(), Value());
  EXPECT_EQ(delegate_->updated, 1);
}

TEST_F(TransferMessagesTest, AScreenThatGoesAwayLeavesNoRegistration) {
  auto& center = platform::NotificationCenter::defaultCenter();
  auto other = std::make_shared<vantaline::BaseViewController>();
  other->addDataTransferObservers();
  // Kept only as a key for the lookup after the screen is gone, and never dereferenced.
  const void* address = other.get();
  // Proves that there was a registration to lose; without it the checks at the end would pass for
  // a screen that never registered.
  EXPECT_TRUE(center.isObserving(address, "dataTransferNotifyUserAction"));
  // Drops the test's only reference. If the registration kept the screen alive, the checks below
  // would still find it.
  other.reset();
  for (const char* name :
       {"dataTransferNotifyUserAction", "dataTransferStopAction", "healthAppDataTransferEndAction",
        "NSExtensionHostDidBecomeActiveNotification"})
    EXPECT_FALSE(center.isObserving(address, name)) << name;
}

// The failure pop-ups' several lines start where the language starts a line: every line at the
// left in English and German, every line at the right in Arabic, the short last line included.
TEST_F(TransferMessagesTest, FailurePopUpLinesStartOnTheLanguagesLeadingSide) {
  struct Case {
    const char* name;
    Dictionary errors;
    bool autoSync;
  };
  const std::vector<Case> cases = {
      {"watch and scale",
       {{kWatch, failure(0x000000020000000F)}, {kScale, failure(0x000000020000000F)}},
       false},
      {"automatic transfer given up", {{kScale, failure(6131)}}, true},
  };
  for (const char* language : {"en-US", "de-DE", "ar"}) {
    const bool arabic = std::string(language) == "ar";
    // Called in each round, so that a language after Arabic would also start with Arabic switched
    // off; English and German are then chosen explicitly.
    speakArabic(arabic);
    if (!arabic)
      vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    for (const auto& [name, errors, autoSync] : cases) {
      SCOPED_TRACE(std::string(language) + ", " + name);
      postResult(errors, autoSync);
      auto shown = alert();
      ASSERT_TRUE(shown);
      harness_->advance(0.5);
      // The lines are measured on the label, so the layout must be up to date first.
      shown->layoutIfNeeded();
      expectLinesStartOnLeadingSide(*shown->messageLabel, arabic, 3);
      if (arabic && std::string(name) == "watch and scale") {
        auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ui::snapshot(folder / "SyncFailure-ar.png"));
      }
      // Closes the pop-up before the next case, or the next language, so that the lines checked
      // are not those of the old one.
      platform::ui::MessagePresenter::shared().hideAll();
      harness_->settle();
    }
  }
  // Arabic comes last in the list, so it is switched off again here.
  speakArabic(false);
}

TEST_F(TransferMessagesTest, SyncFailureGallery) {
  postResult({{kWatch, failure(0x000000020000000F)}, {kScale, failure(0x000000020000000F)}}, false);
  ASSERT_TRUE(alert());
  // Lets time pass so that the picture is not taken in the first moment of the alert's appearance.
  harness_->advance(0.5);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // Creates missing parent folders too and does not mind a folder that already exists, so this
  // test and the Arabic picture can run in either order.
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "SyncFailure.png"));
}

}  // namespace
}  // namespace apptest::transfermessagestest
