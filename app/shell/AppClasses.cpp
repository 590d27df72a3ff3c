#include "shell/AppClasses.h"

#include "account/SignInViewController.h"
#include "analytics/CustomInAppMessageAlertView.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "insights/InsightsNavigation.h"
#include "platform/ui/ClassRegistry.h"
#include "settings/WelcomeViewController.h"
#include "shell/BaseNavigationController.h"
#include "shell/BaseViewController.h"
#include "shell/DashboardTabBarViewController.h"
#include "shell/DashedView.h"
#include "shell/SplashViewController.h"

namespace vantaline {

void registerAppClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<BaseViewController>("BaseViewController");
  registry.registerClass<BaseNavigationController>("BaseNavigationController");
  registry.registerClass<SplashViewController>("SplashViewController");
  registry.registerClass<DashboardTabBarViewController>("DashboardTabBarViewController");
  registry.registerClass<DashboardViewController>("DashboardViewController");
  registry.registerClass<HistoricInsightViewController>("HistoricInsightViewController");
  registry.registerClass<ActivityGoalAchievedViewController>("ActivityGoalAchievedViewController");
  registry.registerClass<CustomInAppMessageAlertView>("CustomInAppMessageAlertView");
  registry.registerClass<DiscardedReadingViewController>("DiscardedReadingViewController");
  // The start-up's screens and views.
  registry.registerClass<WelcomeViewController>("WelcomeViewController");
  registry.registerClass<SignInViewController>("SignInViewController");
  registry.registerClass<DashedView>("DashedView");
}

}  // namespace vantaline
