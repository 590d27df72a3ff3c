// The screens the dashboard opens for its content views (each from its storyboard, with the
// settings the view's request gives it, full screen, styled, pushed or over the full screen) and
// the flows that start from the dashboard without a tap on a tile: the destination asked for at
// sign-in, the blood-pressure onboarding after the first reading, the watch-type monitor's
// introduction video, the irregular-heartbeat alert and the way to blood-oxygen recording.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "analytics/WQNotifications.h"
#include "dashboard/DashboardScenes.h"
#include "dashboard/DashboardViewController.h"
#include "devices/catalogue/PulseOximeterPairingInstructionViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/reading/EKGReadingGraphViewModel.h"
#include "ecg/recording/EKGInstructionViewController.h"
#include "health/LinkedAppsViewController.h"
#include "logging/LogManager.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/YoutubeConfiguration.h"
#include "reports/DailyReportManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/PairingViewType.h"
#include "settings/VideoPlayListViewController.h"
#include "settings/YouTubeSettingsManager.h"
#include "tabs/MenuViewModel.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/MorningEveningPopUpViewController.h"
#include "vitals/bloodpressure/dashboard/UnderstandBPReadingsViewControllers.h"
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"
#include "vitals/bloodpressure/education/UnderstandAHABPReadingsViewController.h"
#include "vitals/oxygen/AddManualOxygenViewController.h"
#include "vitals/oxygen/OxygenReadingCells.h"
#include "vitals/sleep/settings/AutoSleepViewController.h"

namespace vantaline {

namespace dashboardnavigation {

using dashboardscenes::bloodPressureGuideline;
using dashboardscenes::scene;

// A flag another screen left in the user defaults: only a stored Bool counts.
bool isStoredTrue(const std::string& key) {
  const platform::Value value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isBool() && value.boolValue();
}

// Ids are compared as exact text, so "336" matches and "0336" does not. The answer decides in
// loadFirstTimeVideo whether the video is offered or the dashboard goes straight on to
// notifications.
bool isWatchTypeMonitor(const PairDeviceModel& model) {
  const std::string& included = model.deviceGroupIncludedGroupIDKey;
  return included == "336" || included == "592" || included == "80";
}

// With no region selected the answer is false, so handleFirstReadings then holds back no
// onboarding on account of consent.
bool isPulseWaveConsentRequired() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->ppwConsentRequired;
}

// The ECG view holds its delegate strongly: this forwarder reaches the dashboard without keeping
// it.
class EKGViewRequests : public BloodPressureWithEKGViewDelegate {
 public:
  // The pointer is kept as the base type because that is what the dashboard's weak_from_this()
  // gives; dashboard() casts it back at the time of each request.
  explicit EKGViewRequests(std::weak_ptr<platform::ui::ViewController> dashboard)
      : dashboard_(std::move(dashboard)) {}
  // The locked pointer lives until the call returns, so the dashboard cannot be destroyed halfway
  // through a request. If it is already gone, the request is dropped silently. The other
  // forwarders work the same way.
  void startEKGRecording() override {
    if (auto d = dashboard())
      d->takeEKGReading();
  }
  void showAddReading() override {
    if (auto d = dashboard())
      d->showAddReading();
  }
  void showBPGuidelines() override {
    if (auto d = dashboard())
      d->showUnderstandReadings();
  }
  void showHowToRecordEKG() override {
    if (auto d = dashboard())
      d->showVideoList();
  }
  void showEKGQuickTips() override {
    if (auto d = dashboard())
      d->showEKGInstructions();
  }
  void showEKGReadingGraph(const std::optional<EKGRecord>& record) override {
    if (auto d = dashboard())
      d->showEKGReadingGraph(record);
  }

 private:
  // Casting an empty pointer gives an empty pointer, so an expired dashboard and one of another
  // type both come out as null, and callers need a single test.
  std::shared_ptr<DashboardViewController> dashboard() const {
    return std::dynamic_pointer_cast<DashboardViewController>(dashboard_.lock());
  }
  std::weak_ptr<platform::ui::ViewController> dashboard_;
};

}  // namespace dashboardnavigation

