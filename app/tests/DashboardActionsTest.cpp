// The dashboard's reading and pop-up actions in the launched app, with a user signed in at the
// web-service stand-in: the note pop-up (stored, uploaded, a failed write reported), the deletion
// behind its own tagged confirmation, the answers by tag and the pending cloud-data deletion
// retried at each appearance; the blood-pressure tile's reload after a note (without its latest
// reading) and after a deletion (with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "dashboard/DashboardViewController.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "sync/SynchronizationManager.h"
#include "tests/AppTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/UnitLabels.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"

namespace apptest::dashboardactionstest {
namespace {

using vantaline::BloodPressure;
using vantaline::DashboardViewController;

// The view drawn into the gallery as "Dashboard-<name>.png".
bool dashboardActionsSnapshot(platform::ui::View& view, const std::string& name) {
  // The gallery folder lies beside the fixtures folder and is created here because an output
  // stream does not make missing directories.
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  // Texts set just before the call may not have their frames yet, so the layout is brought up to
  // date before the view is drawn.
  view.layoutIfNeeded();
  auto image = platform::ui::snapshotImage(view);
  if (!image)
    return false;
  auto png = image->pngData();
  if (!png)
    return false;
  // Binary mode keeps the PNG bytes as they are, and an image left under the same name by an
  // earlier run is overwritten.
  std::ofstream out(folder / ("Dashboard-" + name + ".png"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->size()));
  // The stream's own state is the result: a file that could not be opened or a write that failed
  // gives false, as a missing image does above.
  return static_cast<bool>(out);
}

// The blood-pressure tile that keeps the argument of every reload it is asked for.
class DashboardActionsRecordingTile : public vantaline::BloodPressureDashboardBaseView {
 public:
  using BloodPressureDashboardBaseView::BloodPressureDashboardBaseView;
  // Notes the argument first and then lets the real reload run, so the tile behaves as usual while
  // it is watched. As the tests use it, true means with the latest reading and false without it.
  void reloadView(bool isUpdate) override {
    reloads.push_back(isUpdate);
    BloodPressureDashboardBaseView::reloadView(isUpdate);
  }
  // The tests compare the whole list, so a second reload fails them just as a wrong argument does.
  std::vector<bool> reloads;
};

class DashboardActionsTest : public WeightDashboardAppTest {
 protected:
  static constexpr const char* kBpPath = "/v2/sync/bp";

  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "vitals@example.com", "Vitals#Pass-7");
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    // Stops here if the region offers no such feature, before the pointer is used below.
    ASSERT_TRUE(feature);
    // Both flags are set on the feature object itself, so the tests do not depend on what the
    // region settings or the profile would have given.
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    // The sink is kept in a member because TearDown() has to remove the same object from the
    // shared log.
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    optIn();
    vantaline::AnalyticsClient::shared().initialize("dashboard-actions", false, 60);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::Log::removeSink(log_);
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
    standIn_.reset();
  }

