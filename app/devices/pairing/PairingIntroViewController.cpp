/*
 * Shows the introduction for the chosen device and decides whether pairing may begin. viewDidLoad
 * fills the page from selectedDeviceModel, and viewWillAppear sets the bar buttons by viewType
 * each time the page comes up. The start button passes Bluetooth, running transfers and network in
 * that order, and the first obstacle ends the attempt with an alert; otherwise the pairing screen
 * is pushed with the flow, model and migrated device handed on. Answers to the Bluetooth alerts
 * come back through positiveButtonActionInView, and skip leaves the flow. The owner must set the
 * model and flow before the view loads.
 */
#include "devices/pairing/PairingIntroViewController.h"

#include <algorithm>
#include <cmath>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "region/RegionSettingsManager.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace pairingintro {

using platform::graphics::Color;

// Screen name sent with each analytics event tracked here.
constexpr const char* kScreen = "DEVICE_PAIRING";

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace pairingintro

namespace pi = pairingintro;

// personalDetails is created here because viewDidLoad dereferences it without a check when filling
// in the signed-in user.
PairingIntroViewController::PairingIntroViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

// Texts and image are read from the model once. Without a model the title is empty, there is no
// image and the tip is left unset.
void PairingIntroViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(pi::Color::whiteColor());
  contentView = std::make_shared<platform::ui::View>();
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  tipLabel = std::make_shared<platform::ui::Label>();
  tipLabel->setNumberOfLines(0);
  nextButton = std::make_shared<platform::ui::Button>();
  videoContainer = std::make_shared<platform::ui::View>();
  pairingIntroImageView = std::make_shared<platform::ui::ImageView>();
  pairingIntroImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  watchPairingVideoButton = std::make_shared<CustomAddOrEditButton>();
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, videoContainer,
                                                        pairingIntroImageView, tipLabel,
                                                        watchPairingVideoButton, nextButton})
    contentView->addSubview(child);
  view()->addSubview(contentView);
  // The buttons belong to this screen, so their handlers hold it weakly; a strong pointer would
  // keep screen and button alive through each other.
  std::weak_ptr<PairingIntroViewController> weak =
      std::static_pointer_cast<PairingIntroViewController>(shared_from_this());
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->startPairingButtonPressed();
      },
      "startPairingButtonPressed:");
  watchPairingVideoButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->watchPairingVideoButtonAction();
      },
      "watchPairingVideoButtonAction:");
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  setTitle(localized("device_selection_device_pairing"));
  watchPairingVideoButton->setEditTitle(std::string("watch_pairing_video_title"));
  if (watchPairingVideoButton->isAdd())
    watchPairingVideoButton->showAddMode();
  else
    watchPairingVideoButton->showEditMode();
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  titleLabel->setText(selectedDeviceModel ? selectedDeviceModel->introductionMessage : "");
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  pairingIntroImageView->setImage(selectedDeviceModel ? selectedDeviceModel->displayImage()
                                                      : std::nullopt);
  // Both group keys must match for the second case: group "1" with included group "274" shows no
  // tip, while group "1" with any other included group does, unless the model is one of the
  // scales.
  const bool noTip =
      selectedDeviceModel && (selectedDeviceModel->isScale530Or531() ||
                              (selectedDeviceModel->deviceGroupIDKey == "1" &&
                               selectedDeviceModel->deviceGroupIncludedGroupIDKey == "274"));
  if (noTip) {
    tipLabel->setAttributedText(std::nullopt);
  } else if (selectedDeviceModel) {
    tipLabel->setAttributedText(selectedDeviceModel->pairingTipMessage);
    // The spoken text is set separately so that a screen reader says a word where the text holds a
    // marker. "Tap PLACEHOLDER_BLUETOOTH" becomes "Tap Icon". Only the first marker is replaced,
    // and a translation without one is used unchanged.
    std::string spoken = localized("legacy_tip_message");
    if (auto at = spoken.find("PLACEHOLDER_BLUETOOTH"); at != std::string::npos)
      spoken.replace(at, std::string("PLACEHOLDER_BLUETOOTH").size(), "Icon");
    tipLabel->accessibilityLabel = spoken;
  }
  nextButton->setTitle("  " + localized("def_next_begin_pairing") + "  ");
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->setBackgroundColor(*pi::Color::fromHex("#0168B5"));
  nextButton->setTitleColor(pi::Color::whiteColor());
  nextButton->layer()->cornerRadius = 4;
  nextButton->setUserInteractionEnabled(true);
}

