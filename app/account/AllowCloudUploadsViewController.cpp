/*
 * Shows a screen with one button that uploads the user's profile and, once that is accepted,
 * replaces the app's tab bar with a new one. The tap checks the network, starts the loading
 * indicator and sends the profile; handleUploadAnswer() then either updates consent, push token
 * and tabs before the swap or shows the error text. When the swap animation ends,
 * restoreLastChoice() selects the tab and menu item kept in the tab bar controller's static
 * fields. The button and upload callbacks hold the screen weakly, so an answer that arrives after
 * it has gone is dropped.
 */
#include "account/AllowCloudUploadsViewController.h"

#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Window.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace allowclouduploads {

constexpr double kAllowCloudFlipSeconds = 0.5;

// A "success" that is not a boolean counts as a failure and leads to the message branch of
// handleUploadAnswer().
bool answerSucceeded(const platform::Dictionary& answer) {
  const platform::Value success = answer["success"];
  return success.isBool() && success.boolValue();
}

bool consentPlatformEnabled() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

}  // namespace allowclouduploads

void AllowCloudUploadsViewModel::reloadMainTabBar(std::function<void()> completion) {
  auto tabs = std::make_shared<DashboardTabBarViewController>();
  auto delegate = AppHost::current();
  auto window = delegate ? delegate->window() : nullptr;
  // Without a window nothing is swapped and the completion is not called, so no caller may rely on
  // it for clean-up.
  if (!window)
    return;
  // The completion ignores the animation's flag, so an interrupted animation still leads to the
  // last choice being restored.
  platform::ui::View::animate(
      allowclouduploads::kAllowCloudFlipSeconds,
      [window, tabs] { window->setRootViewController(tabs); },
      [completion = std::move(completion)](bool) {
        if (completion)
          completion();
      });
}

void AllowCloudUploadsViewController::buildViews() {
  using platform::ui::Rect;
  // The frames are computed once from the width at load time. With a width of 375 the label and
  // button are 335 wide; the label ends at 240 and the button starts at 260.
  const double width = view()->bounds().size.width;
  allowCloudDescriptionLabel = std::make_shared<platform::ui::Label>(Rect(20, 40, width - 40, 200));
  allowCloudDescriptionLabel->setNumberOfLines(0);
  allowCloudDescriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  allowCloudDescriptionLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  allowCloudButton = std::make_shared<platform::ui::Button>(Rect(20, 260, width - 40, 48));
  allowCloudButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  allowCloudButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  allowCloudButton->setTitleColor(colorFromHexString("#FFFFFF", 1));
  allowCloudButton->layer()->cornerRadius = 4;
  view()->addSubview(allowCloudDescriptionLabel);
  view()->addSubview(allowCloudButton);
}

void AllowCloudUploadsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Has to come before the texts are set, because it creates the label and the button.
  buildViews();
  navigationItem().hidesBackButton = true;
  allowCloudDescriptionLabel->setText(localized("sivaro_non_cloud_premium_access_description"));
  allowCloudButton->setTitle(localized("non_cloud_premium_access_button_text"));
  setTitle(localized("non_cloud_premium_access_title"));
  configureNavigationBarAppearance();
  // The controller owns the button, so a strong reference in the button's handler would form a
  // cycle and keep both alive.
  std::weak_ptr<AllowCloudUploadsViewController> weak =
      std::static_pointer_cast<AllowCloudUploadsViewController>(shared_from_this());
  allowCloudButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->allowCloudButtonAction();
      },
      "allowCloudButtonAction:");
}

void AllowCloudUploadsViewController::allowCloudButtonAction() {
  // Reachability is asked anew at each tap, and a monitor that cannot be created counts as no
  // network.
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    // If the table has no entry for this key, the alert is still shown, with an empty text.
    showAlert(found == codes.end() ? std::string() : localized(found->second));
    return;
  }
  // Started only once the upload is certain to be attempted, since handleUploadAnswer() is what
  // hides it again.
  startLoadingIndicator();
  std::weak_ptr<AllowCloudUploadsViewController> weak =
      std::static_pointer_cast<AllowCloudUploadsViewController>(shared_from_this());
  UserProfileManager::uploadProfile([weak](const platform::Dictionary& answer) {
    if (auto self = weak.lock())
      self->handleUploadAnswer(answer);
  });
}

void AllowCloudUploadsViewController::handleUploadAnswer(const platform::Dictionary& answer) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (allowclouduploads::answerSucceeded(answer)) {
    // The consent is kept as an opt-out, so false stands for allowed. Its completion is empty: the
    // steps below do not wait for it.
    ConsentManager::shared().updateConsents("cloudOptOut", false,
                                            allowclouduploads::consentPlatformEnabled(), [] {});
    CloudDataManager::updatePushNotificationToken();
    // Runs before reloadMainTabBar() creates the new controller, so that controller is built after
    // the tabs have been refreshed.
    ViewManager::shared().refreshAvailableTabs(true);
    // The callback captures nothing, as this screen may be gone once the window has its new root.
    AllowCloudUploadsViewModel::reloadMainTabBar([] { restoreLastChoice(); });
    return;
  }
  // Without a text for the error no alert appears; the indicator is already hidden, so the user
  // can tap again.
  auto message = localizedErrorMessage(answer);
  if (!message || message->empty())
    return;
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(*message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void AllowCloudUploadsViewController::restoreLastChoice() {
  // The tab bar is looked up afresh because the swap has just replaced it; if there is none,
  // nothing is restored.
  auto tabs = dashboardTabBarRoot();
  if (!tabs)
    return;
  const int tab = DashboardTabBarViewController::lastSelectedTabIndex;
  const int menu = DashboardTabBarViewController::lastSelectedMenuIndex;
  // A negative index falls back to the first tab. It must be tested before the cast, which would
  // turn -1 into a huge unsigned index.
  const size_t tabIndex = tab < 0 ? 0 : static_cast<size_t>(tab);
  if (menu < 0) {
    tabs->setSelectedIndex(tabIndex);
    tabs->lastIndexSelectedBeforeMenu = tabIndex;
    return;
  }
  // The tab is selected and noted before the menu item opens on top of it. With tab 2 and menu 1
  // stored, tab 2 is selected and recorded, then item 1 is opened.
  tabs->setSelectedIndex(tabIndex);
  tabs->lastIndexSelectedBeforeMenu = tabIndex;
  tabs->didSelectMenuItem(static_cast<size_t>(menu));
}

}  // namespace vantaline
