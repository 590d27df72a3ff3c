// The shared screen helpers of BaseViewController (declared in their own block of its header).
#include <algorithm>
#include <string_view>

#include "account/AllowCloudUploadsViewController.h"
#include "account/LocationManager.h"
#include "base/FatalError.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "medication/MedicationViewController.h"
#include "platform/app/CellularProvider.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "region/UserFeatureChecks.h"
#include "reports/PremiumReportViewControllers.h"
#include "rewards/ShopViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace screenhelpers {

// The wait before the open methods below push their screen, in seconds.
constexpr double kDelayedPushSeconds = 0.6;
constexpr double kRootFlipSeconds = 0.5;
// The address of the app's page in the system settings.
constexpr const char* kAppSettingsURL = "app-settings:";
constexpr const char* kShowPremiumReportAfterLogin = "showPremiumReportAfterLogin";

std::shared_ptr<platform::ui::ViewController> topScreen() {
  return topViewController(keyWindowRootViewController());
}

// The app delegate's window when its root is the dashboard tab bar.
std::shared_ptr<DashboardTabBarViewController> delegateWindowTabBar() {
  // Gives nullptr when there is no delegate, no window or another kind of root, so callers need a
  // single check.
  auto delegate = AppDelegate::current();
  auto window = delegate ? delegate->window() : nullptr;
  return window ? std::dynamic_pointer_cast<DashboardTabBarViewController>(
                      window->rootViewController())
                : nullptr;
}

// The storyboard's screen of the class T under its class name; nullptr for another class.
template <class T>
std::shared_ptr<T> screenFromStoryboard(const std::string& storyboard, const std::string& name) {
  return platform::ui::Storyboard::named(storyboard)->instantiate<T>(name);
}

// The top screen is looked up when this runs, not when the push was requested. Without a
// navigation controller there the screen is dropped silently.
void pushOnTopNavigation(const std::shared_ptr<platform::ui::ViewController>& screen,
                         bool animated) {
  auto top = topScreen();
  if (auto* navigation = top ? top->navigationController() : nullptr)
    navigation->pushViewController(screen, animated);
}

// An address text the platform reads as a URL: only the characters a URL may hold.
bool isWellFormedAddress(std::string_view text) {
  static constexpr std::string_view allowed =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&'()*+,;=%";
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

void clearPremiumReportAfterLogin() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(false, kShowPremiumReportAfterLogin);
  defaults->synchronize();
}

}  // namespace screenhelpers

// Replaces the window's root with a new tab bar, so the state of the previous root is not carried
// over. returnToDashboardHome instead rebuilds the tab bar already in place.
void BaseViewController::showDashboardAsRoot() {
  auto tabs = std::make_shared<DashboardTabBarViewController>();
  auto delegate = AppDelegate::current();
  auto window = delegate ? delegate->window() : nullptr;
  if (!window)
    return;
  // The block holds the window and the new tab bar by shared pointers and does not use this
  // screen, which may go away along with the old root.
  platform::ui::View::animate(screenhelpers::kRootFlipSeconds,
                              [window, tabs] { window->setRootViewController(tabs); });
}

// Works only when the delegate window's root is already the dashboard tab bar; with another root,
// such as a login flow, nothing changes.
void BaseViewController::returnToDashboardHome() {
  auto tabs = screenhelpers::delegateWindowTabBar();
  if (!tabs)
    return;
  platform::ui::View::animate(screenhelpers::kRootFlipSeconds, [tabs] { tabs->rebuildTabs(); });
}

void BaseViewController::showProfileTab() {
  auto tabs = screenhelpers::delegateWindowTabBar();
  if (!tabs)
    return;
  // The tabs are rebuilt before the index is looked up, as an index taken from the old list might
  // not fit the new one.
  tabs->rebuildTabs();
  // The tab is found by its localized title. If none matches, the rebuilt bar keeps its own
  // selection.
  if (auto index = tabIndex(tabs->localizedTabTitle("Profile"))) {
    tabs->setSelectedIndex(*index);
    // A tab past the bar's last own slot lives behind "More": the More button shows it chosen,
    // as when the profile is chosen from the side menu, so one item of the bar looks selected.
    if (*index + 1 >= platform::ui::TabBarController::maximumVisibleTabs)
      tabs->selectMoreMenuButton();
  }
}

platform::location::AuthorizationStatus BaseViewController::locationAuthorizationStatus() {
  // Without a location manager the status counts as not determined, the same as for a user who has
  // not been asked.
  auto manager = LocationManager::shared().locationManager();
  return manager ? manager->authorizationStatus()
                 : platform::location::AuthorizationStatus::notDetermined;
}

// A granted or denied permission ends the question at once. With any other status the answer is
// the result of buildDeviceBeacons, which is therefore not called for a settled permission.
bool BaseViewController::shouldRequestLocationPermission() {
  using platform::location::AuthorizationStatus;
  const AuthorizationStatus status = locationAuthorizationStatus();
  if (status == AuthorizationStatus::authorizedAlways ||
      status == AuthorizationStatus::authorizedWhenInUse || status == AuthorizationStatus::denied)
    return false;
  return ConnectedDeviceManager::shared().buildDeviceBeacons();
}

