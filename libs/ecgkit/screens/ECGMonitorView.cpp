/*
 * Runs the recording screen: header, live trace or unlock views, waiting card, problem cards and
 * permission view. create chooses between trace and unlock views, and the other methods test the
 * resulting pointers for null instead of asking for the device again. Problem cards are put up by
 * presentCard, which clears the others first, and taken down by removeCard; while one is up,
 * requests to switch the trace or show the waiting card are dropped. The waiting card stays in the
 * view and is hidden through its alpha. User actions go out through a weak delegate. Handlers are
 * built with shared_from_this, so the view must be owned by a shared_ptr.
 */
#include "screens/ECGMonitorView.h"

#include <algorithm>
#include <cmath>

#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "platform/ui/Application.h"
#include "screens/ZQEcgMonitorHUDCustomView.h"
#include "screens/ZQPulsorMobileLeadView.h"
#include "screens/ZQQuillonLeadView.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::Rect;
using platform::graphics::Size;

namespace {

// Reads the status bar, not the motion sensor that ECGMonitorRecordingView uses. An orientation
// that is neither of the two portrait ones is laid out as landscape.
bool portraitStatusBar() {
  const auto o = platform::ui::Application::shared().statusBarOrientation();
  return o == platform::ui::InterfaceOrientation::portrait ||
         o == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

// Puts a card at its fitted size in the area, its centre raised by the given amount. A card taller
// than the area keeps the layout of its fitted size and is drawn smaller, scaled about its centre
// until the whole card shows inside the area; the raise then gives way where it would push the
// card out of the area.
void placeCardIn(platform::ui::View& card, const Rect& area, Size size, double raise) {
  // Take a card of 300 by 500 in an area of 400 by 250 at the origin, with a raise of 20. The
  // scale is 0.5 and half the drawn height 125. The raised centre of 105 would cut off the top, so
  // it moves back to 125. The frame becomes x 50, y -125 at full size, and scaling about the
  // centre draws it from y 0 to 250.
  double scale = 1;
  if (size.height > area.size.height && size.height > 0)
    scale = area.size.height / size.height;
  // Tests the width as already reduced for height, so this step can only shrink the card further.
  if (size.width * scale > area.size.width && size.width > 0)
    scale = area.size.width / size.width;
  const double half = size.height * scale / 2;
  double centreY = area.origin.y + area.size.height / 2 - raise;
  centreY = std::max(centreY, area.origin.y + half);
  centreY = std::min(centreY, area.origin.y + area.size.height - half);
  card.setFrame(Rect(area.origin.x + (area.size.width - size.width) / 2, centreY - size.height / 2,
                     size.width, size.height));
  // Identity is set explicitly because a card shrunk in an earlier layout may fit after a
  // rotation.
  card.setTransform(scale < 1 ? platform::graphics::AffineTransform::scale(scale, scale)
                              : platform::graphics::AffineTransform::identity());
}

}  // namespace

std::shared_ptr<ECGMonitorView> ECGMonitorView::create(
    const std::shared_ptr<KVQEcgRecordingConfig>& recording) {
  // The private constructor rules out std::make_shared. The shared_ptr must exist before the child
  // views are made, since they take weak pointers to it and showDualLeadHUD calls
  // shared_from_this.
  std::shared_ptr<ECGMonitorView> view(new ECGMonitorView());
  view->setBackgroundColor(Color::whiteColor());
  view->recording_ = recording;
  // Set before showDualLeadHUD, which reads it as the title of the new waiting card. It is also
  // the title restored after the initializing and connecting texts.
  view->leadIndicatorTitle = KVQLocalizedString::touchTheElectrodesToStartRecording();

  const bool quillon = view->isQuillon();
  view->headerView = quillon ? ZQEcgMonitorHeaderView::headerViewWithBatteryLevel()
                             : ZQEcgMonitorHeaderView::headerViewWithSignalStrength();
  if (recording && recording->deviceType == KVQDeviceTypeTessaroOne)
    view->headerView->forceLandscapeLayout = true;
  view->addSubview(view->headerView);

  // One branch sets recordingView and leaves the unlock views null, the other does the reverse.
  // Code further down depends on this split.
  if (view->showsTrace()) {
    view->recordingView = ECGMonitorRecordingView::create(recording);
    view->addSubview(view->recordingView);
    auto trace = view->recordingView->getEcgView();
    view->sweepLabel = ZQLabel::smDark();
    view->sweepLabel->setTextAlignment(platform::graphics::TextAlignment::right);
    view->sweepLabel->setText(
        ECGView::sweepLabelTextForXScalePercent(trace ? trace->xScalePercent() : 100));
    view->gainLabel = ZQLabel::smDark();
    view->gainLabel->setTextAlignment(platform::graphics::TextAlignment::left);
    view->gainLabel->setText(
        ECGView::gainLabelTextForYScalePercent(trace ? trace->yScalePercent() : 100));
    view->addSubview(view->sweepLabel);
    view->addSubview(view->gainLabel);
    if (quillon) {
      view->pillControl = ZQSegmentedPillControl::create(
          KVQLocalizedString::singleLeadEKG(), KVQLocalizedString::sixLeadEKG(),
          std::weak_ptr<ZQSegmentedPillControlDelegate>(view));
      view->pillControl->setClipsToBounds(true);
      // Index 0 is the single-lead side, and the pill starts there whatever leadsConfig says.
      // setPillControlIndex moves it.
      view->pillControl->selectIndex(0);
      view->addSubview(view->pillControl);
      // Must come before the lead 2 indicator is set, because this call creates leadIndicatorView.
      view->showDualLeadHUD(ZQLeadStateNoContact, ZQLeadStateNoContact);
      if (view->leadIndicatorView)
        view->leadIndicatorView->enableLead2Indicator(
            isLead2IndicatorEnabledForQuillonLeadsConfig(recording->leadsConfig));
    } else {
      view->ecgInstructionsView = ECGMonitorInstructionsView::create(
          recording, std::weak_ptr<ECGMonitorInstructionViewDelegate>(view));
      if (view->ecgInstructionsView)
        view->addSubview(view->ecgInstructionsView);
    }
  } else {
    view->unlockOverreadRecordingView = VXQUnlockOverreadRecordingView::create(recording);
    // Starts transparent over the same area as the instructions; showLockedRecordingView fades one
    // out and the other in.
    view->unlockOverreadRecordingView->setAlpha(0);
    view->addSubview(view->unlockOverreadRecordingView);
    view->unlockOverreadInstructionsView = ZQUnlockOverreadInstructionsView::create(
        recording, std::weak_ptr<ZQUnlockOverreadInstructionsViewDelegate>(view));
    view->addSubview(view->unlockOverreadInstructionsView);
  }
  view->headerView->setStartMaxDuration(recording ? recording->maxDuration : 0);
  return view;
}

ECGMonitorView::~ECGMonitorView() {
  // The timer's block holds only a weak pointer, so the timer can outlive the view and has to be
  // cancelled here.
  if (hideConnectingToDeviceTimer)
    hideConnectingToDeviceTimer->invalidate();
}

bool ECGMonitorView::isQuillon() const {
  return recording_ && recording_->deviceType == KVQDeviceTypeQuillon;
}

// A missing recording counts as showing the trace, and hideTrace has no effect for the Quillon
// device. For another device, hideTrace set to true leads to the unlock views.
bool ECGMonitorView::showsTrace() const {
  return !recording_ || !recording_->hideTrace || isQuillon();
}

void ECGMonitorView::setRecording(const std::shared_ptr<KVQEcgRecordingConfig>& recording) {
  // Stored first, because isQuillon and instructionText below read recording_. The child views are
  // kept and only adjusted: a changed hideTrace does not swap the trace for the unlock views.
  recording_ = recording;
  if (recordingView)
    recordingView->setModeWithRecording(recording);
  if (isQuillon() && leadIndicatorHud) {
    // Does nothing while a problem card is up, but the message and the lead 2 indicator below are
    // still updated, so the waiting card is right when it returns.
    showDualLeadHUD(ZQLeadStateNoContact, ZQLeadStateNoContact);
    leadIndicatorHud->updateMessage(instructionText());
    if (leadIndicatorView)
      leadIndicatorView->enableLead2Indicator(
          isLead2IndicatorEnabledForQuillonLeadsConfig(recording->leadsConfig));
  }
  headerView->setStartMaxDuration(recording ? recording->maxDuration : 0);
}

std::string ECGMonitorView::instructionTextForDevice(const std::string& deviceType,
                                                     int64_t leadsConfig) {
  // Only a leadsConfig of 1 asks for the top electrodes alone; any other value asks for top and
  // bottom. For other devices leadsConfig is ignored.
  if (deviceType == KVQDeviceTypeQuillon)
    return leadsConfig == 1
               ? KVQLocalizedString::yourRecordingWillStartOnceGoodContactTopElectrodes()
               : KVQLocalizedString::yourRecordingWillStartOnceGoodContactTopAndBottomElectrodes();
  return KVQLocalizedString::yourRecordingWillStartOnceContactOnElectrodes();
}

std::string ECGMonitorView::instructionText() const {
  return recording_ ? instructionTextForDevice(recording_->deviceType, recording_->leadsConfig)
                    : instructionTextForDevice(KVQDeviceTypeUnknown, 1);
}

// Trace and header.

void ECGMonitorView::showRecordingView(bool shown, bool animated) {
  // Without a trace area this call returns at once, so it can be made for both kinds of screen.
  showTraceRecordingView(shown, animated);
  if (!showsTrace())
    showLockedRecordingView(shown, animated);
}

void ECGMonitorView::showLockedRecordingView(bool shown, bool animated) {
  // A request made while a problem card is up is dropped, not queued. The caller has to repeat it
  // after the card has gone.
  if (nonDismissableHUDIsVisible() || !unlockOverreadRecordingView)
    return;
  unlockOverreadRecordingView->showRecordingInProgressView();
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  View::animate(
      animated ? 0.3 : 0,
      [weak, shown] {
        auto self = weak.lock();
        if (!self)
          return;
        self->unlockOverreadRecordingView->setAlpha(shown ? 1 : 0);
        // Any of these may be null, depending on what create built, so each is tested before its
        // alpha is set.
        for (platform::ui::View* other :
             {static_cast<platform::ui::View*>(self->leadIndicatorHud.get()),
              static_cast<platform::ui::View*>(self->unlockOverreadInstructionsView.get()),
              static_cast<platform::ui::View*>(self->ecgInstructionsView.get())})
          if (other)
            other->setAlpha(shown ? 0 : 1);
        self->setNeedsLayout();
      },
      [weak, shown](bool) {
        // The in-progress view is put away only after the fade out has finished, so it does not
        // vanish in the middle of it.
        auto self = weak.lock();
        if (self && !shown && self->unlockOverreadRecordingView)
          self->unlockOverreadRecordingView->hideUnlockRecordingInProgressViewIfNecessary();
      });
}

void ECGMonitorView::showTraceRecordingView(bool shown, bool animated) {
  if (nonDismissableHUDIsVisible() || !recordingView)
    return;
  if (shown) {
    // Rendering starts or stops at once, outside the animation, whereas the waiting views fade
    // over 0.3 seconds. Stopping also puts the lead indicator back to no contact, so the waiting
    // card does not return with the contact of the last recording.
    recordingView->startRenderingEcg();
  } else {
    recordingView->stopRenderingEcg();
    if (leadIndicatorView)
      leadIndicatorView->setLead1State(ZQLeadStateNoContact, ZQLeadStateNoContact);
  }
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  View::animate(animated ? 0.3 : 0, [weak, shown] {
    auto self = weak.lock();
    if (!self)
      return;
    if (self->leadIndicatorHud)
      self->leadIndicatorHud->setAlpha(shown ? 0 : 1);
    if (self->ecgInstructionsView)
      self->ecgInstructionsView->setAlpha(shown ? 0 : 1);
    // layoutSubviews skips a waiting card whose alpha is 0. One that becomes visible here may hold
    // a frame from before a rotation and needs a new pass.
    self->setNeedsLayout();
  });
}

std::shared_ptr<ECGView> ECGMonitorView::getEcgView() const {
  return recordingView ? recordingView->getEcgView() : nullptr;
}

std::shared_ptr<ECGView> ECGMonitorView::getEcgViewRight() const {
  return recordingView ? recordingView->getEcgViewRight() : nullptr;
}

void ECGMonitorView::showNormalBeatWithSampleCountDelay(int64_t samples) {
  if (recordingView)
    recordingView->showNormalBeatWithSampleCountDelay(samples);
}

void ECGMonitorView::setBatteryLevelPercentage(int64_t p) {
  headerView->setBatteryLevelPercentage(p);
}
void ECGMonitorView::setSignalStrengthPercentage(int64_t p) {
  headerView->setSignalStrengthPercentage(p);
}
void ECGMonitorView::setHeartRate(int64_t rate, bool beat) {
  headerView->setHeartRate(rate, beat);
}
void ECGMonitorView::setRecordingElapsedDuration(int64_t seconds, int64_t maxDuration) {
  headerView->setRecordingElapsedDuration(seconds, maxDuration);
}
void ECGMonitorView::setStartMaxDuration(int64_t maxDuration) {
  headerView->setStartMaxDuration(maxDuration);
}

void ECGMonitorView::setPillControlIndex(int64_t index) {
  if (pillControl)
    pillControl->selectIndex(index);
}

// Cards.

void ECGMonitorView::setBackgroundElementsEnabled(bool enabled) {
  // Keeps the lead choice and the settings menu out of reach while a card waits for an answer.
  if (pillControl)
    pillControl->setUserInteractionEnabled(enabled);
  if (auto d = delegate.lock())
    d->settingsMenuEnabled(enabled);
}

void ECGMonitorView::presentCard(std::shared_ptr<ZQEcgMonitorHUDView>& slot,
                                 std::shared_ptr<ZQEcgMonitorHUDView> card) {
  // Clearing must come first. It empties all the card slots, this one included, and removeCard
  // switches the background elements on again, so the new card is stored and the elements are
  // disabled only afterwards.
  hideAllEcgMonitorHUDViews();
  slot = std::move(card);
  addSubview(slot);
  setBackgroundElementsEnabled(false);
  setNeedsLayout();
}

// Also works on an empty slot, where it still enables the background elements.
void ECGMonitorView::removeCard(std::shared_ptr<ZQEcgMonitorHUDView>& slot) {
  if (slot)
    slot->removeFromSuperview();
  slot.reset();
  setBackgroundElementsEnabled(true);
}

// Wraps a button's handler so that the card is gone before it runs. The handler can then present
// another card without that card being taken down by this hide. If the view no longer exists, the
// handler still runs.
ECGMonitorView::TapHandler ECGMonitorView::hidesFirst(void (ECGMonitorView::*hide)(),
                                                      TapHandler handler) {
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  return [weak, hide, handler] {
    if (auto self = weak.lock())
      ((*self).*hide)();
    if (handler)
      handler();
  };
}

// The reverse order of hidesFirst: the handler runs while its card is still in place and the card
// leaves afterwards. A card that the handler put in the same slot would be removed straight away.
ECGMonitorView::TapHandler ECGMonitorView::runsFirst(void (ECGMonitorView::*hide)(),
                                                     TapHandler handler) {
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  return [weak, hide, handler] {
    if (handler)
      handler();
    if (auto self = weak.lock())
      ((*self).*hide)();
  };
}

ECGMonitorView::TapHandler ECGMonitorView::opensHelp(
    std::optional<std::string> KVQWebLinks::*page) {
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  // Looks the link up at the tap, unlike the Bluetooth card, which fixes it when the card is made.
  return [weak, page] {
    if (auto self = weak.lock())
      self->showSafariViewControllerWithURLString(KVQManager::sharedInstance().helpLink(page));
  };
}

std::shared_ptr<ZQEcgMonitorHUDView> ECGMonitorView::cardWithImage(
    const std::string& title,
    const std::string& message,
    std::optional<platform::graphics::Image> image,
    std::optional<std::string> topButton,
    TapHandler topHandler,
    std::optional<std::string> bottomButton,
    TapHandler bottomHandler,
    const std::string& linkTitle,
    TapHandler linkHandler) {
  // The custom view takes both button titles and then both handlers, while this method takes them
  // in pairs. Keep the order in mind when editing: two swapped handlers would still compile.
  auto custom = ZQEcgMonitorHUDCustomView::create(std::move(image), std::move(topButton),
                                                  std::move(bottomButton), std::move(topHandler),
                                                  std::move(bottomHandler));
  return ZQEcgMonitorHUDView::createWithLink(title, message, custom, linkTitle,
                                             std::move(linkHandler));
}

void ECGMonitorView::showBluetoothErrorHUDForError(const std::optional<platform::Error>& error,
                                                   TapHandler retry) {
  // A low battery card stays up rather than being replaced by this one. Other cards are replaced
  // through presentCard.
  if (replaceBatteryHUDIsVisible())
    return;
  // Code 7 selects the texts about granting access. No error, or another code, selects the ones
  // about turning Bluetooth on.
  const bool notAuthorised = error && error->code() == 7;
  std::string title, message;
  std::optional<std::string> KVQWebLinks::*page;
  if (notAuthorised) {
    title = KVQLocalizedString::grantBluetoothAccessFor6L();
    message = KVQLocalizedString::grantBluetoothAccessInSettingsFor6L();
    page = &KVQWebLinks::bluetoothNotAuthorized;
  } else {
    title = KVQLocalizedString::turnOnBluetoothToStartYourRecording();
    message = KVQLocalizedString::turnOnBluetoothFromTheSettingsApp();
    page = &KVQWebLinks::bluetoothError;
  }
  // The Bluetooth card's page is chosen when the card is made.
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  const std::string url = KVQManager::sharedInstance().helpLink(page);
  auto card = cardWithImage(title, message, kvq_imageNamed("bt_icon"), std::nullopt, nullptr,
                            KVQLocalizedString::retry(),
                            hidesFirst(&ECGMonitorView::hideBluetoothErrorHUD, retry),
                            KVQLocalizedString::learnMore(), [weak, url] {
                              if (auto self = weak.lock())
                                self->showSafariViewControllerWithURLString(url);
                            });
  presentCard(bluetoothOffHud, card);
}

void ECGMonitorView::showTooShortHUD(const std::string& title,
                                     const std::string& message,
                                     const std::optional<std::string>& helpURLString,
                                     TapHandler recordAgain,
                                     TapHandler save) {
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  std::optional<std::string> top;
  TapHandler topHandler;
  // Without a save handler the card offers only recording again. Saving runs before the card
  // leaves, while recording again runs after it has left, so the new attempt starts with the card
  // cleared.
  if (save) {
    top = KVQLocalizedString::saveEkg();
    topHandler = runsFirst(&ECGMonitorView::hideTooShortHUD, save);
  }
  auto card = cardWithImage(title, message, std::nullopt, top, topHandler,
                            KVQLocalizedString::recordAgain(),
                            hidesFirst(&ECGMonitorView::hideTooShortHUD, recordAgain),
                            KVQLocalizedString::iNeedHelp(), [weak, helpURLString] {
                              // With no address given, the help link is still shown but a tap does
                              // nothing.
                              if (auto self = weak.lock(); self && helpURLString)
                                self->showSafariViewControllerWithURLString(*helpURLString);
                            });
  presentCard(tooShortHud, card);
  // Must follow presentCard: the clearing inside it passes through hideTooShortHUD, which enables
  // the close button again.
  if (auto d = delegate.lock())
    d->closeButtonEnabled(false);
}

void ECGMonitorView::showElectricInterferenceHUD(TapHandler gotIt) {
  // There is no check for a visible card here, so this one replaces whatever card is up. The
  // not-found and confirmation cards give way instead.
  presentCard(electricalInterferenceHud,
              cardWithImage(KVQLocalizedString::electricalInterferenceDetected(),
                            KVQLocalizedString::moveAwayFromChargers(),
                            kvq_imageNamed("electrical_interference"), std::nullopt, nullptr,
                            KVQLocalizedString::gotIt(),
                            hidesFirst(&ECGMonitorView::hideElectricInterferenceHUD, gotIt),
                            KVQLocalizedString::iNeedHelp(),
                            opensHelp(&KVQWebLinks::electricalInterference)));
}

void ECGMonitorView::showQuillonNotFoundHUD(TapHandler searchAgain) {
  if (nonDismissableHUDIsVisible())
    return;
  presentCard(
      quillonNotFoundHud,
      cardWithImage(KVQLocalizedString::connectToYourPulsorMobile6L(),
                    KVQLocalizedString::tapConnectToSearchForYourPulsor(),
                    kvq_imageNamed("not_found_icon"), std::nullopt, nullptr,
                    KVQLocalizedString::connect(),
                    hidesFirst(&ECGMonitorView::hideQuillonNotFoundHUD, searchAgain),
                    KVQLocalizedString::iNeedHelp(), opensHelp(&KVQWebLinks::quillonNotFound)));
}

void ECGMonitorView::showReplaceBatteryHUD(TapHandler gotIt) {
  std::optional<platform::graphics::Image> image;
  auto ui = KVQManager::sharedInstance().uiConfiguration();
  // An image supplied in the app's UI configuration takes precedence over the kit's own.
  if (ui && ui->unchargedBatteryImage)
    image = *ui->unchargedBatteryImage;
  else
    image = kvq_imageNamed("bat_icon");
  presentCard(
      replaceBatteryHud,
      cardWithImage(KVQLocalizedString::batteryLevelIsTooLow(),
                    KVQLocalizedString::pleaseFollowInstructionsToReplaceTheBattery(), image,
                    std::nullopt, nullptr, KVQLocalizedString::gotIt(),
                    hidesFirst(&ECGMonitorView::hideReplaceBatteryHUD, gotIt),
                    KVQLocalizedString::learnMore(), opensHelp(&KVQWebLinks::replaceBattery)));
}

void ECGMonitorView::showConfirmationHUD(const std::string& message,
                                         TapHandler continueTapped,
                                         TapHandler cancelRecording) {
  if (nonDismissableHUDIsVisible())
    return;
  // Continuing runs its handler before the card is hidden, cancelling hides the card first.
  auto custom = ZQEcgMonitorHUDCustomView::create(
      std::nullopt, KVQLocalizedString::continueRecording(), KVQLocalizedString::cancelRecording(),
      runsFirst(&ECGMonitorView::hideRecordingConfirmationHUD, continueTapped),
      hidesFirst(&ECGMonitorView::hideRecordingConfirmationHUD, cancelRecording));
  presentCard(recordingConfirmationHud,
              ZQEcgMonitorHUDView::createWithSecondaryButton(
                  KVQLocalizedString::confirmRecording(), message, custom, std::nullopt, nullptr));
  if (auto d = delegate.lock())
    d->closeButtonEnabled(false);
}

void ECGMonitorView::showDualLeadHUD(ZQLeadState lead1, ZQLeadState lead2) {
  if (nonDismissableHUDIsVisible())
    return;
  // The card is created once. Later calls make it visible again, bring it to the front, pass on
  // the lead states and ask for the layout that it missed while hidden.
  if (leadIndicatorHud) {
    leadIndicatorHud->setAlpha(1);
    bringSubviewToFront(leadIndicatorHud.get());
    if (leadIndicatorView)
      leadIndicatorView->setLead1State(lead1, lead2);
    setNeedsLayout();
    return;
  }
  leadIndicatorView = ZQQuillonLeadView::create();
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  leadIndicatorHud = ZQEcgMonitorHUDView::createWithLink(
      leadIndicatorTitle, instructionText(), leadIndicatorView, KVQLocalizedString::iNeedHelp(),
      [weak] {
        auto self = weak.lock();
        if (!self)
          return;
        // The page is chosen at the tap from the lead 2 indicator, so it follows a switch between
        // single and six leads made after the card was built.
        const bool six =
            self->leadIndicatorView && self->leadIndicatorView->lead2IndicatorEnabled();
        self->showSafariViewControllerWithURLString(KVQManager::sharedInstance().helpLink(
            six ? &KVQWebLinks::quillonSixLead : &KVQWebLinks::quillonSingleLead));
      });
  addSubview(leadIndicatorHud);
}

void ECGMonitorView::hideBluetoothErrorHUD() {
  removeCard(bluetoothOffHud);
}
void ECGMonitorView::hideElectricInterferenceHUD() {
  removeCard(electricalInterferenceHud);
}
void ECGMonitorView::hideQuillonNotFoundHUD() {
  removeCard(quillonNotFoundHud);
}
void ECGMonitorView::hideReplaceBatteryHUD() {
  removeCard(replaceBatteryHud);
}
void ECGMonitorView::hideTooShortHUD() {
  removeCard(tooShortHud);
  // Tells the delegate to enable the close button even if no card was up, which is why cards that
  // disable it do so after the clearing.
  if (auto d = delegate.lock())
    d->closeButtonEnabled(true);
}
void ECGMonitorView::hideRecordingConfirmationHUD() {
  // The slot may already be empty. If the continue handler presents another card, presentCard
  // clears this one, and then runsFirst calls here. Returning early keeps the close button and
  // background elements as the newer card set them.
  if (!recordingConfirmationHud)
    return;
  removeCard(recordingConfirmationHud);
  if (auto d = delegate.lock())
    d->closeButtonEnabled(true);
}
void ECGMonitorView::hideDualLeadHUD() {
  // Only hidden, not removed, so text updates still reach the card and showDualLeadHUD can reuse
  // it.
  if (leadIndicatorHud)
    leadIndicatorHud->setAlpha(0);
}

void ECGMonitorView::hideAllEcgMonitorHUDViews() {
  hideDualLeadHUD();
  hideTooShortHUD();
  hideReplaceBatteryHUD();
  hideElectricInterferenceHUD();
  hideBluetoothErrorHUD();
  hideQuillonNotFoundHUD();
  hideRecordingConfirmationHUD();
  if (leadIndicatorHud)
    leadIndicatorHud->setAlpha(0);
  // The waiting views are hidden as well, and removing a problem card does not bring them back.
  // That takes a call such as showRecordingView(false, ...) or showConnectingToDeviceHUD. The
  // permission view is left alone.
  if (ecgInstructionsView)
    ecgInstructionsView->setAlpha(0);
}

// Gates the trace and locked view switches, the waiting card, and the not-found and confirmation
// cards. The waiting card and the processing overlay do not count as blocking.
bool ECGMonitorView::nonDismissableHUDIsVisible() const {
  return audioPermissionsViewIsVisible() || quillonNotFoundHUDIsVisible() ||
         electricInterferenceHUDIsVisible() || bluetoothErrorHUDIsVisible() ||
         replaceBatteryHUDIsVisible() || tooShortHudIsVisible() ||
         recordingConfirmationHudIsVisible();
}

// The waiting card's texts.

void ECGMonitorView::updateLeadHUDTitle(const std::string& title) {
  // The waiting text may live in this view's own card or in the one inside the instructions view,
  // so both are tried. The combined monitor's instructions have no such card and keep their text.
  if (leadIndicatorHud)
    leadIndicatorHud->updateTitle(title);
  if (ecgInstructionsView && ecgInstructionsView->hudView)
    ecgInstructionsView->hudView->updateTitle(title);
}

void ECGMonitorView::updateLeadHUDMessage(const std::string& message) {
  if (leadIndicatorHud)
    leadIndicatorHud->updateMessage(message);
  if (ecgInstructionsView && ecgInstructionsView->hudView)
    ecgInstructionsView->hudView->updateMessage(message);
}

void ECGMonitorView::setWaitingTexts(const std::string& title, const std::string& message) {
  updateLeadHUDTitle(title);
  updateLeadHUDMessage(message);
}

namespace {
void setInstructionsInitializing(const std::shared_ptr<ECGMonitorInstructionsView>& view,
                                 bool initializing) {
  if (!view || !view->hudView)
    return;
  // The custom view is held by its general type, and the cast skips those that have no
  // initializing state.
  if (auto lead = std::dynamic_pointer_cast<ZQPulsorMobileLeadView>(view->hudView->customView()))
    lead->setInitializing(initializing);
}
}  // namespace

void ECGMonitorView::showInitializingHUD() {
  // A timer left by hideConnectingToDeviceHUD would otherwise fire up to 0.3 seconds later and
  // overwrite the initializing text with the normal one.
  if (hideConnectingToDeviceTimer)
    hideConnectingToDeviceTimer->invalidate();
  hideConnectingToDeviceTimer.reset();
  setWaitingTexts(ZQEcgMonitorHudViewSpinner, KVQLocalizedString::initializing());
  setInstructionsInitializing(ecgInstructionsView, true);
}

void ECGMonitorView::hideInitializingHUD() {
  // Restores from leadIndicatorTitle and the present recording. A title or message set through
  // updateLeadHUDTitle or updateLeadHUDMessage is not remembered and is lost here.
  setWaitingTexts(leadIndicatorTitle, instructionText());
  setInstructionsInitializing(ecgInstructionsView, false);
}

void ECGMonitorView::showConnectingToDeviceHUD() {
  setWaitingTexts(ZQEcgMonitorHudViewSpinner, KVQLocalizedString::connectingToDevice());
  // An earlier card may have set these alphas to 0 through hideAllEcgMonitorHUDViews, so the new
  // text alone might not be seen.
  if (leadIndicatorHud)
    leadIndicatorHud->setAlpha(1);
  if (ecgInstructionsView)
    ecgInstructionsView->setAlpha(1);
}

void ECGMonitorView::hideConnectingToDeviceHUD() {
  // A repeated call restarts the wait, so one timer at most is pending. The connecting text stays
  // up for another 0.3 seconds, during which showInitializingHUD can still take over.
  if (hideConnectingToDeviceTimer)
    hideConnectingToDeviceTimer->invalidate();
  std::weak_ptr<ECGMonitorView> weak = std::static_pointer_cast<ECGMonitorView>(shared_from_this());
  hideConnectingToDeviceTimer =
      platform::Timer::scheduledTimer(0.3, false, [weak](platform::Timer&) {
        auto self = weak.lock();
        if (!self)
          return;
        self->hideConnectingToDeviceTimer.reset();
        self->setWaitingTexts(self->leadIndicatorTitle, self->instructionText());
      });
}

// Processing overlay and permission view.

bool ECGMonitorView::processingHUDIsVisible() const {
  return processingRecordingHud && processingRecordingHud->isShown();
}

void ECGMonitorView::showProcessingHUDInView(const std::shared_ptr<platform::ui::View>& view) {
  if (!view)
    return;
  // Built on first use and then kept. It leaves its superview on hiding, so it can be attached to
  // a different view next time.
  if (!processingRecordingHud) {
    processingRecordingHud = std::make_shared<KVQProgressHUD>();
    processingRecordingHud->passesTouchesThrough = true;
    processingRecordingHud->removeFromSuperViewOnHide = true;
    processingRecordingHud->label()->setText(KVQLocalizedString::recordingComplete());
    processingRecordingHud->label()->setTextColor(Color::black());
    processingRecordingHud->detailsLabel()->setText(KVQLocalizedString::processing());
    processingRecordingHud->bezelView()->setBackgroundColor(
        Color(234 / 255.0, 234 / 255.0, 234 / 255.0, 1));
  }
  // Already up in this same view, so the animation is not started again.
  if (processingHUDIsVisible() && processingHost_.lock() == view)
    return;
  // Hides a progress overlay that the view already shows, so that two do not lie on top of each
  // other.
  if (auto other = platform::ui::ProgressHud::hudForView(view))
    other->hideAnimated(true);
  processingHost_ = view;
  processingRecordingHud->attach(view);
  processingRecordingHud->setNeedsLayout();
  processingRecordingHud->showAnimated(true);
}

// The argument is ignored: the overlay is hidden in whichever view it was last attached to.
void ECGMonitorView::hideProcessingHUDInView(const std::shared_ptr<platform::ui::View>&) {
  if (processingRecordingHud)
    processingRecordingHud->hideAnimated(true);
}

void ECGMonitorView::showNoAudioPermissionsView(PermissionsChangedHandler handler) {
  // While the permission view is up, a second call is ignored and its handler is not kept.
  if (noPermissionView)
    return;
  noPermissionView = ZQMicrophonePermissionView::create(
      recording_,
      [handler](uint64_t status) {
        if (handler)
          handler(status);
      },
      std::weak_ptr<ZQMicrophonePermissionViewDelegate>(
          std::static_pointer_cast<ECGMonitorView>(shared_from_this())));
  addSubview(noPermissionView);
  setNeedsLayout();
}

void ECGMonitorView::hideNoAudioPermissionsView() {
  if (noPermissionView)
    noPermissionView->removeFromSuperview();
  // Emptying the pointer lets the next show build a new view with the recording and handler of
  // that time.
  noPermissionView.reset();
}

// Forwarding.

void ECGMonitorView::pillControlDidSelectIndex(ZQSegmentedPillControl&, long index) {
  if (auto d = delegate.lock())
    d->ecgMonitorViewChangedSingleLeadModeEnabled(*this, index == 0);
}

void ECGMonitorView::ecgMonitorInstructionViewDidPressBuyPulsorMobileButton(
    ECGMonitorInstructionsView&) {
  if (auto d = delegate.lock())
    d->ecgMonitorViewDidPressBuyPulsorMobileButton(*this);
}

void ECGMonitorView::ecgMonitorInstructionViewDidPressNeedHelpButton(ECGMonitorInstructionsView&) {
  if (auto d = delegate.lock())
    d->ecgMonitorViewDidPressNeedHelpButton(*this);
}

// Help pages can be opened from the instructions, from this view's cards and from the permission
// view. Closing any of them ends in the same delegate call, so the delegate need not know the
// source.
void ECGMonitorView::ecgMonitorInstructionViewSafariDidPop(ECGMonitorInstructionsView&) {
  if (auto d = delegate.lock())
    d->ecgMonitorViewSafariViewControllerDidPop(*this);
}

void ECGMonitorView::browserViewControllerDidFinish(platform::ui::BrowserViewController&) {
  if (auto d = delegate.lock())
    d->ecgMonitorViewSafariViewControllerDidPop(*this);
}

void ECGMonitorView::microphonePermissionViewSafariDidPop(ZQMicrophonePermissionView&) {
  if (auto d = delegate.lock())
    d->ecgMonitorViewSafariViewControllerDidPop(*this);
}

void ECGMonitorView::unlockOverreadInstructionsViewDidPressBuyPulsorMobileButton() {
  if (auto d = delegate.lock())
    d->ecgMonitorViewDidPressBuyPulsorMobileButton(*this);
}

void ECGMonitorView::unlockOverreadInstructionsViewDidPressNeedHelpButton() {
  if (auto d = delegate.lock())
    d->ecgMonitorViewDidPressNeedHelpButton(*this);
}

void ECGMonitorView::showSafariViewControllerWithURLString(const std::string& url) {
  ZQSafariViewController::showViewControllerForURLString(
      url, true,
      std::weak_ptr<platform::ui::BrowserViewControllerDelegate>(
          std::static_pointer_cast<ECGMonitorView>(shared_from_this())));
}

// Layout.

void ECGMonitorView::layoutSubviews() {
  const Rect b = bounds();
  // With no area to divide, or during dismissal, the children keep their last frames.
  if (b.size.width <= 0 || b.size.height <= 0 || isBeingDismissed)
    return;
  const auto insets = safeAreaInsets();
  const Rect safe(insets.left, insets.top, b.size.width - insets.left - insets.right,
                  b.size.height - insets.top - insets.bottom);
  Rect content;
  if (portraitStatusBar()) {
    // Portrait puts the header across the top and the pill at the bottom. In a safe area of 400 by
    // 800 with a 100-point header, the pill sits at y 742 and is 352 wide. The content ends 16
    // above it at 726 and so is 626 high; without a pill it ends at 796.
    const Size header = headerView->sizeThatFits(Size{safe.size.width, safe.size.height});
    headerView->setFrame(Rect(safe.origin.x, safe.origin.y, safe.size.width, header.height));
    double bottom = safe.origin.y + safe.size.height - 4;
    if (pillControl) {
      pillControl->rotate(0);
      pillControl->updateLeftTitle(KVQLocalizedString::singleLeadEKG(),
                                   KVQLocalizedString::sixLeadEKG());
      const Rect pill(safe.origin.x + 24, safe.origin.y + safe.size.height - 24 - 34,
                      safe.size.width - 48, 34);
      pillControl->setFrame(pill);
      bottom = pill.origin.y - 16;
    }
    const double top = safe.origin.y + header.height;
    content = Rect(safe.origin.x, top, safe.size.width, std::max(0.0, bottom - top));
  } else {
    // Landscape makes the header a column on the left. In a safe area of 800 by 360 with a header
    // 150 wide, the pill stands at x 756, y 114, and the content runs from 150 to 756. Without a
    // pill it runs to 796.
    const Size header = headerView->sizeThatFits(Size{safe.size.width, safe.size.height});
    headerView->setFrame(Rect(safe.origin.x, safe.origin.y, header.width, safe.size.height));
    double right = safe.origin.x + safe.size.width - 4;
    if (pillControl) {
      // The upright pill has little room, so the short titles replace the full ones, which the
      // portrait branch puts back.
      pillControl->updateLeftTitle("1L", "6L");
      // Turned by -90°: 44 wide and 132 high on screen.
      const Rect pill(safe.origin.x + safe.size.width - 44,
                      safe.origin.y + (safe.size.height - 132) / 2, 44, 132);
      pillControl->setFrame(pill);
      pillControl->rotate(-M_PI / 2);
      right = pill.origin.x;
    }
    const double left = safe.origin.x + header.width;
    content = Rect(left, safe.origin.y, std::max(0.0, right - left), safe.size.height);
  }

  // Cards are measured 16 points narrower than the content, which leaves 8 on either side of a
  // card that uses the full limit.
  const Size cardLimit{std::max(0.0, content.size.width - 16), content.size.height};
  for (const auto& card : {tooShortHud, electricalInterferenceHud, quillonNotFoundHud,
                           recordingConfirmationHud, replaceBatteryHud, bluetoothOffHud})
    if (card)
      placeCardIn(*card, content, card->sizeThatFits(cardLimit), 0);

  // Both unlock views are created together in create, so testing one is enough for using both.
  if (unlockOverreadInstructionsView) {
    unlockOverreadInstructionsView->setFrame(content);
    unlockOverreadRecordingView->setFrame(content);
  } else if (recordingView) {
    if (pillControl)
      pillControl->layer()->cornerRadius = pillControl->frame().size.height / 2;
    // Two equal halves with 8 points between them: a content width of 400 gives 196 each. The
    // sweep text is right-aligned in the left half and the gain text left-aligned in the right, so
    // they meet at the middle.
    const double half = (content.size.width - 8) / 2;
    const Size sweep = sweepLabel->sizeThatFits(Size{half, content.size.height});
    const Size gain = gainLabel->sizeThatFits(Size{half, content.size.height});
    sweepLabel->setFrame(Rect(content.origin.x, content.origin.y, half, sweep.height));
    gainLabel->setFrame(
        Rect(content.origin.x + content.size.width - half, content.origin.y, half, gain.height));
    // The paper starts under the scale's row, so neither its grid nor the sweep runs through it.
    const double row = std::min(content.size.height, std::max(sweep.height, gain.height) + 2);
    // With labels 17 high the row takes 19 points. The row is capped at the content height, so the
    // trace area's height cannot go negative.
    const Rect trace(content.origin.x, content.origin.y + row, content.size.width,
                     content.size.height - row);
    recordingView->setFrame(trace);
    if (ecgInstructionsView)
      ecgInstructionsView->setFrame(trace);
    // A hidden waiting card is not measured or placed, so code that makes it visible should ask
    // for a new layout. It is raised by the height of the sweep label as far as the area allows.
    if (leadIndicatorHud && leadIndicatorHud->alpha() > 0) {
      placeCardIn(*leadIndicatorHud, trace, leadIndicatorHud->sizeThatFits(cardLimit),
                  sweep.height);
    }
  }
  // Covers the content on either kind of screen, leaving the header in view.
  if (noPermissionView)
    noPermissionView->setFrame(content);
}

}  // namespace ritmova
