/*
 * Colours screens, tab bars and bar buttons, and ties views to the theme-change notification,
 * deciding by class name from fixed lists. configureTheme() handles a screen's navigation bar and
 * right button; applyTheme() and applyTabBarTheme() run it first and then paint a background. The
 * observer methods match views against the lists and add or remove entries in the default
 * notification center under the view's address. No theme is held here: saveThemePreference()
 * writes the choice to the user's settings, and the screen backgrounds do not depend on it.
 */
#include "screen/ThemeUtility.h"

#include "ui/SegmentStyles.h"

#include "base/NotificationExtensions.h"
#include "data/UserAppSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/ThemeObservers.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace themeutility {

using platform::graphics::Color;
using platform::ui::ClassRegistry;

Color hexColor(const char* text) {
  return colorFromHexString(text, 1);
}

bool isKindOfAny(const platform::Object& object, const std::vector<std::string>& names) {
  auto& registry = ClassRegistry::shared();
  for (const auto& name : names)
    if (registry.isKindOf(object, name))
      return true;
  return false;
}

// The kind tests of a class list, looked up once per walk.
struct ClassTests {
  // Kept in the order of the list, because the first match decides which name a view is treated
  // as.
  std::vector<std::pair<std::string, ClassRegistry::KindTest>> tests;

  explicit ClassTests(const std::vector<std::string>& names) {
    auto& registry = ClassRegistry::shared();
    tests.reserve(names.size());
    for (const auto& name : names)
      tests.emplace_back(name, registry.kindTest(name));
  }
  // The first listed name the object is of, or nullptr.
  const std::string* firstMatch(const platform::Object& object) const {
    // A listed name wins by position, not by closeness to the object's own class.
    for (const auto& [name, test] : tests)
      if (test(object))
        return &name;
    return nullptr;
  }
};

// Views matched under this name get a second observer, for the tile selection; registering and
// unregistering must both test for it.
constexpr const char* kTilesViewClassName = "DashboardTilesView";

// Adding is repeatable: each notification is checked on its own, so a second walk over the same
// tree leaves a single observer per view and notification. className is the list name that
// matched, which need not be the view's own class.
void registerThemeObserver(const std::shared_ptr<platform::ui::View>& view,
                           const std::string& className) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The handlers hold the view weakly, so being registered does not keep it alive.
  std::weak_ptr<platform::ui::View> weakView = view;
  const std::string& themeChange = notificationname::themeChange();
  if (!center.isObserving(view.get(), themeChange))
    center.addObserver(view.get(), themeChange, platform::Value(), nullptr,
                       [weakView](const platform::Notification&) {
                         auto strong = weakView.lock();
                         // Covers two cases at once: a view already gone gives a null pointer, and
                         // a view that does not implement the interface fails the cast. Either way
                         // the notification is ignored.
                         if (auto* observer = dynamic_cast<ThemeChangeObserver*>(strong.get()))
                           observer->themeChangeAction();
                       });
  const std::string& tileSelected = notificationname::dashboardTileSelected();
  if (className == kTilesViewClassName && !center.isObserving(view.get(), tileSelected))
    center.addObserver(
        view.get(), tileSelected, platform::Value(), nullptr,
        [weakView](const platform::Notification& notification) {
          auto strong = weakView.lock();
          if (auto* observer = dynamic_cast<DashboardTileSelectionObserver*>(strong.get()))
            observer->tilesSelectAction(notification);
        });
}

// Mirrors the registration: the same address and the same names, with the tile selection taken off
// only for the tiles view. The name has to come from a list that ranks the classes as the adding
// list does, or the second observer would stay behind.
void unregisterThemeObserver(platform::ui::View& view, const std::string& className) {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(&view, notificationname::themeChange());
  if (className == kTilesViewClassName)
    center.removeObserver(&view, notificationname::dashboardTileSelected());
}

}  // namespace themeutility

// Any value other than night reads as "day".
const char* themeRawValue(Theme theme) {
  return theme == Theme::night ? "night" : "day";
}

