/*
 * Drives the search step of pairing: it shows the guidance for the chosen model, starts an attempt
 * and reacts to what the base class reports about it. viewWillAppear resets the look, sets the
 * connectivity mode, starts the scan and chooses between video and pictures; viewDidAppear then
 * loads the video or sets the pictures. After that, control returns through the overrides for
 * found devices, connection state, Bluetooth off and not found, which change the look or raise an
 * alert. Tagged alerts are answered in the ForTag methods, the watch pop-up in the three untagged
 * button methods. player and playerLayer are created in loadVideo and dropped together, so both
 * can be null at any time.
 */
#include "devices/pairing/PairingViewController.h"

#include <algorithm>
#include <cmath>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace pairingscreen {

using platform::graphics::Color;

// The name must match the posted notification letter for letter. Adding and removing the observer
// both use this constant, so the two cannot drift apart.
constexpr const char* kExtensionHostDidBecomeActive = "NSExtensionHostDidBecomeActiveNotification";

// Makes a text fit to be read aloud: the labels show a picture where the localized string has its
// marker, and the accessibility text needs a word there. "Press PLACEHOLDER_BLUETOOTH now" becomes
// "Press Icon now".
std::string withIconWord(const std::string& key) {
  std::string text = localized(key);
  // Only the first marker is replaced. The npos check matters because std::string::replace throws
  // when its position is past the end.
  if (auto at = text.find("PLACEHOLDER_BLUETOOTH"); at != std::string::npos)
    text.replace(at, std::string("PLACEHOLDER_BLUETOOTH").size(), "Icon");
  return text;
}

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace pairingscreen

namespace ps = pairingscreen;
using platform::graphics::Color;

// Creates the views once. Whatever depends on the model or on the state of an attempt is set in
// viewWillAppear instead, because that runs again when the user comes back to this screen.
void PairingViewController::viewDidLoad() {
  PairingAttemptViewController::viewDidLoad();
  view()->setBackgroundColor(Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  tipLabel = std::make_shared<platform::ui::Label>();
  tipLabel->setNumberOfLines(0);
  cancelPairButton = std::make_shared<platform::ui::Button>();
  videoContainer = std::make_shared<platform::ui::View>();
  searchImageView = std::make_shared<platform::ui::ImageView>();
  searchImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  deviceBackImageView = std::make_shared<platform::ui::ImageView>();
  deviceBackImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  bluetoothAnimationImage = std::make_shared<platform::ui::AnimatedImageView>();
  bluetoothAnimationImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // The order is also the stacking order: deviceBackImageView comes after searchImageView, so the
  // button picture is drawn over the corner of the highlight picture that it overlaps.
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, videoContainer, searchImageView, deviceBackImageView,
           bluetoothAnimationImage, descriptionLabel, tipLabel, cancelPairButton})
    view()->addSubview(child);
  // The button's action holds the screen weakly. A shared pointer would form a cycle, screen to
  // button to action to screen, and the screen would never be freed.
  std::weak_ptr<PairingViewController> weak =
      std::static_pointer_cast<PairingViewController>(shared_from_this());
  cancelPairButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->cancelPairButtonPressed();
      },
      "cancelPairButtonPressed:");
  setTitle(localized("device_selection_device_pairing"));
  tipLabel->setAlpha(1);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  cancelPairButton->setUserInteractionEnabled(true);
  // With the back button hidden here and the swipe-back gesture disabled in viewWillAppear, the
  // user cannot navigate away past cancelPairing while a scan is running.
  navigationItem().hidesBackButton = true;
  bluetoothAnimationImage->setHidden(true);
}