// Gives the position in the tab bar's full list, or nullopt when the key window's root is not the
// dashboard tab bar or no title matches. Of two equal titles the first wins.
std::optional<size_t> BaseViewController::tabIndex(const std::string& title) {
  auto tabs =
      std::dynamic_pointer_cast<DashboardTabBarViewController>(keyWindowRootViewController());
  if (!tabs)
    return std::nullopt;
  // A tab listed under "More" keeps its own navigation stack here, so every tab is found by the
  // title of its stack's first screen.
  const auto& list = tabs->viewControllers();
  for (size_t i = 0; i < list.size(); ++i) {
    auto navigation = std::dynamic_pointer_cast<BaseNavigationController>(list[i]);
    // Entries that are skipped still count in the index: in a list of home, a plain screen and
    // profile, the profile is 2. The empty check is needed because front() on an empty stack is
    // undefined.
    if (!navigation || navigation->viewControllers().empty())
      continue;
    if (navigation->viewControllers().front()->title() == title)
      return i;
  }
  return std::nullopt;
}

// Only the unauthorized message has the app name placeholder filled in; the text for Bluetooth
// being off is returned as it stands.
std::string BaseViewController::bluetoothStatusMessage(bool isUnauthorized) {
  if (!isUnauthorized)
    return localized("bluetooth_off_message");
  return replacingAppNamePlaceholder(localized("bluetooth_unauthorized_message"));
}

void BaseViewController::openAppSettings() {
  platform::ui::Application::shared().openURL(screenhelpers::kAppSettingsURL);
}

void BaseViewController::callPhoneNumber(const std::string& number) {
  const std::string address = "tel://" + number;
  // Both checks must pass before the address is opened. A device that cannot call and a number
  // with a space or another character outside the allowed set end in the same alert.
  if (Utilities::canMakePhoneCalls() && screenhelpers::isWellFormedAddress(address)) {
    platform::ui::Application::shared().openURL(address);
    return;
  }
  auto alert = CustomAlertView::create();
  alert->configure(localized("no_phone_call_capability_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly);
  alert->popupConfig.shouldAutorotate = true;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Does nothing for a user whose CloudUser feature is enabled. A feature that cannot be found
// counts as not enabled, so the screen is shown.
void BaseViewController::showAllowCloudUploadsIfNeeded() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  if (feature && feature->isEnabled())
    return;
  auto screen = screenhelpers::screenFromStoryboard<AllowCloudUploadsViewController>(
      "CloudNonCloud", "AllowCloudUploadsViewController");
  if (!screen)
    return;
  auto top = screenhelpers::topScreen();
  // The side menu has to close first, so the push waits for the end of its dismissal. The top
  // screen is then looked up again, which finds the one that was under the menu.
  if (std::dynamic_pointer_cast<MenuViewController>(top)) {
    top->dismiss(false, [screen] { pushOnTopScreen(screen, false); });
    return;
  }
  screenhelpers::pushOnTopNavigation(screen, false);
}

void BaseViewController::openMedicationScreen() {
  auto screen = screenhelpers::screenFromStoryboard<MedicationViewController>(
      "Medication", "MedicationViewController");
  if (!screen)
    return;
  // The screen is created now and pushed after the delay onto whichever screen is on top by then.
  // The block captures only the new screen, so it does not depend on this one staying alive.
  platform::DispatchQueue::main()->asyncAfter(screenhelpers::kDelayedPushSeconds, [screen] {
    screen->isBackButtonVisible = true;
    screenhelpers::pushOnTopNavigation(screen, true);
  });
}

void BaseViewController::openShopScreen() {
  auto screen =
      screenhelpers::screenFromStoryboard<ShopViewController>("Shop", "ShopViewController");
  if (!screen)
    return;
  // The purpose is set before the delayed push, so the shop screen has it when it appears.
  screen->landingPurpose = ShopScreenLandingPurpose::afibDetectExploration;
  platform::DispatchQueue::main()->asyncAfter(screenhelpers::kDelayedPushSeconds,
                                              [screen] { pushOnTopScreen(screen, true); });
}

// Shows the information screen for the premium report; openPremiumReport also comes here when the
// questionnaire is not complete.
void BaseViewController::openPremiumReportInfo() {
  auto screen = screenhelpers::screenFromStoryboard<PremiumReportInfoViewController>(
      "PremiumReport", "PremiumReportInfoViewController");
  if (!screen)
    return;
  platform::DispatchQueue::main()->asyncAfter(screenhelpers::kDelayedPushSeconds, [screen] {
    screen->isBackButtonVisible = true;
    screenhelpers::pushOnTopNavigation(screen, true);
    // The after-login flag is lowered only once the delayed block runs. If the storyboard gives no
    // screen the method has already returned and the flag stays as it was.
    screenhelpers::clearPremiumReportAfterLogin();
  });
}

// Opens the date selection when the health questionnaire is answered, and the information screen
// otherwise.
void BaseViewController::openPremiumReport() {
  auto questionnaire = UserQuestionnaire::latest();
  if (!questionnaire)
    LogManager::addError(questionnaire.error(),
                         "Extended report: the questionnaire could not be read");
  // There are three cases: the read failed, it found no questionnaire, or the one found is not
  // fully answered. A failure is logged above and then treated like an unanswered one. The order
  // matters, as each check guards the dereference in the next.
  if (!questionnaire || !*questionnaire || !isHealthQuestionnaireAnswered(**questionnaire)) {
    openPremiumReportInfo();
    return;
  }
  auto screen = screenhelpers::screenFromStoryboard<PremiumReportSelectDateViewController>(
      "PremiumReport", "PremiumReportSelectDateViewController");
  if (!screen)
    return;
  platform::DispatchQueue::main()->asyncAfter(screenhelpers::kDelayedPushSeconds, [screen] {
    // The view type and the back button are set before the push, so the screen starts with them.
    screen->viewType = ReportsViewType::returning;
    screen->isBackButtonVisible = true;
    screenhelpers::pushOnTopNavigation(screen, true);
    screenhelpers::clearPremiumReportAfterLogin();
  });
}

// Gives the file's own push helper to code outside it, with the same rule that nothing happens
// without a navigation controller on top.
void BaseViewController::pushOnTopScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen,
    bool animated) {
  screenhelpers::pushOnTopNavigation(screen, animated);
}

// Collects at most one watch for each listed model, in the order of the list. A database that
// cannot be opened is logged and gives an empty list, so the transfer then starts nothing.
std::vector<ConnectedDevice> BaseViewController::pairedWatchesForTransfer() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Watch transfer: the database could not be opened");
    return {};
  }
  std::vector<ConnectedDevice> watches;
  for (const char* model : {"336", "592", "80"}) {
    // A model whose lookup fails is passed over like one with no paired device, and the others are
    // still tried. The copy is detached because the list outlives the database handle, which is
    // local to this method.
    auto paired = ConnectedDevice::pairedDevices(model, "0", 1, true, **database);
    if (paired && !paired->empty())
      watches.emplace_back(paired->front().detachedCopy());
  }
  return watches;
}