const std::vector<std::string>& ThemeUtility::exemptScreenClassNames() {
  // Allocated once and never freed, so the returned reference stays valid even while other statics
  // are being destroyed at exit. The other class lists are kept the same way.
  static const std::vector<std::string>* names = new std::vector<std::string>{
      "HelpTermsAndConditionsViewController",
      "PairingDeviceSelectionViewController",
      "PairingIntroViewController",
      "PairingViewController",
      "PairingCompleteViewController",
      "CapwellPairingViewController",
      "CapwellPairingIntroViewController",
      "CapwellPairingCompleteViewController",
      "TeleHealthPairingDeviceSelectionViewController",
      "TeleHealthPairingIntroViewController",
      "TeleHealthPairingViewController",
      "TeleHealthInstructionsStep1ViewController",
      "TeleHealthInstructionsStep2ViewController",
      "TeleHealthInstructionsStep3ViewController",
      "TeleHealthPairingCompleteViewController",
      "OtherDevicesPairingInstructionViewController",
      "LegacyDevicesPairingInstructionViewController",
      "PairingScanViewController",
      "PairingMigratedDevicesViewController",
      "PairingErrorViewController",
      "PairingAuthorizationErrorViewController",
      "CompatibleDevicesViewController",
      "RewardsViewController",
      "RewardsBenefitsPageViewController",
      "RedeemRewardsViewController",
      "RewardsBenefitsViewController",
      "HistoricInsightViewController",
      "RewardsBenefitsIntroductionViewController",
      "RewardsBenefitsUnderstandingViewController",
      "RewardsBenefitsIntroductoryPointsViewController",
      "RewardsBenefitsHowToEarnViewController",
      "HalvernDevicesListViewController",
      "HalvernEnrollmentViewController",
      "DataTransferInstructionViewController",
      "DataSyncResultViewController",
      "TDMigratedDevicesListViewController",
      "KVMigrationInstructionsViewController",
      "TelehealthMigrationInstructionViewController",
      "EnablingYourThermometerDeviceViewController",
      "HowToTakeReadingInstructionsViewController",
      "FilterSelectionViewController",
      "DiscardedReadingViewController",
      "WeightFilteringViewController",
      "WeightScalePairingSelectionViewController",
      "PulseOximeterPairingInstructionViewController",
      "LocationPermissionViewController",
      "OxygenRecordingViewController",
  };
  return *names;
}

// HelpTermsAndConditionsViewController is here and on the exempt list as well: applyTheme() leaves
// its background alone, while applyTabBarTheme(), which does not look at exemption, paints the tab
// bar's view blue for it.
const std::vector<std::string>& ThemeUtility::blueScreenClassNames() {
  static const std::vector<std::string>* names = new std::vector<std::string>{
      "SignInViewController",      "PasswordResetViewController",
      "DailyReportViewController", "HelpTermsAndConditionsViewController",
      "ContactUsViewController",   "InsightsViewController",
  };
  return *names;
}

// This list is independent of the blue backgrounds: SignInViewController has the blue background
// but not the coloured bar, and HistoricInsightViewController the coloured bar although its
// background is exempt.
const std::vector<std::string>& ThemeUtility::coloredNavigationBarScreenClassNames() {
  static const std::vector<std::string>* names = new std::vector<std::string>{
      "DailyReportViewController", "PasswordResetViewController",
      "ContactUsViewController",   "HelpTermsAndConditionsViewController",
      "InsightsViewController",    "HistoricInsightViewController",
  };
  return *names;
}

// The order counts, since the first matching name is the one handed to the registration. A class
// that must be treated as "DashboardTilesView" may not match an earlier entry.
const std::vector<std::string>& ThemeUtility::themedViewClassNames() {
  static const std::vector<std::string>* names = new std::vector<std::string>{
      "DayGreenNightBlueButton",
      "DefaultLabel",
      "DefaultTextField",
      "DayWhiteNightBlueButton",
      "DayBlackNightWhiteTextColorButton",
      "DayBlueNightGreyTextColorButton",
      "DayWhiteNightBlackLabel",
      "DayBlackNightWhiteLabel",
      "DayBlueNightGreyLabel",
      "DayBlueNightGreyBackgroundLabel",
      "DayBlueNightGreyBackgroundView",
      "DayBlueNightWhiteTextColorButton",
      "PreviousButton",
      "NextButton",
      "CollapsibleButton",
      "DashboardTilesView",
      "CustomBarButton",
      "LocalizedLabel",
      "UpAndDownArrowButton",
      "CustomRadioButton",
      "TermsAndConditionButton",
      "CustomRightImageBarButton",
      "CustomCheckBox",
      "ReminderDayButton",
      "ReminderDayUnderlineView",
      "CustomSwitch",
      "CustomImageThemeButton",
      "CustomTextColorThemeButton",
      "CustomImageTextColorThemeButton",
      "CustomAddOrEditButton",
      "CustomBorderView",
      "CustomLineLabel",
      "CustomLineView",
      "CustomImageView",
      "SystolicDiastolicLabel",
      "CustomLabel",
      "DisabledView",
  };
  return *names;
}

