#include "shell/AppClasses.h"

#include "account/AccountSettingsViewController.h"
#include "account/AllowCloudUploadsViewController.h"
#include "account/CloudNonCloudViewController.h"
#include "account/SignInCompletion.h"
#include "account/SignInViewController.h"
#include "account/SignUpViewController.h"
#include "analytics/CustomInAppMessageAlertView.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "insights/InsightsNavigation.h"
#include "medication/MedicationViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "reports/PremiumReportViewControllers.h"
#include "rewards/ShopViewController.h"
#include "settings/WelcomeViewController.h"
#include "shell/BaseNavigationController.h"
#include "shell/BaseTableViewController.h"
#include "shell/BaseViewController.h"
#include "shell/DashboardTabBarViewController.h"
#include "shell/DashedView.h"
#include "shell/DeepLinkScreens.h"
#include "shell/MenuScreens.h"
#include "shell/MenuViewController.h"
#include "shell/RoutedScreens.h"
#include "shell/SplashViewController.h"

namespace vantaline {

void registerAppClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<BaseViewController>("BaseViewController");
  registry.registerClass<BaseNavigationController>("BaseNavigationController");
  // Base table screens and the screens the shared helpers open.
  registry.registerClass<BaseTableViewController>("BaseTableViewController");
  registry.registerClass<MedicationViewController>("MedicationViewController");
  registry.registerClass<ShopViewController>("ShopViewController");
  registry.registerClass<PremiumReportInfoViewController>("PremiumReportInfoViewController");
  registry.registerClass<PremiumReportSelectDateViewController>(
      "PremiumReportSelectDateViewController");
  registry.registerClass<AllowCloudUploadsViewController>("AllowCloudUploadsViewController");
  registry.registerClass<MenuViewController>("MenuViewController");
  registry.registerClass<SplashViewController>("SplashViewController");
  registry.registerClass<DashboardTabBarViewController>("DashboardTabBarViewController");
  registry.registerClass<DashboardViewController>("DashboardViewController");
  registry.registerClass<HistoricInsightViewController>("HistoricInsightViewController");
  registry.registerClass<ActivityGoalAchievedViewController>("ActivityGoalAchievedViewController");
  registry.registerClass<CustomInAppMessageAlertView>("CustomInAppMessageAlertView");
  registry.registerClass<DiscardedReadingViewController>("DiscardedReadingViewController");
  registry.registerClass<HalvernDevicesListViewController>("HalvernDevicesListViewController");

  // The screens the base screen's routing opens.
  registerRoutedScreens();
  // The start-up's screens and views.
  registry.registerClass<WelcomeViewController>("WelcomeViewController");
  registry.registerClass<SignInViewController>("SignInViewController");
  registry.registerClass<DashedView>("DashedView");

  // The sign-up screen and its cloud choice.
  registry.registerClass<SignUpViewController>("SignUpViewController");
  registry.registerClass<CloudNonCloudViewController>("CloudNonCloudViewController");
  // The sign-in completion's terms screen, the e-mail verification and the password reset.
  registerSignInCompletionClasses();
  // The side menu and the edit-menu screen with their cells and grid.
  registerMenuScreenClasses();
  // The screens the menu entries open.
  registerMenuScreens();

  // --- Deep links: the screens links open or look for ---
  registerDeepLinkScreens();
  // --- end of deep links ---

  // --- Transfer messages: the recovery screen of a device that lost its pairing ---
  registry.registerClass<PairingAuthorizationErrorViewController>(
      "PairingAuthorizationErrorViewController");
  // --- End of transfer messages ---

  // --- Account settings screen
  registry.registerClass<AccountSettingsViewController>("AccountSettingsViewController");
  // --- End of the account settings screen
}

}  // namespace vantaline