namespace dn = dashboardnavigation;

// Call this once the dashboard is owned by a shared_ptr: before that, in the constructor for
// instance, weak_from_this() is empty and the forwarder would drop its requests. The ECG view must
// exist by then too, or it gets no delegate from this call.
void DashboardViewController::setUpNavigationDelegates() {
  ekgViewRequests_ = std::make_shared<dn::EKGViewRequests>(weak_from_this());
  if (ekgBloodPressureView)
    ekgBloodPressureView->delegate = ekgViewRequests_;
}

// Common last step of the show methods. A null screen is accepted and ignored, so a caller with
// nothing to set on the screen can pass the result of scene() directly.
void DashboardViewController::presentScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen,
    Presentation presentation,
    bool byDashboard) {
  if (!screen)
    return;
  // May be null when the dashboard sits in no navigation controller. Then just the overFullScreen
  // case with byDashboard set still shows something; the other ways do nothing.
  auto* navigation = navigationController();
  switch (presentation) {
    case Presentation::pushed:
      if (navigation)
        navigation->pushViewController(screen, true);
      return;
    case Presentation::overFullScreen:
      // The style goes on the screen itself because it is presented bare. In the two full-screen
      // cases it belongs on the navigation controller wrapped around the screen, since that is
      // what gets presented.
      screen->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
      // byDashboard is read in this case alone. The blood-pressure onboarding passes true, so it
      // opens from the dashboard itself and does not depend on a navigation controller.
      if (byDashboard)
        present(screen, true);
      else if (navigation)
        navigation->present(screen, true);
      return;
    case Presentation::fullScreen:
    case Presentation::styledFullScreen: {
      if (!navigation)
        return;
      // The screen becomes the root of a navigation controller of its own, with a separate bar and
      // stack. Screens it pushes there leave the dashboard's stack as it was.
      auto flow = BaseNavigationController::make(screen);
      if (presentation == Presentation::styledFullScreen) {
        // These settings touch the bar of the new flow, not the dashboard's own bar. They come
        // before the presentation so that the flow appears already styled.
        auto bar = flow->navigationBar();
        bar->barTintColor = platform::graphics::Color::whiteColor();
        bar->titleTextAttributes = platform::graphics::TextAttributes(
            WQFonts::latoRegular(15), colorFromHexString("#0A1F44", 1));
        bar->shadowImage = platform::graphics::Image();
      }
      flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
      navigation->present(flow, true);
      return;
    }
  }
}

// --- The requests of the content views

void DashboardViewController::showAddReading() {
  auto entry = dn::scene<AddReadingViewController>("Dashboard", "AddReadingViewController");
  if (!entry)
    return;
  // shared_from_this() returns the base view controller, hence the cast across to the delegate
  // interface. The cast is checked at run time: if it failed, the delegate would be empty and the
  // screen would still open.
  entry->delegate = std::dynamic_pointer_cast<AddReadingViewControllerDelegate>(shared_from_this());
  presentScreen(entry, Presentation::fullScreen);
}

void DashboardViewController::showMorningEveningPopUp() {
  presentScreen(dn::scene<MorningEveningPopUpViewController>("MorningEveningPopUpViewController",
                                                             "MorningEveningPopUpViewController"),
                Presentation::overFullScreen);
}

// The overload is chosen by the type of the reading. Each one has to set the reading and the
// matching tile together, because the diary receives both as separate fields.
void DashboardViewController::openDiary(const BloodPressure& bloodPressure) {
  auto diary = dn::scene<MyDiaryViewController>("MyDiary", "MyDiaryViewController");
  if (!diary)
    return;
  diary->bloodPressure = bloodPressure;
  // This is the diary's own tile index; the dashboard's member of the same name stays unchanged.
  diary->currentTileIndex = MyDiaryViewController::bloodPressureTile;
  presentScreen(diary, Presentation::fullScreen);
}