// Built from the themed list with one name appended, so each view that can be registered can also
// be unregistered, and under the same name. "DashedView" takes part in removal only; being last,
// it never hides a themed name.
const std::vector<std::string>& ThemeUtility::removableViewClassNames() {
  static const std::vector<std::string>* names = [] {
    auto* made = new std::vector<std::string>(themedViewClassNames());
    made->push_back("DashedView");
    return made;
  }();
  return *names;
}

// The coloured list is asked first, then sign-in, which has the colour switched off explicitly;
// other screens decide through their own configureNavigationBarAppearance(). The right button is
// styled last, whichever branch ran.
void ThemeUtility::configureTheme(BaseViewController& screen) {
  if (themeutility::isKindOfAny(screen, coloredNavigationBarScreenClassNames()))
    screen.setNavigationBarColored(true);
  else if (platform::ui::ClassRegistry::shared().isKindOf(screen, "SignInViewController"))
    screen.setNavigationBarColored(false);
  else
    screen.configureNavigationBarAppearance();
  styleRightBarButton(screen);
}

void ThemeUtility::applyTheme(platform::ui::View& view, BaseViewController& screen) {
  // Runs ahead of the exemption test, so exempt screens still get their navigation bar and right
  // button styled; only the background is left to them.
  configureTheme(screen);
  if (isThemeExempt(screen))
    return;
  view.setBackgroundColor(
      themeutility::hexColor(usesBlueBackground(screen) ? "#0168B5" : "#ffffff"));
}

// Looks through the selected tab to the top screen of its navigation controller. If the tab holds
// no navigation controller, or the top screen is not a BaseViewController, nothing is configured
// and the view turns white. With InsightsViewController on top, for example, its bar is configured
// and the view turns blue.
void ThemeUtility::applyTabBarTheme(platform::ui::View& view,
                                    platform::ui::TabBarController& tabBar) {
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabBar.selectedViewController());
  if (navigation) {
    if (auto screen =
            std::dynamic_pointer_cast<BaseViewController>(navigation->topViewController())) {
      configureTheme(*screen);
      if (usesBlueBackground(*screen)) {
        view.setBackgroundColor(themeutility::hexColor("#0168B5"));
        return;
      }
    }
  }
  view.setBackgroundColor(themeutility::hexColor("#ffffff"));
}

bool ThemeUtility::isThemeExempt(const platform::ui::ViewController& screen) {
  return themeutility::isKindOfAny(screen, exemptScreenClassNames());
}

bool ThemeUtility::usesBlueBackground(const platform::ui::ViewController& screen) {
  return themeutility::isKindOfAny(screen, blueScreenClassNames());
}

void ThemeUtility::styleRightBarButton(BaseViewController& screen) {
  auto item = screen.navigationItem().rightBarButtonItem();
  if (!item)
    return;
  // A custom view that matches none of the three names falls out of the loop and is tinted like a
  // plain button.
  if (item->customView) {
    static const std::vector<std::string> ownThemes = {"CustomBarButton",
                                                       "CustomRightImageBarButton", "CustomSwitch"};
    auto& registry = platform::ui::ClassRegistry::shared();
    for (const auto& name : ownThemes) {
      if (!registry.isKindOf(*item->customView, name))
        continue;
      if (auto* control = dynamic_cast<BarButtonThemeApplying*>(item->customView.get()))
        control->applyTheme();
      // Ends the styling even if the control does not implement BarButtonThemeApplying: a listed
      // control is never tinted from here.
      return;
    }
  }
  // Exempt screens get the dark tint, and their title colour for the disabled state is left as it
  // was.
  if (isThemeExempt(screen)) {
    item->tintColor = themeutility::hexColor("#0A1F44");
    return;
  }
  // The disabled title is given the same blue as the tint, so a disabled button is not told apart
  // by its title colour.
  item->tintColor = themeutility::hexColor("#0168B5");
  item->titleTextAttributes[platform::ui::ControlState::disabled].foregroundColor =
      themeutility::hexColor("#0168B5");
}