// Starts one transfer for each watch found, so with two paired models there are two calls, and
// with none there are no calls.
void BaseViewController::startWatchDataTransfer() {
  for (const auto& watch : pairedWatchesForTransfer())
    ConnectivityManager::shared().startDataTransfer(false, watch, false, false);
}

// True during the first fifteen days after the stored date, and also when there is no usable date.
bool BaseViewController::isWithinEKGWarningPeriod() {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey("dateOfShowingDisableEKGWarning");
  // A missing value or one of another kind counts as being within the period. The date is expected
  // as an integer of milliseconds.
  if (stored.kind() != platform::Value::Kind::Int)
    return true;
  const auto shown = platform::Date::fromMilliseconds(stored.integerValue());
  const auto days =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::day, shown, platform::Date::now())
          .day;
  // With 14 days passed the answer is still true, with 15 it is false. If the calendar gives no
  // day count, the answer is true.
  return !days || *days < 15;
}

// A profile that cannot be fetched for the current email counts as missing its state, just like
// one whose state is empty.
bool BaseViewController::isProfileStateMissing() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return !profile || profile->state().empty();
}

// Finds the selected country in the sorted list by its code and tells whether it lists states. No
// selection, no list or a code not in the list all give false.
bool BaseViewController::selectedCountryHasStates() {
  auto& region = RegionSettingsManager::shared();
  auto selected = region.selectedCountry();
  if (!selected)
    return false;
  auto countries = region.sortedCountryList();
  if (!countries)
    return false;
  auto found = std::find_if(countries->begin(), countries->end(), [&](const Country& country) {
    return country.countryCode == *selected;
  });
  // The end check must come first, as there is no country to read when the search found nothing.
  return found != countries->end() && !found->states.empty();
}

// Tells whether no stored object of the same kind as the given one has this primary key value. The
// object serves only to supply the schema; its own values are not read.
bool BaseViewController::isPrimaryKeyUnused(int64_t value,
                                            const platform::db::Object& object,
                                            platform::db::Database& database) {
  const auto& schema = object.schema();
  auto key = schema.primaryKeyIndex();
  // Asking about a kind without a primary key is a programming error and ends in fatalError
  // instead of an answer.
  if (!key)
    fatalError("isPrimaryKeyUnused: the kind " + schema.name() + " has no primary key");
  // The query uses the key field's name from the schema, so the same code serves each kind whose
  // primary key can be compared with an integer.
  auto matches = database.objects(schema.name())
                     .filter(platform::db::Predicate::compare(schema.fieldAt(*key).name,
                                                              platform::db::Predicate::Op::equal,
                                                              platform::Value(value)));
  return matches.isEmpty();
}

}  // namespace vantaline