void DashboardViewController::openDiary(const Weight& weight) {
  auto diary = dn::scene<MyDiaryViewController>("MyDiary", "MyDiaryViewController");
  if (!diary)
    return;
  diary->weight = weight;
  diary->currentTileIndex = MyDiaryViewController::weightTile;
  presentScreen(diary, Presentation::fullScreen);
}

void DashboardViewController::showUnderstandReadings() {
  const std::string guideline = dn::bloodPressureGuideline();
  std::shared_ptr<platform::ui::ViewController> screen;
  // The comparison is exact. Every answer other than "ESH" or "JSH", an empty one included, leads
  // to the AHA screen, so a new guideline needs a branch here or it falls through to that one.
  if (guideline == "ESH")
    screen = dn::scene<UnderstandESHBPReadingsViewController>(
        "History", "UnderstandESHBPReadingsViewController");
  else if (guideline == "JSH")
    screen = dn::scene<UnderstandJSHBPReadingsViewController>(
        "History", "UnderstandJSHBPReadingsViewController");
  else
    screen = dn::scene<UnderstandAHABPReadingsViewController>(
        "History", "UnderstandAHABPReadingsViewController");
  presentScreen(screen, Presentation::pushed);
}

void DashboardViewController::showVideoList() {
  auto videos = dn::scene<VideoPlayListViewController>("Videos", "VideoPlayListViewController");
  if (!videos)
    return;
  // Set before the push, because the flag is taken into account when the screen is pushed; setting
  // it afterwards would leave the tab bar in place.
  videos->hidesBottomBarWhenPushed = true;
  videos->viewType = VideoPlayListViewController::EKGVideo;
  presentScreen(videos, Presentation::pushed);
}

void DashboardViewController::showEKGReadingGraph(const std::optional<EKGRecord>& record) {
  auto graph =
      dn::scene<EKGReadingGraphViewController>("EKGRecording", "EKGReadingGraphViewController");
  // The record travels in the view model, so a graph screen without one is not opened at all. An
  // empty record is no obstacle: it is passed on as it is.
  if (!graph || !graph->ekgGraphViewModel)
    return;
  graph->ekgGraphViewModel->ekgRecord = record;
  presentScreen(graph, Presentation::fullScreen);
}

void DashboardViewController::showEKGInstructions() {
  auto instructions =
      dn::scene<EKGInstructionViewController>("EKGRecording", "EKGInstructionViewController");
  if (!instructions)
    return;
  instructions->hidesBottomBarWhenPushed = true;
  presentScreen(instructions, Presentation::pushed);
}

void DashboardViewController::showAddOxygen() {
  auto entry =
      dn::scene<AddManualOxygenViewController>("BloodOxygen", "AddManualOxygenViewController");
  if (!entry)
    return;
  // Same run-time cast as in showAddReading: the dashboard is handed over through the interface
  // this screen expects.
  entry->delegate =
      std::dynamic_pointer_cast<AddManualOxygenViewControllerDelegate>(shared_from_this());
  presentScreen(entry, Presentation::fullScreen);
}

void DashboardViewController::showUnderstandOxygenReadings() {
  presentScreen(dn::scene<UnderstandOxygenReadingsViewController>(
                    "History", "UnderstandOxygenReadingsViewController"),
                Presentation::pushed);
}

void DashboardViewController::showLinkedApps() {
  presentScreen(dn::scene<LinkedAppsViewController>("Profile", "LinkedAppsViewController"),
                Presentation::pushed);
}

void DashboardViewController::showAutoSleepSettings() {
  auto settings = dn::scene<AutoSleepViewController>("Profile", "AutoSleepViewController");
  if (!settings)
    return;
  // The view type and the delegate are set before the screen is shown, so it starts in edit mode
  // with the dashboard already listening.
  settings->viewType = AutoSleepViewController::ViewType::edit;
  settings->delegate =
      std::dynamic_pointer_cast<AutoSleepViewControllerDelegate>(shared_from_this());
  presentScreen(settings, Presentation::styledFullScreen);
}