// Visits a view before its subviews, depth first, and accepts null as an empty tree.
void ThemeUtility::visitViewTree(
    const std::shared_ptr<platform::ui::View>& view,
    const std::function<void(const std::shared_ptr<platform::ui::View>&)>& operation) {
  if (!view)
    return;
  operation(view);
  // Read after the operation, so subviews it has just added to this view are visited too. The list
  // is a copy, which keeps the loop valid if a deeper call adds or removes views here.
  auto subviews = view->subviews();
  for (const auto& subview : subviews)
    visitViewTree(subview, operation);
}

// Handles this one view and not its subviews; a view matching no listed class is left
// unregistered.
void ThemeUtility::addThemeObserver(const std::shared_ptr<platform::ui::View>& view) {
  if (!view)
    return;
  themeutility::ClassTests tests(themedViewClassNames());
  if (const std::string* name = tests.firstMatch(*view))
    themeutility::registerThemeObserver(view, *name);
}

// Also fits a view that was never registered, since the match depends on its class alone and not
// on earlier calls.
void ThemeUtility::removeThemeObserver(platform::ui::View& view) {
  themeutility::ClassTests tests(removableViewClassNames());
  if (const std::string* name = tests.firstMatch(view))
    themeutility::unregisterThemeObserver(view, *name);
}

void ThemeUtility::addThemeObservers(const std::shared_ptr<platform::ui::View>& root) {
  // Made once for the whole walk, so the class names are not looked up again for each view. The
  // lambda may capture by reference because the walk finishes before this method returns.
  themeutility::ClassTests tests(themedViewClassNames());
  visitViewTree(root, [&](const std::shared_ptr<platform::ui::View>& view) {
    if (const std::string* name = tests.firstMatch(*view))
      themeutility::registerThemeObserver(view, *name);
  });
}

void ThemeUtility::removeThemeObservers(const std::shared_ptr<platform::ui::View>& root) {
  // Uses the longer removal list, so this walk touches every class the adding walk can register,
  // plus the dashed views.
  themeutility::ClassTests tests(removableViewClassNames());
  visitViewTree(root, [&](const std::shared_ptr<platform::ui::View>& view) {
    if (const std::string* name = tests.firstMatch(*view))
      themeutility::unregisterThemeObserver(*view, *name);
  });
}

// Without a settings record for the current user nothing is saved and none is created. The method
// itself posts no theme change, so views are not recoloured by this call alone.
void ThemeUtility::saveThemePreference(Theme theme) {
  auto record = UserAppSettings::find(UserProfileManager::currentUserEmail());
  if (!record)
    return;
  // The changes go to a detached copy, and the record that was found is not modified here; saving
  // the copy is what stores them.
  UserAppSettings copy(record->detachedCopy());
  copy.setNightMode(theme == Theme::night);
  // Cleared together with the new mode, so the saved settings do not pass for already synced.
  copy.setIsSynced(false);
  (void)UserProfileManager::saveUserAppSettings(copy);
}

std::optional<platform::graphics::Color> ThemeUtility::segmentBackgroundColor(
    const std::string& type) {
  // The namespace qualifier is essential: without it the name would resolve to this member
  // function, which would call itself without end. The same holds for the four forwarding methods
  // below.
  return vantaline::segmentBackgroundColor(type);
}

std::optional<platform::graphics::Color> ThemeUtility::segmentTextColor(const std::string& type) {
  return vantaline::segmentTextColor(type);
}

std::optional<platform::graphics::Color> ThemeUtility::segmentSelectedTextColor(
    const std::string& type) {
  return vantaline::segmentSelectedTextColor(type);
}

std::optional<platform::graphics::Color> ThemeUtility::segmentBorderColor(const std::string& type) {
  return vantaline::segmentBorderColor(type);
}

std::optional<platform::graphics::Color> ThemeUtility::segmentBaselineColor(
    const std::string& type) {
  return vantaline::segmentBaselineColor(type);
}

}  // namespace vantaline