  // The dashboard of the started app in a navigation controller on the window.
  void open() {
    dashboard_ = std::dynamic_pointer_cast<DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    // The cast gives null if the storyboard holds another class under this name, and everything
    // below needs the dashboard.
    ASSERT_TRUE(dashboard_);
    navigation_ = vantaline::BaseNavigationController::make(dashboard_);
    app().show(navigation_);
    app().settle();
    // The order matters: the start is left to settle first, and then its pop-ups, requests and
    // events are put aside. If the start recorded 12 events, baseline_ becomes 12 and count()
    // looks from the thirteenth on.
    platform::ui::MessagePresenter::shared().hideAll();
    standIn_->clearJournal();
    baseline_ = events().size();
  }
  // The tile's reloads recorded from now on.
  std::shared_ptr<DashboardActionsRecordingTile> recordTileReloads() {
    // The tile is built in code, so setUpView() is called by hand before the dashboard gets it.
    // From then on the dashboard's reloads go to this object, which is returned so that the test
    // can read its list.
    auto tile = std::make_shared<DashboardActionsRecordingTile>(dashboard_->vitalsView->bounds());
    tile->setUpView();
    dashboard_->bloodPressureDashboardView = tile;
    return tile;
  }
  // Builds what the tile would post: the reading wrapped in a BloodPressureItem under
  // "selectedItem". Without a reading the user info stays an empty value, the case in which the
  // actions must not open a pop-up.
  static platform::Notification readingNotification(const std::string& name,
                                                    const std::optional<BloodPressure>& reading) {
    platform::Notification notification{name, nullptr, platform::Value()};
    if (reading)
      notification.userInfo = platform::Value(platform::Dictionary{
          {"selectedItem", platform::Value(std::static_pointer_cast<platform::Object>(
                               std::make_shared<vantaline::BloodPressureItem>(*reading)))}});
    return notification;
  }
  // Looks a reading up by its start in milliseconds and gives nullopt if there is none. The
  // refresh comes first so that the lookup does not work on an older state of the database.
  static std::optional<BloodPressure> stored(int64_t startMs) {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    (*database)->refresh();
    auto reading = (*database)->object<BloodPressure>(platform::Value(startMs));
    return reading ? std::optional<BloodPressure>(*reading) : std::nullopt;
  }
  // One reading of an hour ago, 131 over 84 with a pulse of 66. The detached copy keeps its values
  // when the stored reading changes later, as the reading held by an open pop-up does.
  static BloodPressure storedReading() {
    storeReadings({{kNow - kHour, 131, 84, 66}});
    // storeReadings() takes seconds while the stored start is in milliseconds, hence the factor
    // 1000.
    auto reading = stored((kNow - kHour) * 1000);
    EXPECT_TRUE(reading);
    return BloodPressure(reading->detachedCopy());
  }
  // Keeps the journal's order, so back() is the newest matching request.
  std::vector<sim::WebServiceStandIn::JournalEntry> posts(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> found;
    for (const auto& e : standIn_->journal())
      if (e.method == "POST" && e.path == path)
        found.push_back(e);
    return found;
  }
  int requests(const std::string& method, const std::string& path) const {
    // The journal is held in one local so that begin() and end() belong to the same container.
    const auto journal = standIn_->journal();
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [&](const auto& e) {
      return e.method == method && e.path == path;
    }));
  }
  // Runs the main loop until at least this many posts have arrived, so a further upload does not
  // fail it. After 30 seconds the test is marked as failed, but the assertion leaves just this
  // helper and the caller goes on.
  void waitForPosts(const std::string& path, size_t count) {
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts(path).size() >= count; },
                                                   std::chrono::seconds(30)));
  }
  // Null means either that nothing is up or that the view on show is of another type.
  static std::shared_ptr<vantaline::CustomAlertView> presented() {
    return std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  // Cuts off the events recorded before open() ended and counts the rest by name. The minimum
  // keeps the cut inside the list: with a baseline of 12 and 5 events it removes 5 and counts 0,
  // instead of running past the end.
  size_t count(const std::string& action) const {
    auto all = events();
    all.erase(all.begin(),
              all.begin() + static_cast<std::ptrdiff_t>(std::min(baseline_, all.size())));
    return static_cast<size_t>(std::count_if(
        all.begin(), all.end(), [&](const auto& event) { return event.name == action; }));
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  // The number of events already recorded when open() finished; until then it is 0 and every event
  // counts.
  size_t baseline_ = 0;
  std::shared_ptr<DashboardViewController> dashboard_;
  // Kept so that a test can put the dashboard back on the window and read the depth of the
  // navigation stack.
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(DashboardActionsTest, ANoteIsLimitedStoredUploadedAndAFailedWriteIsReported) {
  open();
  const BloodPressure reading = storedReading();
  // A notification without a reading only records its action.
  dashboard_->addNoteAction(readingNotification("addNoteAction", std::nullopt));
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  // The action is counted even though no pop-up came of it.
  EXPECT_EQ(count("DASHBOARD_BP_ADD_NOTE_POP_UP_ACTION"), 1u);

  dashboard_->addNoteAction(readingNotification("addNoteAction", reading));
  app().settle();
  auto popup = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->noteCharactersLimit, 200);
  EXPECT_EQ(popup->positiveButton->currentTitle(), vantaline::localized("def_add"));
  EXPECT_EQ(popup->destructiveButton->currentTitle(), vantaline::localized("def_cancel"));
  EXPECT_FALSE(dashboard_->isRotationRequired) << "no rotation while the pop-up is up";
  // Stands in for typing: the text view and noteText both get the text, and refreshNoteText() then
  // brings the pop-up in line with it before the picture is taken.
  popup->notesTextView->setText("Took it after the walk");
  popup->noteText = "Took it after the walk";
  popup->refreshNoteText();
  app().settle();
  EXPECT_TRUE(dashboardActionsSnapshot(*popup, "add-note-popup"));

  // Put in after the pop-up has opened, so the list holds just the reloads that the note itself
  // causes.
  auto tile = recordTileReloads();
  // Takes the place of the tap on Add. Nothing settles before the checks that follow, so the note
  // has to be stored, the tile reloaded and the action counted by the time these two calls return.
  popup->didAddNotes("Took it after the walk");
  platform::ui::MessagePresenter::shared().hideAll();
  EXPECT_EQ(tile->reloads, std::vector<bool>{false}) << "the tile reloads without its latest";
  EXPECT_TRUE(dashboard_->isRotationRequired);
  EXPECT_EQ(count("DASHBOARD_BP_ADD_NOTE_POP_UP_YES_ACTION"), 1u);
  EXPECT_EQ(stored(reading.startDate())->notes(), "Took it after the walk");
  // The upload runs on its own after the store, so it is waited for. The body is searched as plain
  // text, which leaves the rest of the record open.
  waitForPosts(kBpPath, 1);
  EXPECT_NE(posts(kBpPath).back().body.find("Took it after the walk"), std::string::npos);
  EXPECT_FALSE(presented()) << "no error for a stored note";

  // The write fails: the user is told, the stored note stays.
  withUnopenableDatabase([&] {
    // Opens the pop-up for a given reading without going through a notification.
    dashboard_->showAddNotePopUp(reading);
    auto second = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(second);
    // The pop-up is hidden before its answer is given, so whatever the presenter shows afterwards
    // comes from the failed write. The local pointer keeps the hidden pop-up alive for the call.
    platform::ui::MessagePresenter::shared().hideAll();
    second->didAddNotes("lost?");
    app().settle();
    auto error = presented();
    ASSERT_TRUE(error) << "a lost note is reported";
    EXPECT_EQ(error->messageLabel->text(), vantaline::localized("def_something_went_wrong"));
  });
  // Read after the block, when the database can be opened again: the failed note has not replaced
  // the first one.
  EXPECT_EQ(stored(reading.startDate())->notes(), "Took it after the walk");
}

// The note pop-up is up on this phone while the other phone changes the reading: a symptom noted
// there, or the reading deleted there, comes down before the user taps Add. The note keeps what
// came down (the deletion is not undone, here or in the cloud); a note for a deleted reading is
// reported as not kept.
TEST_F(DashboardActionsTest, ANoteKeepsWhatTheOtherPhoneChangedWhileItsPopUpWasUp) {
  open();
  // This copy dates from before both changes and is handed to the pop-up each time. The dashboard
  // therefore always answers with a reading that knows nothing of the symptom or the deletion, and
  // must not write it back as it stands.
  const BloodPressure reading = storedReading();
  const int64_t start = reading.startDate();
  // The reading goes up first, because the other phone's change below is made to the cloud's
  // record of it. The wait sees the request arrive; the settling gives its answer time to be
  // handled.
  vantaline::SynchronizationManager::shared().syncVitalData(
      {vantaline::VitalDataCategory::bloodPressure}, vantaline::HTTPMethod::post);
  waitForPosts(kBpPath, 1);
  settleRunLoop(app(), 2);
  // The other phone's change of the reading, sent to the cloud and downloaded here.
  const auto otherPhoneChanges = [&](const std::string& key, const platform::Value& value) {
    for (auto record : standIn_->records("vitals@example.com", kBpPath)) {
      if (record.get("measurementDate") != platform::Value(start))
        continue;
      record.set(key, value);
      // The stamp from this phone's upload is dropped, so the changed record does not carry it on.
      record.erase("modifiedDate");
      standIn_->storeRecords("vitals@example.com", kBpPath, {record});
    }
    // The get direction downloads, which is how the change reaches this phone while the pop-up is
    // still up.
    vantaline::SynchronizationManager::shared().syncVitalData(
        {vantaline::VitalDataCategory::bloodPressure}, vantaline::HTTPMethod::get);
    settleRunLoop(app(), 10);
  };
  // Gives a copy of the cloud's record of this reading, read afresh at each call; an empty
  // dictionary means there is none.
  const auto cloudRecord = [&] {
    for (const auto& record : standIn_->records("vitals@example.com", kBpPath))
      if (record.get("measurementDate") == platform::Value(start))
        return record;
    return platform::Dictionary();
  };
  const auto openNotePopUp = [&] {
    dashboard_->addNoteAction(readingNotification("addNoteAction", reading));
    app().settle();
    auto popup = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
        platform::ui::MessagePresenter::shared().current());
    // A fatal assertion cannot be used in a lambda that returns a value, so this marks the failure
    // and the callers assert on the result.
    EXPECT_TRUE(popup);
    return popup;
  };

  // Another phone's symptom while this phone's pop-up is up.
  auto popup = openNotePopUp();
  ASSERT_TRUE(popup);
  const platform::Value symptom(platform::Dictionary{{"dizziness", platform::Value(1)}});
  otherPhoneChanges("symptoms", symptom);
  // If the symptom had not arrived, the checks after the note would prove nothing, so the test
  // stops here.
  ASSERT_EQ(platform::Value(stored(start)->symptomsDictionary()), symptom) << "it came down";
  platform::ui::MessagePresenter::shared().hideAll();
  popup->didAddNotes("After the walk");
  // Long enough for the note's upload as well, since the cloud's record is compared below.
  settleRunLoop(app(), 10);
  EXPECT_EQ(stored(start)->notes(), "After the walk");
  EXPECT_EQ(platform::Value(stored(start)->symptomsDictionary()), symptom)
      << "the other phone's symptom stays";
  // Symptom and note stand side by side in the cloud: the upload did not send the pop-up's older
  // copy over the symptom.
  EXPECT_EQ(cloudRecord().get("symptoms"), symptom);
  EXPECT_EQ(cloudRecord().get("notes"), platform::Value("After the walk"));

  // The other phone deletes the reading while this phone's pop-up is up again.
  popup = openNotePopUp();
  ASSERT_TRUE(popup);
  otherPhoneChanges("deleteFlag", platform::Value("1"));
  ASSERT_TRUE(stored(start)->isDeleted()) << "the deletion came down";
  platform::ui::MessagePresenter::shared().hideAll();
  popup->didAddNotes("Second thoughts");
  app().settle();
  auto error = presented();
  ASSERT_TRUE(error) << "the note had no reading left to go to";
  EXPECT_EQ(error->messageLabel->text(), vantaline::localized("def_something_went_wrong"));
  platform::ui::MessagePresenter::shared().hideAll();
  // Leaves time for an upload that would bring the reading back, so that the last check on the
  // cloud's record means something.
  settleRunLoop(app(), 10);
  EXPECT_TRUE(stored(start)->isDeleted()) << "the deleted reading stays deleted";
  EXPECT_EQ(stored(start)->notes(), "After the walk");
  EXPECT_EQ(cloudRecord().get("deleteFlag"), platform::Value("1"));
}