// Stacks title, media, animation and texts from the top, while the cancel button is fixed to the
// bottom. Everything is derived afresh from the bounds, the insets and the current texts, so
// repeated passes give the same result.
void PairingViewController::viewDidLayoutSubviews() {
  PairingAttemptViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double margin = ps::isPad() ? 50 : 16;
  const double width = size.width - 2 * margin;
  double y = view()->safeAreaInsets().top + 16;
  // Two lines of title at least; a longer one (a long model name in Arabic) moves the rest down.
  const double titleHeight =
      std::max(56.0, std::ceil(titleLabel->sizeThatFits({width, 1000}).height));
  titleLabel->setFrame({margin, y, width, titleHeight});
  y += titleHeight + 8;
  // The two instructions take the lines they need, one under the other, above the cancel
  // button: a long text (a long model name in Arabic) makes the picture smaller, never runs
  // under the button.
  auto fitted = [&](platform::ui::Label& label) {
    return std::ceil(label.sizeThatFits({width, 1000}).height);
  };
  const double descriptionHeight = fitted(*descriptionLabel);
  const double tipHeight = fitted(*tipLabel);
  // 64 is the button's height of 48 plus a gap of 16 below it. In a view 667 high without a bottom
  // inset the button starts at 603 and ends at 651.
  const double buttonTop = size.height - view()->safeAreaInsets().bottom - 64;
  const double texts = descriptionHeight + 16 + tipHeight;
  double mediaHeight = std::min(240.0, size.height * 0.35);
  // 76 is the animation's strip: 8 above, 60 for the image, 8 below. Example: height 667, y 100,
  // buttonTop 603 and texts of 250. The media would take 233.45 and end the texts at 659.45, past
  // the limit of 595, so it shrinks to 595 - 250 - 76 - 100 = 169. It never gets smaller than 80.
  if (y + mediaHeight + 76 + texts > buttonTop - 8)
    mediaHeight = std::max(80.0, buttonTop - 8 - texts - 76 - y);
  videoContainer->setFrame({margin, y, width, mediaHeight});
  searchImageView->setFrame({margin, y, width, mediaHeight});
  // The offsets of 0.6 and the sizes of 0.4 add up to 1, so this picture sits flush in the lower
  // right corner of the media area.
  deviceBackImageView->setFrame(
      {margin + width * 0.6, y + mediaHeight * 0.6, width * 0.4, mediaHeight * 0.4});
  bluetoothAnimationImage->setFrame({(size.width - 60) / 2, y + mediaHeight + 8, 60, 60});
  y += mediaHeight + 76;
  descriptionLabel->setFrame({margin, y, width, descriptionHeight});
  tipLabel->setFrame({margin, y + descriptionHeight + 16, width, tipHeight});
  cancelPairButton->setFrame({margin, buttonTop, width, 48});
  // A layer does not follow its container's size by itself, so its frame is set on each pass. The
  // layer is null until loadVideo has found a video.
  if (playerLayer && ps::isPad()) {
    const auto container = videoContainer->frame();
    const auto screen = platform::ui::Screen::main().bounds().size;
    playerLayer->setBounds(videoContainer->bounds());
    playerLayer->frame = {container.origin.x, 10, screen.width - 100,
                          screen.height - 350 + container.origin.x};
    playerLayer->videoGravity = platform::media::LayerVideoGravity::resizeAspect;
  } else if (playerLayer) {
    playerLayer->frame = videoContainer->bounds();
  }
}

