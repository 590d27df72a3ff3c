/*
 * Shows a notice that asks for the microphone, with one button whose title and action both follow
 * permissionStatus_. That status is read from the audio session at creation and changes afterwards
 * only when a permission request is answered, which also updates the button and then tells the
 * handler. A second link opens a help page in the browser with this view as its delegate, and
 * closing the page is passed on to the view's own delegate. The callbacks hold the view weakly and
 * do nothing once it is gone.
 */
#include "screens/ZQMicrophonePermissionView.h"

#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQStringFormat.h"
#include "interface/ZQCurrentDevice.h"
#include "platform/audio/AudioSession.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "ui/KVQPresentation.h"
#include "ui/ZQImage.h"

namespace ritmova {

namespace {

// The phone's own page of the app in its settings.
constexpr const char* kOpenSettingsURL = "app-settings:";

// Anything neither granted nor denied counts as not asked, so the button then offers the request.
uint64_t statusOf(platform::audio::RecordPermission permission) {
  switch (permission) {
    case platform::audio::RecordPermission::granted:
      return ZQMicrophonePermissionGranted;
    case platform::audio::RecordPermission::denied:
      return ZQMicrophonePermissionDenied;
    default:
      return ZQMicrophonePermissionNotAsked;
  }
}

}  // namespace

std::shared_ptr<ZQMicrophonePermissionView> ZQMicrophonePermissionView::create(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    PermissionsChangedHandler permissionsChangedHandler,
    std::weak_ptr<ZQMicrophonePermissionViewDelegate> delegate) {
  auto view = std::shared_ptr<ZQMicrophonePermissionView>(new ZQMicrophonePermissionView());
  view->setBackgroundColor(platform::graphics::Color::whiteColor());
  view->delegate = std::move(delegate);
  view->permissionsChangedHandler = std::move(permissionsChangedHandler);
  // Read before the notice is built, because the button's title is derived from it.
  view->permissionStatus_ =
      statusOf(platform::audio::AudioSession::sharedInstance().recordPermission());

  // The view owns the notice, and the notice gets these callbacks; a strong pointer in them would
  // form a cycle that keeps the view alive.
  std::weak_ptr<ZQMicrophonePermissionView> weak = view;
  // When access is already granted the title is nullopt, so no button text is passed on.
  auto custom = ZQEcgMonitorHUDCustomView::create(
      kvq_imageNamed("mic_icon"), std::nullopt,
      buttonTitleWithPermissionStatus(view->permissionStatus_), nullptr, [weak] {
        if (auto self = weak.lock())
          self->allowAccessButtonTapped();
      });
  view->microphoneAccessHud = ZQEcgMonitorHUDView::createWithLink(
      KVQLocalizedString::microphoneAccessIsRequired(), messageForConfig(config), custom,
      KVQLocalizedString::learnMore(), [weak] {
        auto self = weak.lock();
        if (!self)
          return;
        // The view passes itself as the browser's delegate, which is how
        // browserViewControllerDidFinish comes to be called.
        ZQSafariViewController::showViewControllerForURLString(
            KVQManager::sharedInstance().helpLink(&KVQWebLinks::microphoneAccess), true,
            std::weak_ptr<platform::ui::BrowserViewControllerDelegate>(self));
      });
  view->addSubview(view->microphoneAccessHud);
  return view;
}

std::string ZQMicrophonePermissionView::messageForConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  const std::string deviceType = config ? config->deviceType : "";
  // The text has a place for the device's name: the configured display name if there is one,
  // otherwise the fixed name for this type.
  if (deviceType == KVQDeviceTypeTessaroOne)
    return kvqFormat(KVQLocalizedString::theDuetraDeviceTransmitsEKGData(),
                     {config->deviceDisplayName.value_or(ZQCurrentDeviceNameTessaroOne)});
  if (deviceType == KVQDeviceTypeQuillon)
    return KVQLocalizedString::microphoneAccessIsRequiredForVoiceRecordingForNotes();
  return KVQLocalizedString::pulsorMobileTransmitsEKGData();
}

// The titles must match what allowAccessButtonTapped does: not asked leads to the request, denied
// leads to the settings, and granted has neither title nor action.
std::optional<std::string> ZQMicrophonePermissionView::buttonTitleWithPermissionStatus(
    uint64_t status) {
  if (status == ZQMicrophonePermissionNotAsked)
    return KVQLocalizedString::grantAccess();
  if (status == ZQMicrophonePermissionDenied)
    return KVQLocalizedString::updateSettings();
  return std::nullopt;
}

std::shared_ptr<ZQEcgMonitorHUDCustomView> ZQMicrophonePermissionView::customView() const {
  // The cast gives null if the notice holds no custom view of this type, so callers check the
  // result.
  return std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(microphoneAccessHud->customView());
}

void ZQMicrophonePermissionView::allowAccessButtonTapped() {
  // After a refusal the choice is changed in the phone's settings, so the tap opens them instead
  // of asking again.
  if (permissionStatus_ == ZQMicrophonePermissionDenied) {
    platform::ui::Application::shared().openURL(kOpenSettingsURL);
    return;
  }
  if (permissionStatus_ != ZQMicrophonePermissionNotAsked)
    return;
  // shared_from_this needs a view already owned by a shared_ptr, which create ensures. The weak
  // pointer lets the view go away while the question is still open.
  std::weak_ptr<ZQMicrophonePermissionView> weak =
      std::static_pointer_cast<ZQMicrophonePermissionView>(shared_from_this());
  platform::audio::AudioSession::sharedInstance().requestRecordPermission([weak](bool granted) {
    // The answer may come on any thread; everything it changes changes on the main queue.
    platform::DispatchQueue::main()->async([weak, granted] {
      // Locked only on the main queue, so the view is held just for the update; an answer that
      // arrives after it is gone is dropped.
      auto self = weak.lock();
      if (!self)
        return;
      // The status changes first because both the new title and the next tap depend on it. A grant
      // has no title, so the button gets an empty one.
      self->permissionStatus_ =
          granted ? ZQMicrophonePermissionGranted : ZQMicrophonePermissionDenied;
      if (auto custom = self->customView())
        custom->updateBottomButtonTitle(
            buttonTitleWithPermissionStatus(self->permissionStatus_).value_or(""));
      // The handler comes last, so it finds the status and the button already up to date.
      if (self->permissionsChangedHandler)
        self->permissionsChangedHandler(self->permissionStatus_);
    });
  });
}

void ZQMicrophonePermissionView::browserViewControllerDidFinish(
    platform::ui::BrowserViewController&) {
  if (auto d = delegate.lock())
    d->microphonePermissionViewSafariDidPop(*this);
}

void ZQMicrophonePermissionView::layoutSubviews() {
  // Unlike the other kit views this one lays out at zero bounds too.
  View::layoutSubviews();
  // The notice is laid out inside the safe area. Without a mapping the frames stay as they are.
  if (auto mapping = mappingInBounds(safeAreaInsetsFrame(*this)))
    mapping->apply();
}

std::shared_ptr<PRJMapping> ZQMicrophonePermissionView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& notice = (*mapping)[microphoneAccessHud];
  // The notice takes the size its content needs within the bounds and is then centred, so it
  // doesn't stretch to fill the screen.
  notice.setSize(microphoneAccessHud->sizeThatFits(b.size));
  notice.setCenter({b.midX(), b.midY()});
  return mapping;
}

}  // namespace ritmova
