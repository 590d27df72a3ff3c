/*
 * Drives the hand-over to the partner as a chain of callbacks. A notification starts the activity
 * indicator and leads either to the session request or to the cloud-access pop-up, whose yes
 * uploads the profile and then joins the same request. The indicator stays up across all these
 * steps, so every way out of the chain has to stop it. The asynchronous steps hold the screen
 * weakly and do nothing once it is gone. The free functions at the top read the answers, build the
 * address and record that the page was opened.
 */
#include "ecg/cardiogram/CardiogramViewController.h"

#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/cardiogram/CardiogramDetailsViewController.h"
#include "ecg/cardiogram/CardiogramScreenServices.h"
#include "ecg/cardiogram/HistoryCardiogramViewController.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/UserFeatureChecks.h"
#include "screen/ThemeUtility.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace cardiogramscreen {

std::string noInternetConnectionText() {
  // The table is kept in a local because the iterator found below points into it. A missing entry
  // localizes an empty key instead of dereferencing the end iterator.
  const auto codes = CardiogramScreenServices::shared()->errorCodes();
  auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  return localized(found == codes.end() ? std::string() : found->second);
}

// Gives an empty text when no region is selected or the region has no support configuration. The
// caller does not test for this; it builds the address and leaves the decision to canOpenURL().
std::string invocationUrl() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->appSupportConfiguration)
    return "";
  return settings->appSupportConfiguration->sivaroInvocationUrl;
}

}  // namespace cardiogramscreen

void showCloudAccessAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate) {
  auto alert = CustomAlertView::create<CustomVerticalButtonAlert>();
  // The tag is how the delegate's button methods recognise this pop-up; they ignore alerts with
  // another tag. Tag and delegate are both set before the alert is shown, so no answer can come
  // too early.
  alert->setTag(cloudAccessAlertTag);
  alert->delegate = delegate;
  alert->configure(localized("sivaro_non_cloud_premium_access_description"),
                   localized("non_cloud_premium_access_button_text"),
                   localized("non_cloud_subscription_dialog_no_button_text"),
                   CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt,
                   localized("def_attention"), true);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// When the page did not open, the stored start time stays as it was. Otherwise the current time,
// in seconds since 1970, replaces any earlier one.
void sivaroPageOpened(bool opened) {
  if (!opened)
    return;
  SivaroManager::shared();
  platform::UserDefaults::standard()->setDouble(platform::Clock::now().timeIntervalSince1970,
                                                SivaroManager::fetchStartKey);
}

// The slash before the query is added here, so the region's address is expected without one at its
// end. With token "abc" and language "en" the result is the address followed by
// "/?session_token=abc&locale=en". Encoding keeps a character such as "&" inside a value from
// starting another parameter.
std::string sivaroInvocationAddress(const std::string& invocationUrl,
                                    const std::string& token,
                                    const std::string& language) {
  return invocationUrl + "/?session_token=" + platform::net::percentEncoded(token) +
         "&locale=" + platform::net::percentEncoded(language);
}

// Strict on purpose of type: a missing "success" or one that is not a boolean counts as a failure,
// just like false.
bool sivaroSessionSucceeded(const platform::Dictionary& response) {
  const platform::Value* success = response.find("success");
  return success && success->isBool() && success->boolValue();
}

// Each lookup passes null on to the next, so a missing "data", a "data" that is not a dictionary
// and a missing token all end in the same test. An empty text is still returned as a token.
std::optional<std::string> sivaroSessionToken(const platform::Dictionary& response) {
  const platform::Value* data = response.find("data");
  const platform::Dictionary* fields = data ? data->asDictionary() : nullptr;
  const platform::Value* token = fields ? fields->find("sessionToken") : nullptr;
  if (!token || !token->isString())
    return std::nullopt;
  return token->stringValue();
}

CardiogramViewController::CardiogramViewController() {
  declareOutlet("dashboardCardiogramView", dashboardCardiogramView);
}

// Covers a screen destroyed while its observers are still registered. After
// removeCardiogramObservers() both tokens are reset, and nothing is removed twice.
CardiogramViewController::~CardiogramViewController() {
  auto& center = platform::NotificationCenter::defaultCenter();
  if (takeReadingObserver_)
    center.removeObserver(takeReadingObserver_);
  if (reloadObserver_)
    center.removeObserver(reloadObserver_);
}

void CardiogramViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
}