// Runs again when the user comes back from a later screen, so the navigation bar is shown anew and
// the buttons follow the current video setting and device list.
void PairingIntroViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  // Without a model, category 0 is used for the question.
  watchPairingVideoButton->setHidden(!YouTubeSettingsManager::shared().isPairingVideoAvailable(
      selectedDeviceModel ? selectedDeviceModel->category : 0));
  std::weak_ptr<PairingIntroViewController> weak =
      std::static_pointer_cast<PairingIntroViewController>(shared_from_this());
  // Shared by the Skip and Cancel buttons: they differ in title and place, while skipButtonAction
  // decides by viewType what leaving means.
  auto skip = [weak] {
    if (auto self = weak.lock())
      self->skipButtonAction();
  };
  // The result of fromHex is dereferenced directly, so these literals must remain valid colours.
  const pi::Color ink = *pi::Color::fromHex("#0A1F44");
  const pi::Color grey = *pi::Color::fromHex("#7D94AB");
  if (viewType == PairingViewType::add || viewType == PairingViewType::migrateTDUser ||
      viewType == PairingViewType::halvernAdd) {
    navigationItem().setRightBarButtonItem(
        barButtonItem(localized("def_skip"), WQFonts::latoRegular15(), ink, skip));
    // halvernAdd offers no way back, only Skip; the other two flows in this branch get both.
    if (viewType == PairingViewType::halvernAdd)
      navigationItem().hidesBackButton = true;
    else
      setBackButton(grey);
    return;
  }
  auto cancel = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(), ink, skip);
  // With exactly one configured device, Cancel takes the left side in place of the back button.
  // With two, the back button stays on the left and Cancel goes to the right.
  if (ConnectedDeviceManager::shared().deviceConfigList().size() == 1) {
    navigationItem().setLeftBarButtonItem(cancel);
    return;
  }
  setBackButton(grey);
  navigationItem().setRightBarButtonItem(cancel);
}

void PairingIntroViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double screenWidth = platform::ui::Screen::main().bounds().size.width;
  // On a pad the content keeps 67 percent of the screen width. For a width of 1024 that is 686.08,
  // which leaves a margin of 168.96 on either side; elsewhere the margin is 0.
  const double margin = pi::isPad() ? (screenWidth - 0.67 * screenWidth) / 2 : 0;
  const double top = view()->safeAreaInsets().top;
  contentView->setFrame(
      {margin, top, size.width - 2 * margin, size.height - top - view()->safeAreaInsets().bottom});
  const double width = contentView->bounds().size.width - 32;
  // Two lines of title at least; a longer one (a long model name in Arabic) moves the rest down.
  const double titleHeight =
      std::max(56.0, std::ceil(titleLabel->sizeThatFits({width, 1000}).height));
  // The fixed positions below assume a title of 56 points, and this is the excess. A title
  // measured at 80.4 becomes 81, so below is 25 and the image moves from 80 to 105, keeping its
  // gap of 8 under the title.
  const double below = titleHeight - 56;
  titleLabel->setFrame({16, 16, width, titleHeight});
  // Image and video container occupy the same rectangle, so a change to one must be made to the
  // other.
  pairingIntroImageView->setFrame({16, 80 + below, width, 220});
  videoContainer->setFrame({16, 80 + below, width, 220});
  tipLabel->setFrame({16, 310 + below, width, 80});
  watchPairingVideoButton->setFrame({16, 396 + below, width, 40});
  // Tied to the bottom edge and not to the title: 48 high and starting 64 above the edge, it
  // leaves 16 points beneath.
  nextButton->setFrame({16, contentView->bounds().size.height - 64, width, 48});
  // The player layer does not follow its host view by itself, so its frame is copied again after
  // each layout.
  if (playerLayer)
    playerLayer->frame = videoContainer->bounds();
}