TEST_F(DashboardActionsTest, OnlyTheTaggedConfirmationDeletesAndNoKeepsTheSelection) {
  open();
  const BloodPressure reading = storedReading();
  // Without a reading there is nothing to confirm and nothing becomes selected.
  dashboard_->deleteReadingAction(readingNotification("deleteReadingAction", std::nullopt));
  EXPECT_FALSE(presented());
  EXPECT_FALSE(dashboard_->selectedBPData);

  dashboard_->deleteReadingAction(readingNotification("deleteReadingAction", reading));
  app().settle();
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  // The tag is what the answer goes by later; the text and the buttons are for the user.
  EXPECT_EQ(confirmation->tag(), DashboardViewController::deleteConfirmationTag);
  EXPECT_EQ(confirmation->messageLabel->text(),
            vantaline::localized("delete_reading_alert_message"));
  EXPECT_FALSE(dashboard_->isRotationRequired);

  // "def_no": nothing changes, the reading stays selected.
  dashboard_->destructiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  EXPECT_TRUE(dashboard_->isRotationRequired);
  ASSERT_TRUE(dashboard_->selectedBPData);
  EXPECT_EQ(dashboard_->selectedBPData->startDate(), reading.startDate());
  // "def_try_again" of the blood-oxygen recording's Bluetooth pop-up (no tag) only closes it.
  auto bluetooth = vantaline::CustomAlertView::create();
  // A reading is still selected at this point, so the missing tag is all that keeps this answer
  // from deleting it.
  dashboard_->positiveButtonActionInView(*bluetooth);
  app().settle();
  EXPECT_FALSE(stored(reading.startDate())->isDeleted());
  EXPECT_EQ(count("DASHBOARD_BP_DELETE_READING_YES_ACTION"), 0u);
  EXPECT_TRUE(posts(kBpPath).empty());

  // "def_yes" on the confirmation: marked, uploaded, no longer selected, the tile reloaded with
  // its latest reading.
  auto tile = recordTileReloads();
  // The confirmation has been hidden since "def_no", yet it can still be answered: its tag and the
  // kept selection are enough. The mark, the reload and the cleared selection are checked without
  // settling, and just the upload is waited for.
  dashboard_->positiveButtonActionInView(*confirmation);
  EXPECT_EQ(tile->reloads, std::vector<bool>{true});
  EXPECT_EQ(count("DASHBOARD_BP_DELETE_READING_YES_ACTION"), 1u);
  EXPECT_TRUE(stored(reading.startDate())->isDeleted());
  EXPECT_FALSE(dashboard_->selectedBPData);
  waitForPosts(kBpPath, 1);
  // The call without a reading and the one with it make two; the answers add none.
  EXPECT_EQ(count("DASHBOARD_BP_DELETE_READING_POP_UP_ACTION"), 2u);

  // A failed mark keeps the selection.
  const BloodPressure other = [] {
    storeReadings({{kNow - 2 * kHour}});
    return BloodPressure(stored((kNow - 2 * kHour) * 1000)->detachedCopy());
  }();
  // Selects the second reading; its confirmation is closed because the deletion is called directly
  // below.
  dashboard_->deleteReadingAction(readingNotification("deleteReadingAction", other));
  platform::ui::MessagePresenter::shared().hideAll();
  withUnopenableDatabase([&] { dashboard_->deleteSelectedReading(); });
  // With the selection kept, the same deletion could be tried again.
  EXPECT_TRUE(dashboard_->selectedBPData);
  EXPECT_FALSE(stored(other.startDate())->isDeleted());
}