void DashboardViewController::showBloodPressureOnboarding(bool forDuetra) {
  auto onboarding = dn::scene<BloodPressureOnboardingViewController>(
      "BloodPressureOnboarding", "BloodPressureOnboardingViewController");
  if (!onboarding)
    return;
  auto defaults = platform::UserDefaults::standard();
  // Stored after the scene has loaded and before it is presented. A failed load therefore leaves
  // the flag unset, while a user who leaves the onboarding early still counts as having visited
  // it.
  defaults->setBool(true, "visitedBPMesurmentOnboardingFlow");
  onboarding->flowType = forDuetra ? FlowType::BPEKG : FlowType::BP;
  onboarding->delegate =
      std::dynamic_pointer_cast<BloodPressureOnboardingDelegate>(shared_from_this());
  presentScreen(onboarding, Presentation::overFullScreen, true);
}

void DashboardViewController::showOximeterPairing() {
  std::shared_ptr<PairDeviceModel> oximeter;
  for (const auto& model : ConnectedDeviceManager::shared().deviceConfigList()) {
    // The first primary model of category 6 wins, so the order of the configuration list matters
    // when several qualify. Null entries are skipped.
    if (model && model->isPrimary && model->category == 6) {
      oximeter = model;
      break;
    }
  }
  if (!oximeter)
    return;
  auto instructions = dn::scene<PulseOximeterPairingInstructionViewController>(
      "Pairing", "PulseOximeterPairingInstructionViewController");
  if (!instructions)
    return;
  // The instructions need the model to pair, which is why the method gives up earlier when the
  // list holds no match instead of opening an empty screen.
  instructions->selectedDeviceModel = oximeter;
  instructions->viewType = PairingViewType::dashboard;
  presentScreen(instructions, Presentation::fullScreen);
}

// --- The irregular-heartbeat alert