// Also run again from positiveButtonActionInView, so every check is repeated from the start and
// nothing is remembered from an earlier attempt.
void PairingIntroViewController::startPairingButtonPressed() {
  const auto properties = pairingModelProperties(selectedDeviceModel);
  auto& analytics = WQAnalytics::shared();
  analytics.trackAction("DEVICE_PAIRING_NEXT_ACTION", pi::kScreen, properties);
  // Read once, so that the logged state and the alert shown below cannot disagree.
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  analytics.trackAction(state == velmo::MBRTBluetoothState::ON ? "BLUETOOTH_ON"
                        : state == velmo::MBRTBluetoothState::UNAUTHORIZED
                            ? "BLUETOOTH_UNAUTHORIZED"
                            : "BLUETOOTH_OFF",
                        pi::kScreen, properties);
  auto delegate = std::static_pointer_cast<PairingIntroViewController>(shared_from_this());
  if (state == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(delegate, *this);
    return;
  }
  // Any state other than on or unauthorized lands here and is treated as off, just as in the event
  // logged above.
  if (state != velmo::MBRTBluetoothState::ON) {
    auto alert = CustomAlertView::create();
    alert->popupConfig.shouldAutorotate = shouldAutorotate();
    alert->configure(bluetoothStatusMessage(false), localized("def_settings"),
                     localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
    // positiveButtonActionInView recognises the alert by this tag; without it, the settings button
    // would start another attempt and not open the settings.
    alert->setTag(kBluetoothOffTag);
    alert->delegate = delegate;
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    return;
  }
  nextButton->setUserInteractionEnabled(false);
  const bool syncing = ConnectivityManager::shared().isSyncingStatus();
  // Enabled again before the result is examined, so none of the returns below can leave the button
  // dead.
  nextButton->setUserInteractionEnabled(true);
  if (syncing) {
    analytics.trackAction("UNSYNC_READING_TRANSFER_ACTION", pi::kScreen, properties);
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A full-offline user may pair without a network. For others, a monitor that could not be
  // created counts as unreachable.
  if (!(monitor && monitor->isReachable()) && !UserProfileManager::isFullOfflineUser()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    analytics.trackAction("NETWORK_ERROR_POP_UP", pi::kScreen,
                          selectedDeviceModel ? properties : WQAnalytics::PropertyList{});
    showAlert(localized(key == codes.end() ? std::string() : key->second));
    return;
  }
  // Checked only after the obstacles above, so even without a model the user still sees their
  // alerts; if none applies, the tap ends here quietly.
  if (!selectedDeviceModel)
    return;
  auto pairing = pairingScreen<PairingViewController>("Pairing", "PairingViewController");
  auto* navigation = navigationController();
  if (!pairing || !navigation)
    return;
  // Handed over before the push, so the values are in place when the new screen loads its view.
  pairing->viewType = viewType;
  pairing->migratedTDDevice = migratedTDDevice;
  pairing->selectedDeviceModel = selectedDeviceModel;
  navigation->pushViewController(pairing, true);
}

// The two Bluetooth alerts lead to the app settings; any other alert's positive button means "try
// again".
void PairingIntroViewController::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() == kBluetoothUnauthorizedTag || view.tag() == kBluetoothOffTag) {
    // In the migration flow the flag is cleared before the user is sent out of the app to the
    // settings.
    if (viewType == PairingViewType::migrateTDUser)
      platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
    openAppSettings();
    return;
  }
  std::weak_ptr<PairingIntroViewController> weak =
      std::static_pointer_cast<PairingIntroViewController>(shared_from_this());
  // The retry is queued so that the alert's own callback can return first, since the retry may
  // present another alert. The screen may be gone by then, hence the weak pointer.
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->startPairingButtonPressed();
  });
}

void PairingIntroViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", pi::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  auto& devices = ConnectedDeviceManager::shared();
  // The first four flows just close the modal screen. That includes halvernEdit, which does not
  // move on to a next device from here.
  switch (viewType) {
    case PairingViewType::edit:
    case PairingViewType::halvernEdit:
    case PairingViewType::ekgAdd:
    case PairingViewType::dashboard:
      dismiss(true);
      return;
    case PairingViewType::migrateTDUser: {
      // Recorded before the remaining devices are asked for, so that the answer can take this skip
      // into account.
      if (migratedTDDevice)
        devices.skippedMigratedDevices.push_back(migratedTDDevice->deviceLocalName());
      auto left = devices.legacyDevicesToMigrate();
      if (left && !left->empty()) {
        showMigratedDevicesList();
        return;
      }
      finishOnDashboard();
      return;
    }
    case PairingViewType::halvernAdd: {
      if (selectedDeviceModel) {
        // Tests whether an index exists, not its value, so 0 is a valid next device. With no model
        // or no next device the flow ends on the dashboard.
        if (auto next = devices.nextRPMDeviceIndex(selectedDeviceModel->identifier)) {
          showHalvernDevicesList(PairingFromView::SignIn, PairingViewType::halvernAdd,
                                 static_cast<int>(*next));
          return;
        }
      }
      finishOnDashboard();
      return;
    }
    // Takes in the plain add flow. Unlike finishOnDashboard, it does not set
    // isPairFlowToDashboard.
    default:
      ViewManager::shared().refreshAvailableTabs(false);
      showDashboardAsRoot();
      return;
  }
}

// The flag is written before the root changes, so code run by that change already finds it set.
void PairingIntroViewController::finishOnDashboard() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isPairFlowToDashboard");
  defaults->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

void PairingIntroViewController::watchPairingVideoButtonAction() {
  WQAnalytics::shared().trackAction("WATCH_PAIRING_VIDEO_ACTION", pi::kScreen, {});
  if (UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()))
    YouTubeSettingsManager::shared().openNewUserPairingVideo();
  else
    YouTubeSettingsManager::shared().openDevicePairingVideo();
}

// Replaces the current video. The item is looked up first, so a name missing from the bundle
// leaves a running video untouched.
void PairingIntroViewController::loadVideo(const std::string& name,
                                           const std::string& fileExtension) {
  auto item = platform::media::PlayerItem::itemWithBundleResource(platform::Bundle::main(), name,
                                                                  fileExtension);
  if (!item)
    return;
  player.reset();
  // The old layer has to be detached, or a second call would leave two layers stacked in the
  // container.
  if (playerLayer)
    playerLayer->removeFromSuperlayer();
  player = platform::media::Player::playerWithItem(item);
  player->setMuted(false);
  playerLayer = platform::media::PlayerLayer::playerLayerWithPlayer(player);
  playerLayer->videoGravity = platform::media::LayerVideoGravity::resizeAspectFill;
  // If the container has no size yet, the next layout pass corrects this frame.
  playerLayer->frame = videoContainer->bounds();
  videoContainer->layer()->addSublayer(playerLayer);
  videoContainer->setUserInteractionEnabled(false);
  player->seek(0);
  player->play();
}

// Rewinds and plays again, which makes the video loop when called at its end. Does nothing until
// loadVideo has succeeded.
void PairingIntroViewController::playerDidFinishPlaying() {
  if (!player)
    return;
  player->seek(0);
  player->play();
}

// Restarting is the same rewind and play, and likewise has no effect without a loaded video.
void PairingIntroViewController::restartPairingVideo() {
  playerDidFinishPlaying();
}

}  // namespace vantaline