TEST_F(DashboardActionsTest, AnswersByTag) {
  open();
  auto defaults = platform::UserDefaults::standard();
  // A bare alert with nothing but a tag, since the answers tested here are told apart by it.
  auto alert = [](int tag) {
    auto view = vantaline::CustomAlertView::create();
    view->setTag(tag);
    return view;
  };
  // 51: the app's page in the system settings.
  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  dashboard_->positiveButtonActionInView(
      *alert(DashboardViewController::bluetoothPermissionAlertTag));
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), opened + 1);
  // 6021 and 6022: the profile towards the connected devices.
  for (int tag : {DashboardViewController::pairingFailureTag,
                  DashboardViewController::pairingFailureOtherTag}) {
    // Removed for each tag, as otherwise the second would pass on the flag that the first had set.
    defaults->removeObjectForKey("canMoveToConnectedDevices");
    dashboard_->positiveButtonActionInView(*alert(tag));
    EXPECT_TRUE(defaults->boolForKey("canMoveToConnectedDevices")) << tag;
    app().settle();
  }
  // 54: the connected devices pushed once.
  app().show(navigation_);
  navigation_->popToRootViewController(false);
  app().settle();
  dashboard_->positiveButtonActionInView(*alert(DashboardViewController::transferUnsuccessfulTag));
  app().settle();
  ASSERT_TRUE(navigation_->topViewController());
  EXPECT_EQ(navigation_->topViewController()->className(), "ConnectedDeviceViewController");
  // A second answer must find the screen already there and leave the depth as it is.
  const size_t depth = navigation_->viewControllers().size();
  dashboard_->positiveButtonActionInView(*alert(DashboardViewController::transferUnsuccessfulTag));
  app().settle();
  EXPECT_EQ(navigation_->viewControllers().size(), depth);
  navigation_->popToRootViewController(false);
  app().settle();

  // 102: logged, then the resync 0.2 s later with the pop-up's device name (no device: it ends
  // after the Bluetooth check).
  auto repair = alert(DashboardViewController::deviceRepairTag);
  // The device's name travels on the pop-up itself, because the retry has no other source for it
  // here.
  repair->retryDeviceLocalName = "BLEsmart_0000011F";
  platform::ui::MessagePresenter::shared().hideAll();
  dashboard_->positiveButtonActionInView(*repair);
  EXPECT_TRUE(log_->contains("Resync Selected after Error - 102"));
  // The clock is moved in two steps, to 0.1 s and then to 0.25 s, so the delay of 0.2 s falls
  // between the two checks.
  app().advance(0.1);
  EXPECT_FALSE(presented()) << "not before 0.2 s";
  app().advance(0.15);
  app().settle();
  auto message = presented();
  ASSERT_TRUE(message) << "the resync ran";
  EXPECT_EQ(message->messageLabel->text(), vantaline::localized("no_bluetooth_connection_message"))
      << "Bluetooth is off here: told, and the steps go on";
  platform::ui::MessagePresenter::shared().hideAll();

  // With Bluetooth off the retry still starts the device's transfer, after the message.
  vantaline::ConnectedDevice monitor;
  // The device is stored under what lowercasedLocalName() makes of the name, while
  // initiateResync() gets the unchanged spelling, so the lookup has to bring the two together.
  monitor.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName("BLEsmart_0000011F"));
  monitor.setUuid("UUID-resync");
  monitor.setSerialId("SN-resync");
  monitor.setApp("TDM");
  monitor.setIsActive(1);
  store(monitor);
  // Called directly, so there is no delay to wait for.
  dashboard_->initiateResync("BLEsmart_0000011F");
  app().settle();
  ASSERT_TRUE(presented());
  EXPECT_EQ(presented()->messageLabel->text(),
            vantaline::localized("no_bluetooth_connection_message"));
  // The serial number is not passed in, so a log line that names it shows that the stored device
  // was found.
  EXPECT_TRUE(
      log_->contains("ConnectedDeviceManager: Stop Auto Data Transfer with serialID SN-resync"));
  settleRunLoop(app(), 2);
  platform::ui::MessagePresenter::shared().hideAll();

  // 1002 closed: the tutorial may start again 0.2 s later.
  dashboard_->shouldShowTutorials = false;
  dashboard_->closeButtonActionInView(*alert(DashboardViewController::manualSyncResultTag));
  app().advance(0.1);
  EXPECT_FALSE(dashboard_->shouldShowTutorials);
  app().advance(0.15);
  EXPECT_TRUE(dashboard_->shouldShowTutorials);

  // 1001 yes: remembered, the video full screen.
  defaults->removeObjectForKey("isKorvaneVideoAlreadyPlayed");
  dashboard_->positiveButtonActionInView(*alert(DashboardViewController::watchVideoTag));
  app().settle();
  EXPECT_TRUE(defaults->boolForKey("isKorvaneVideoAlreadyPlayed"));
  // The video is wrapped in a navigation controller of its own, so the cast comes first and the
  // screen is read from its top.
  auto videoFlow = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      dashboard_->presentedViewController());
  ASSERT_TRUE(videoFlow);
  EXPECT_EQ(videoFlow->topViewController()->className(), "ProductIntroVideoViewController");
  EXPECT_TRUE(dashboard_->changeOrientationAfterVideo);
  // Closed again so that the next answer finds the dashboard without a screen over it.
  dashboard_->presentedViewController()->dismiss(false);
  app().settle();

  // 53 offline: the error table's text instead of the upload. The start's synchronisation ends
  // before the network goes.
  settleRunLoop(app());
  // Taken after the settling, because a late request of the start would otherwise be counted
  // against the answer.
  const size_t sentBefore = standIn_->requestCount();
  setOnline(false);
  standIn_->clearJournal();
  // Started by hand, so that its absence afterwards shows that the answer stopped it.
  dashboard_->startLoadingIndicator();
  dashboard_->positiveButtonActionInView(*alert(DashboardViewController::sivaroNonCloudAlertTag));
  app().settle();
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
  ASSERT_TRUE(presented());
  EXPECT_EQ(standIn_->requestCount(), sentBefore);
  platform::ui::MessagePresenter::shared().hideAll();
  // Put back so that whatever follows does not start offline.
  setOnline(true);
}