// Prepares a fresh attempt. It has to undo everything showConnectedLook changed (the disabled
// button, the zero alphas, the visible animation), or a second visit would start with the
// connected look.
void PairingViewController::viewWillAppear(bool animated) {
  PairingAttemptViewController::viewWillAppear(animated);
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  for (const std::shared_ptr<platform::ui::View>& shown :
       std::vector<std::shared_ptr<platform::ui::View>>{cancelPairButton, descriptionLabel,
                                                        tipLabel})
    shown->setHidden(false);
  // Every appearance searches anew: the connection animation of an earlier attempt goes until
  // the next device connects.
  bluetoothAnimationImage->stopAnimating();
  bluetoothAnimationImage->setHidden(true);
  if (selectedDeviceModel) {
    titleLabel->setText(selectedDeviceModel->searchingMessage);
    descriptionLabel->setAttributedText(selectedDeviceModel->descriptionMessage);
    tipLabel->setAttributedText(selectedDeviceModel->pairingTipMessage);
  }
  descriptionLabel->accessibilityLabel =
      ps::withIconWord("device_model_bluetooth_enabled_message_2");
  tipLabel->accessibilityLabel = ps::withIconWord("legacy_tip_message");
  cancelPairButton->setTitle(localized("def_cancel"));
  cancelPairButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  cancelPairButton->setTitleColor(Color::whiteColor());
  cancelPairButton->setBackgroundColor(*Color::fromHex("#8691A3"));
  cancelPairButton->layer()->cornerRadius = 4;
  cancelPairButton->setEnabled(true);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  tipLabel->setAlpha(1);
  // Set before startPairing, so the flag is already right for this model when the first result of
  // the scan arrives.
  if (selectedDeviceModel)
    isSameDeviceAvailable = pairingViewModel.isSameDeviceAvailable(*selectedDeviceModel);
  // The pair mode has to be in place before startPairing begins the scan. startPairing does not
  // set it, so a retry from the watch pop-up relies on this call.
  connectivityManager().updateConnectivityMode(ConnectionMode::pair, true);
  startPairing();
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
  if (selectedDeviceModel && !selectedDeviceModel->pairingVideo.empty()) {
    // Removes the player of an earlier visit now; viewDidAppear loads a new one, so the old video
    // is not seen during the transition.
    dropPlayer();
    searchImageView->setHidden(true);
    deviceBackImageView->setHidden(true);
    videoContainer->setHidden(false);
  } else {
    searchImageView->setHidden(false);
    deviceBackImageView->setHidden(false);
    videoContainer->setHidden(true);
    setDeviceImages();
  }
}

// Chooses the pictures from the model's transfer button and whether it has a separate button
// picture. Called from both viewWillAppear and viewDidAppear, so it must stay repeatable.
void PairingViewController::setDeviceImages() {
  if (!selectedDeviceModel)
    return;
  const PairDeviceModel& model = *selectedDeviceModel;
  // A model without a name has only its display image to show; the visibility set by the caller is
  // kept.
  if (model.name.empty()) {
    searchImageView->setImage(model.displayImage());
    return;
  }
  searchImageView->setHidden(false);
  deviceBackImageView->setHidden(true);
  // For "transfer" and "clock" the highlight picture is used only when there is no separate button
  // picture. "bluetooth" shows its highlight picture either way and lays the button picture over
  // it when there is one. Any other combination leaves the current image in place.
  const bool noButtonImage = model.bluetoothButtonImage.empty();
  if (model.dataTransferButton == "transfer" && noButtonImage) {
    searchImageView->setImage(platform::ui::imageNamed(model.deviceHighlightPairingImage));
  } else if (model.dataTransferButton == "bluetooth") {
    searchImageView->setImage(platform::ui::imageNamed(model.deviceHighlightPairingImage));
    if (!noButtonImage) {
      deviceBackImageView->setHidden(false);
      deviceBackImageView->setImage(platform::ui::imageNamed(model.bluetoothButtonImage));
    }
  } else if (model.dataTransferButton == "clock" && noButtonImage) {
    searchImageView->setImage(platform::ui::imageNamed(model.deviceHighlightClockImage));
  }
}

void PairingViewController::viewDidAppear(bool animated) {
  PairingAttemptViewController::viewDidAppear(animated);
  if (selectedDeviceModel && !selectedDeviceModel->pairingVideo.empty())
    loadVideo(selectedDeviceModel->pairingVideo, "mp4");
  else
    setDeviceImages();
  std::weak_ptr<PairingViewController> weak =
      std::static_pointer_cast<PairingViewController>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  // These two observers are added at each appearance and removed in viewDidDisappear. Without that
  // pairing, a return to the screen would register them twice and each event would restart the
  // video twice.
  center.addObserver(this, platform::media::PlayerItemDidPlayToEndTimeNotification,
                     platform::Value(), nullptr, [weak](const platform::Notification&) {
                       if (auto self = weak.lock())
                         self->playerDidFinishPlaying();
                     });
  center.addObserver(this, ps::kExtensionHostDidBecomeActive, platform::Value(), nullptr,
                     [weak](const platform::Notification&) {
                       if (auto self = weak.lock())
                         self->restartPairingVideo();
                     });
}