void DashboardViewController::showIrregularHeartbeatAlert() {
  // The alert belongs to the blood-pressure tile. When another tile is selected the call ends
  // here, and nothing is kept for showing it later.
  if (currentTileIndex != bloodPressureTile)
    return;
  auto alert = IrregularHeartbeatDetectedAlertView::create();
  // This shared_ptr shares ownership with the dashboard but points at its delegate part. The
  // conversion is checked at compile time, unlike the dynamic casts in the show methods, so it
  // cannot yield null here.
  alert->delegate = std::shared_ptr<IrregularHeartbeatDetectedAlertViewActionDelegate>(
      shared_from_this(), static_cast<IrregularHeartbeatDetectedAlertViewActionDelegate*>(this));
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  // The two message texts are joined without a separator; any space or line break between them has
  // to come from the localized strings.
  alert->configure(
      localized("def_sivaro"),
      localized("irregular_heart_beat_detected") + localized("redirection_to_sivaro_message"),
      platform::ui::imageNamed("Sivaro"), localized("def_goto_sivaro"), localized("def_skip"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// A reload can change what the tutorials point at, so the orientation pass is run again; it ends
// by showing them if shouldShowTutorials is set. For another tile, or while tutorials may not be
// shown, nothing happens.
void DashboardViewController::bloodPressureTileDidReload() {
  if (currentTileIndex == bloodPressureTile && canShowTutorials())
    handleOrientationChange();
}

// --- Blood-oxygen recording

void DashboardViewController::recordOxygen() {
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  if (state == velmo::MBRTBluetoothState::ON) {
    // The syncing state is read once, at this moment, and passed on as a plain value; a transfer
    // that starts later does not affect this request.
    startOxygenRecording(ConnectivityManager::shared().isSyncingStatus());
    return;
  }
  // Unauthorised: the permission pop-up (tag 51); otherwise the untagged Bluetooth message.
  showBluetoothStateAlert(alertDelegate(), *this, state, 0);
}

void DashboardViewController::startOxygenRecording(bool isSyncing) {
  // Tested before the database is opened: during a transfer the user gets the message to wait, and
  // no recording or pairing screen appears.
  if (isSyncing) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(),
                         "Dashboard oxygen recording: the database could not be opened");
    return;
  }
  // The double dereference first unwraps the result of open() and then the handle inside it. Both
  // are valid here because the error case has returned above.
  auto oximeters = ConnectedDevice::pairedDevices("2", "6", 1, true, **database);
  // A lookup that yields no list is treated like an empty one, and both lead to the pairing
  // instructions.
  if (oximeters && !oximeters->empty())
    showOxygenRecording();
  else
    showOximeterPairing();
}

// --- The destination asked for at sign-in

size_t DashboardViewController::tabIndexOfMenuEntry(const std::string& id) {
  const std::vector<Menu> menus = MenuViewModel().menuItems(false);
  for (size_t position = 0; position < menus.size(); ++position) {
    if (menus[position].id == id)
      return position == 2 || position == 3 ? position + 1 : position;
  }
  // An unknown id gives the same answer as the first entry, so callers cannot tell the two apart.
  return 0;
}

void DashboardViewController::openAfterSignInDestination() {
  // A due daily report is shown first; the destination waits for the next appearance.
  if (DailyReportManager::shared().shouldShowDailyReport() ||
      dn::isStoredTrue("isNewDevicePairFlowToDashboard"))
    return;
  std::string key;
  std::string entry;
  // One destination is served per call, in the order medication, premium report, rewards. With the
  // medication and rewards flags both set, this call opens medication and clears its flag; rewards
  // is still set and is found by a later call.
  if (dn::isStoredTrue("showTrackMedicationAfterLogin")) {
    key = "showTrackMedicationAfterLogin";
    entry = "MEDICATION";
  } else if (dn::isStoredTrue("showPremiumReportAfterLogin")) {
    // The report flow takes it from here, its default included.
    openPremiumReport();
    return;
  } else if (dn::isStoredTrue("showRewardsAfterLogin")) {
    key = "showRewardsAfterLogin";
    entry = "REWARDS";
  } else {
    return;
  }
  selectDashboardTab(tabIndexOfMenuEntry(entry), false);
  auto defaults = platform::UserDefaults::standard();
  // Clearing the flag makes the request count once; otherwise each later call would select the
  // same tab again. The branches that return early do not get here, so key is never empty at this
  // point.
  defaults->setBool(false, key);
  defaults->synchronize();
}

// --- The first readings

void DashboardViewController::handleFirstReadings(const std::vector<BloodPressure>& readings) {
  // Exactly one reading counts as the first. An empty list, or two and more, takes the ordinary
  // path: the reminder check and a reload of the tile. The onboarding path below does neither.
  if (readings.size() != 1) {
    checkReminderAndPPWAlert(true);
    if (bloodPressureDashboardView)
      bloodPressureDashboardView->reloadView(true);
    return;
  }
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(),
                         "Dashboard onboarding: the database could not be opened");
    return;
  }
  // The reading is taken from the database and not from the list passed in, so the single entry
  // there may still yield nothing here; then no onboarding is shown.
  auto latest = BloodPressure::fetchLatestValidReading(**database);
  if (!latest)
    return;
  // All three conditions must hold to skip the onboarding. A "ppw" reading with detection 1 in a
  // region that requires consent stops here; with detection 0, or without the consent rule, the
  // onboarding opens.
  if (latest->deviceSeries() == "ppw" && latest->atrialFibrillationDetection() > 0 &&
      dn::isPulseWaveConsentRequired())
    return;
  showBloodPressureOnboarding(
      ConnectedDeviceManager::shared().isDuetraDevice(latest->deviceLocalName()));
}

// --- The watch-type monitor's introduction video