TEST_F(DashboardActionsTest, APendingCloudDeletionIsRetriedAtEachAppearanceUntilItSucceeds) {
  open();
  auto defaults = platform::UserDefaults::standard();
  // This flag is what marks a deletion as pending; the dashboard clears it after a successful
  // answer.
  defaults->setBool(true, "isDeleteCloudDataAPICallRequired");
  standIn_->addFault("/cloud-user-data",
                     sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE"));
  dashboard_->deletePendingCloudData();
  // Checked before the run loop turns again, while the answer is still outstanding.
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()))
      << "the indicator runs until the answer";
  settleRunLoop(app());
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
  EXPECT_TRUE(defaults->boolForKey("isDeleteCloudDataAPICallRequired"));
  EXPECT_EQ(requests("DELETE", "/cloud-user-data"), 1);
  // The action is counted for a deletion that succeeded, not for the attempt.
  EXPECT_EQ(count("NON_CLOUD_USER_SELECT_YES_ACTION"), 0u);

  standIn_->clearFaults();
  dashboard_->deletePendingCloudData();
  settleRunLoop(app());
  EXPECT_FALSE(defaults->boolForKey("isDeleteCloudDataAPICallRequired"));
  // The total since open(): one failed request and one that went through.
  EXPECT_EQ(requests("DELETE", "/cloud-user-data"), 2);
  EXPECT_EQ(count("NON_CLOUD_USER_SELECT_YES_ACTION"), 1u);

  // Nothing pending: no request.
  dashboard_->deletePendingCloudData();
  settleRunLoop(app());
  EXPECT_EQ(requests("DELETE", "/cloud-user-data"), 2);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
}

TEST(DashboardUnitLabelsTest, CaptionsAreTheirKeysTextsKeptOnceRead) {
  EXPECT_EQ(vantaline::unitLabelLb(), vantaline::localized("def_lb"));
  EXPECT_EQ(vantaline::unitLabelLbs(), vantaline::localized("def_lbs"));
  EXPECT_EQ(vantaline::unitLabelStone(), vantaline::localized("def_stone"));
  EXPECT_EQ(vantaline::unitLabelKg(), vantaline::localized("def_kg"));
  EXPECT_EQ(vantaline::unitLabelCm(), vantaline::localized("def_cm"));
  // Compares addresses and not texts: both calls have to return a reference to the same string.
  EXPECT_EQ(&vantaline::unitLabelKg(), &vantaline::unitLabelKg()) << "resolved once";
}

}  // namespace
}  // namespace apptest::dashboardactionstest