void PairingViewController::viewDidDisappear(bool animated) {
  PairingAttemptViewController::viewDidDisappear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, platform::media::PlayerItemDidPlayToEndTimeNotification);
  center.removeObserver(this, ps::kExtensionHostDidBecomeActive);
}

// The container's layer holds the player layer too, so resetting the pointer alone would leave the
// old layer on screen. It must be detached first, while the pointer is still there.
void PairingViewController::dropPlayer() {
  player.reset();
  if (playerLayer)
    playerLayer->removeFromSuperlayer();
  playerLayer.reset();
}

void PairingViewController::loadVideo(const std::string& name, const std::string& fileExtension) {
  auto item = platform::media::PlayerItem::itemWithBundleResource(platform::Bundle::main(), name,
                                                                  fileExtension);
  // Checked before dropPlayer, so a missing resource leaves the current player, if there is one,
  // untouched.
  if (!item)
    return;
  dropPlayer();
  player = platform::media::Player::playerWithItem(item);
  player->setMuted(false);
  playerLayer = platform::media::PlayerLayer::playerLayerWithPlayer(player);
  playerLayer->videoGravity = selectedDeviceModel && selectedDeviceModel->isKorvaneWatch()
                                  ? platform::media::LayerVideoGravity::resizeAspectFill
                                  : platform::media::LayerVideoGravity::resizeAspect;
  // A starting frame only; the next layout pass sets it again, with a different size on an iPad.
  playerLayer->frame = videoContainer->bounds();
  videoContainer->layer()->addSublayer(playerLayer);
  videoContainer->setUserInteractionEnabled(false);
  player->seek(0);
  player->play();
}

// Makes the video loop. The seek must come before play, since a player standing at its end has
// nothing left to play. The notification can also arrive after dropPlayer, hence the null check.
void PairingViewController::playerDidFinishPlaying() {
  if (!player)
    return;
  player->seek(0);
  player->play();
}

void PairingViewController::restartPairingVideo() {
  playerDidFinishPlaying();
}

// Starts one attempt, from viewWillAppear or from "try again" in the watch pop-up. beginAttempt
// comes before the scan so that results meet the state of the new attempt. Without a model nothing
// starts.
void PairingViewController::startPairing() {
  if (!selectedDeviceModel)
    return;
  beginAttempt();
  WQAnalytics::shared().trackAction("DEVICE_START_PAIRING", "DEVICE_PAIRING",
                                    pairingModelProperties(selectedDeviceModel));
  connectivityManager().startScan(selectedDeviceModel);
}

void PairingViewController::cancelPairButtonPressed() {
  WQAnalytics::shared().trackAction("DEVICE_CANCEL_PAIRING", "DEVICE_SEARCHING_AND_PAIRING_SCREEN",
                                    pairingModelProperties(selectedDeviceModel));
  LogManager::addLog("Cancelled Pairing", "");
  cancelPairing();
}