platform::ui::StatusBarStyle CardiogramViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

void CardiogramViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  navigationItem().title = localized("def_sivaro");
  // Tells the card that it is shown on this screen. This is repeated on each appearance and
  // skipped when the outlet or its inner view is missing.
  if (auto card = dashboardCardiogramView ? dashboardCardiogramView->dashboardView() : nullptr)
    card->cardiogramDashboardViewModel.isFromSivaroMenuOption = true;
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = false;
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  // The theme goes to the topmost controller, which may be another one than this screen; one that
  // is not a BaseViewController is left alone.
  if (auto top =
          std::dynamic_pointer_cast<BaseViewController>(topMostViewController(sharedOf(*this))))
    ThemeUtility::configureTheme(*top);
  // Being offline only brings up a message. The observers are still added below, so the screen
  // works once the connection is back.
  if (!isCardiogramNetworkReachable())
    showAlert(cardiogramscreen::noInternetConnectionText());
  addCardiogramObservers();
}

void CardiogramViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  removeCardiogramObservers();
}

// The flag makes repeated calls harmless. A second registration would overwrite the two tokens,
// and the first pair of observers could then no longer be removed.
void CardiogramViewController::addCardiogramObservers() {
  if (viewModel.isNotificationAlreadyRegistered)
    return;
  viewModel.isNotificationAlreadyRegistered = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  // The notification center keeps these closures. A strong pointer in them would keep the screen
  // alive, and its destructor would not run while they are registered.
  std::weak_ptr<CardiogramViewController> weak = sharedOf(*this);
  takeReadingObserver_ = center.addObserver(notificationname::takeCardiogramReading(),
                                            [weak](const platform::Notification&) {
                                              if (auto screen = weak.lock())
                                                screen->takeCardiogramNotification();
                                            });
  reloadObserver_ = center.addObserver(
      notificationname::reloadCardiogramView(), [weak](const platform::Notification& notification) {
        if (auto screen = weak.lock())
          screen->reloadCardiogramViewWithNotification(notification);
      });
}

// Counterpart of addCardiogramObservers(). Clearing the flag lets the next appearance register
// again, and resetting the tokens tells the destructor that there is nothing left to remove.
void CardiogramViewController::removeCardiogramObservers() {
  if (!viewModel.isNotificationAlreadyRegistered)
    return;
  viewModel.isNotificationAlreadyRegistered = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(reloadObserver_);
  center.removeObserver(takeReadingObserver_);
  reloadObserver_.reset();
  takeReadingObserver_.reset();
}

// The notification is only a signal and its content is not read. The card is refreshed only while
// the dashboard feature is enabled.
void CardiogramViewController::reloadCardiogramViewWithNotification(const platform::Notification&) {
  if (!isCardiogramDashboardEnabled())
    return;
  if (auto card = dashboardCardiogramView ? dashboardCardiogramView->dashboardView() : nullptr)
    card->refresh();
}

// The overlay is attached to this screen's view, and stopIndicator() finds it through the same
// view.
void CardiogramViewController::startIndicator() {
  auto overlay = platform::ui::ActivityIndicatorOverlay::show(view());
  overlay->setBackgroundColor(colorFromHexString("#21223A", 0.7));
}

void CardiogramViewController::stopIndicator() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

// The indicator starts before the cloud check and stays up while the pop-up waits for an answer.
// The close and destructive buttons stop it, while the positive one carries it on into the upload.
void CardiogramViewController::takeCardiogramNotification() {
  startIndicator();
  if (!isCloudSyncEnabledForUser()) {
    showCloudAccessAlert(sharedOf(*this));
    return;
  }
  requestSessionToken();
}