void DashboardViewController::loadFirstTimeVideo(const platform::Notification& notification) {
  auto defaults = platform::UserDefaults::standard();
  // Cleared before the payload is examined, so even a notification without a model lifts the hold
  // that openAfterSignInDestination places on its destinations while this flag is true.
  defaults->setBool(false, "isNewDevicePairFlowToDashboard");
  defaults->synchronize();
  auto paired = notification.object.objectAs<PairedDeviceModelObject>();
  if (!paired || !paired->model)
    return;
  if (!dn::isWatchTypeMonitor(*paired->model)) {
    // Other models get no video, so notification handling is taken up at once. For a watch-type
    // monitor this step waits for productIntroVideoDidFinish.
    WQNotifications::shared().becomeNotificationCenterDelegate();
    return;
  }
  // From here on this dashboard no longer reacts to the post. Pairings of other models return
  // above and leave the observer in place.
  stopObserving("devicePaired");
  // The dashboard hears every pairing, also one started from a screen in front of it that offers
  // the video itself (my devices): its own offer waits until every observer has heard this post
  // and is made only when no other screen claimed it.
  performAfter(0, [paired](DashboardViewController& self) {
    // The claim is made on the object captured from the notification, which all observers share,
    // so asking it tells whether another screen was first. Returning here leaves the dashboard's
    // flags untouched.
    if (!paired->claimVideoOffer())
      return;
    // Switched off ahead of the offer; productIntroVideoDidFinish switches it on again once the
    // video has been dismissed.
    self.checkInsightAndMedicationNotification = false;
    if (RegionAppDisplaySettingsConfiguration::selected()->watchPairingVideoOptIn)
      self.askToPlayWatchIntroVideo();
    else
      self.presentWatchIntroVideo();
  });
}

void DashboardViewController::askToPlayWatchIntroVideo() {
  auto alert = CustomAlertView::create();
  // The tag lets the alert delegate recognise this question among the other alerts it answers.
  alert->setTag(watchVideoTag);
  alert->delegate = alertDelegate();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("request_message_show_video"), localized("def_yes"),
                   localized("cancel_button_title"), CustomAlertButtons::positiveAndDestructive);
  // With the close button hidden, the alert offers its two answer buttons and no third way out.
  alert->closeButton->setHidden(true);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void DashboardViewController::presentWatchIntroVideo() {
  auto video =
      dn::scene<ProductIntroVideoViewController>("ProductIntro", "ProductIntroVideoViewController");
  // Both are checked before the flag below is set. Without a navigation controller presentScreen
  // would show nothing, no video could finish, and the flag would stay true.
  if (!video || !navigationController())
    return;
  // While this is true, canAutorotate lets the blood-pressure tile turn in regions with the
  // extended feature, which it otherwise refuses.
  changeOrientationAfterVideo = true;
  // Two steps are needed: the base view controller is unrelated to the protocol type, so a static
  // cast has to go through the dashboard class that joins them.
  video->delegate = std::static_pointer_cast<ProductIntroVideoViewControllerProtocol>(
      std::static_pointer_cast<DashboardViewController>(shared_from_this()));
  video->selectedVideoId = YouTubeSettingsManager::shared().korvaneVideoId();
  presentScreen(video, Presentation::fullScreen);
}

void DashboardViewController::productIntroVideoDidFinish() {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  // Portrait is requested on a phone, with the blood-pressure tile selected and its feature
  // extended. If one condition fails, the orientation is left as the video had it.
  if (currentTileIndex == bloodPressureTile && display->hasDashboardFeatures &&
      display->dashboardFeatures.bloodPressure == FeatureType::EXTENDED &&
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::phone)
    platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::portrait);
  platform::UserDefaults::standard()->synchronize();
  auto* navigation = navigationController();
  if (!navigation)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The rest waits until the video is off the screen. The dashboard is held weakly, since it may
  // be gone by the time the dismissal completes.
  navigation->dismiss(true, [weak] {
    auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock());
    if (!self)
      return;
    // Reset after the dismissal and not before, so that canAutorotate still agrees to the turn
    // back while the video is closing.
    self->changeOrientationAfterVideo = false;
    WQNotifications::shared().becomeNotificationCenterDelegate();
    self->checkInsightAndMedicationNotification = true;
    // The half-second delay keeps the insights from appearing in the same moment as the tutorials,
    // which the orientation pass below may show.
    self->performAfter(
        0.5, [](DashboardViewController& dashboard) { dashboard.showInsightsAndMedication(); });
    // Must come before handleOrientationChange, which reads this flag at its end to decide on the
    // tutorials.
    self->shouldShowTutorials = true;
    self->handleOrientationChange();
  });
}

}  // namespace vantaline