// The list itself is not used: the call alone raises the already-paired alert. Its OK button comes
// back through positiveActionForTag, which leaves the screen.
void PairingViewController::devicesFound(
    const std::optional<std::vector<std::shared_ptr<ScanData>>>& /*list*/) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(selectedDeviceModel ? selectedDeviceModel->repairMessage : std::string(),
                   localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  alert->setTag(kAlreadyPairedTag);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void PairingViewController::connectionStateChanged(ZKMConnectionState state) {
  if (state == ZKMConnectionState::connected)
    showConnectedLook();
}

// Alpha is used rather than hiding, so the texts keep their place in the layout. The button is
// disabled as well, so pairing can no longer be cancelled from here once the device is connected.
void PairingViewController::showConnectedLook() {
  cancelPairButton->setEnabled(false);
  cancelPairButton->setAlpha(0);
  descriptionLabel->setAlpha(0);
  tipLabel->setAlpha(0);
  if (selectedDeviceModel)
    titleLabel->setText(selectedDeviceModel->pairingMessage);
  bluetoothAnimationImage->setHidden(false);
  bluetoothAnimationImage->setFrameCacheLevel(0.8);
  bluetoothAnimationImage->runLoopCount = 0;
  bluetoothAnimationImage->setAnimatedImage(
      platform::ui::AnimatedImage::named("BluetoothAnimation.gif"));
}

// Stops the scan before showing an alert. It tracks the same action as the cancel button, but
// under "DEVICE_PAIRING" and without model properties, so the two can be told apart.
void PairingViewController::handleBluetoothOff() {
  connectivityManager().stopScan();
  WQAnalytics::shared().trackAction("DEVICE_CANCEL_PAIRING", "DEVICE_PAIRING", {});
  // A missing permission cannot be cured by trying again, so this case gets the alert that leads
  // to the app's settings instead of the retry alert.
  if (velmo::MBRTManager::getBluetoothState() == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(sharedOf(*this), *this);
    return;
  }
  LogManager::addLog("Bluetooth Off Error", "");
  showPairingAlert("bluetooth_off_message", "def_try_again", "def_cancel",
                   CUSTOM_ALERT_DEVICE_NOT_FOUND);
}

void PairingViewController::showFinalNotFoundTarget() {
  // No model counts as not a watch and goes to the base class too. The pop-up below carries no
  // tag; its answers arrive in the three button methods that follow.
  if (!selectedDeviceModel ||
      !isWatchIncludedGroup(selectedDeviceModel->deviceGroupIncludedGroupIDKey)) {
    PairingAttemptViewController::showFinalNotFoundTarget();
    return;
  }
  auto alert = PairingErrorAlertView::create();
  alert->titleMessageLabel->setText(localized("pairing_device_not_found"));
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("pairing_device_pair_timeout_description"), localized("def_try_again"),
                   localized("def_cancel"), PairingErrorAlertButtons::both);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Searches again without leaving the screen. viewWillAppear does not run, so isSameDeviceAvailable
// keeps its value from the last appearance.
void PairingViewController::positiveButtonAction() {
  startPairing();
}

void PairingViewController::destructiveButtonAction() {
  leaveScreen();
}

void PairingViewController::closeButtonAction() {
  leaveScreen();
}

void PairingViewController::pairingFailureFallback() {
  showPairingComplete(false, std::nullopt);
}

// Returns true when the tag belongs to this screen and has been dealt with, false for any other
// tag.
bool PairingViewController::positiveActionForTag(int tag) {
  if (tag == kAlreadyPairedTag) {
    if (selectedDeviceModel)
      LogManager::addLog("device is already pair - " + selectedDeviceModel->displayName, "");
    leaveScreen();
    return true;
  }
  if (tag == kBluetoothUnauthorizedTag) {
    // Clears the migration flag before the app goes to the settings. The screen itself stays open
    // in this case, unlike after the already-paired alert.
    if (viewType == PairingViewType::migrateTDUser)
      platform::UserDefaults::standard()->setBool(false, "migrationForTDUser");
    openAppSettings();
    return true;
  }
  return false;
}

// Claims this screen's two tags without doing anything: the alert is answered and the screen
// stays. closeActionForTag does the same.
bool PairingViewController::destructiveActionForTag(int tag) {
  return tag == kAlreadyPairedTag || tag == kBluetoothUnauthorizedTag;
}

bool PairingViewController::closeActionForTag(int tag) {
  return tag == kAlreadyPairedTag || tag == kBluetoothUnauthorizedTag;
}

}  // namespace vantaline