// Reached from two places: directly for a user with cloud sync, and from
// handleCloudOptInResponse() after a successful opt-in. In both cases the indicator is already
// running, and handleSessionTokenResponse() stops it.
void CardiogramViewController::requestSessionToken() {
  std::weak_ptr<CardiogramViewController> weak = sharedOf(*this);
  CardiogramScreenServices::shared()->requestSessionToken(
      [weak](const platform::Dictionary& response) {
        if (auto screen = weak.lock())
          screen->handleSessionTokenResponse(response);
      });
}

void CardiogramViewController::handleSessionTokenResponse(const platform::Dictionary& response) {
  // Stopped before anything is tested, so none of the early returns below can leave the indicator
  // on screen.
  stopIndicator();
  if (!sivaroSessionSucceeded(response)) {
    // A failure without a message ends quietly, with no alert.
    if (auto message = CardiogramScreenServices::shared()->errorMessage(response))
      showAlert(*message);
    return;
  }
  const std::optional<std::string> token = sivaroSessionToken(response);
  if (!token)
    return;
  const std::string address =
      sivaroInvocationAddress(cardiogramscreen::invocationUrl(), *token, appLocalizedLanguage());
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(address))
    return;
  // The closure captures nothing of the screen, so the opening time is recorded even if the screen
  // has gone by then.
  application.openURL(address, {}, [](bool opened) { sivaroPageOpened(opened); });
}

// Receives the answer to the profile upload. On success the cloud side is brought up to date
// first, and only then is the token requested; the indicator keeps running until that second
// answer arrives. On failure the chain ends here.
void CardiogramViewController::handleCloudOptInResponse(const platform::Dictionary& response) {
  const platform::Value* success = response.find("success");
  if (success && success->isBool() && success->boolValue()) {
    CardiogramScreenServices::shared()->cloudOptInCompleted();
    requestSessionToken();
    return;
  }
  stopIndicator();
  auto message = CardiogramScreenServices::shared()->errorMessage(response);
  if (!message || message->empty())
    return;
  // This alert gets neither a delegate nor the cloud-access tag, so its button does not lead back
  // into the handlers below.
  auto alert = CustomAlertView::create();
  alert->configure(*message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void CardiogramViewController::positiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() != cloudAccessAlertTag)
    return;
  // The connection is tested again because it may have been lost while the pop-up was open.
  // Without one the chain ends here, so the indicator has to be stopped.
  if (!isCardiogramNetworkReachable()) {
    const std::string text = cardiogramscreen::noInternetConnectionText();
    stopIndicator();
    showAlert(text);
    return;
  }
  std::weak_ptr<CardiogramViewController> weak = sharedOf(*this);
  // The indicator is left running on this path; handleCloudOptInResponse() either stops it or
  // passes it on to the token request.
  UserProfileManager::uploadProfile([weak](const platform::Dictionary& response) {
    if (auto screen = weak.lock())
      screen->handleCloudOptInResponse(response);
  });
}

// Closing the pop-up counts as a no: nothing is uploaded or requested, and only the indicator
// started by takeCardiogramNotification() is taken down.
void CardiogramViewController::closeButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == cloudAccessAlertTag)
    stopIndicator();
}

// The "no" button ends the chain in the same way as closing the pop-up.
void CardiogramViewController::destructiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == cloudAccessAlertTag)
    stopIndicator();
}

// Makes the classes available by name, so this has to run before anything looks them up. The texts
// are the lookup keys: renaming a class needs the same change wherever its name is used as a text.
void registerCardiogramClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  platform::charts::ChartViewBase::registerClasses(registry);
  registry.registerClass<CardiogramViewController>("CardiogramViewController");
  registry.registerClass<CardiogramDetailsViewController>("CardiogramDetailsViewController");
  registry.registerClass<HistoryCardiogramViewController>("HistoryCardiogramViewController");
  registry.registerClass<CardiogramDashboardBaseView>("CardiogramDashboardBaseView");
  registry.registerClass<CardiogramCustomGraphView>("CardiogramCustomGraphView");
}

}  // namespace vantaline
