#include "shell/AppClasses.h"

#include "account/AccountSettingsViewController.h"
#include "account/AllowCloudUploadsViewController.h"
#include "account/CloudNonCloudViewController.h"
#include "account/HelpViewController.h"
#include "account/LegalMenuViewControllers.h"
#include "account/LicenseViewController.h"
#include "account/LocationPermissionViewController.h"
#include "account/PersonalDetailsViewController.h"
#include "account/PilotStudyViewController.h"
#include "account/PolicyDocumentViewControllers.h"
#include "account/PremiumReportMandatoryFieldViewController.h"
#include "account/ProfileScreens.h"
#include "account/SignInCompletion.h"
#include "account/SignInViewController.h"
#include "account/SignUpViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "dashboard/CustomInAppMessageAlertView.h"
#include "dashboard/DashboardClasses.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "ecg/recording/EKGRecordingClasses.h"
#include "history/HistoryClasses.h"
#include "insights/ActivityGoalAchievedViewController.h"
#include "insights/InsightsNavigation.h"
#include "legal/ReadBeforeUseViewController.h"
#include "medication/MedicationPages.h"
#include "medication/MedicationViewController.h"
#include "medication/RemindersViewController.h"
#include "medication/capwell/CapwellScreens.h"
#include "platform/ui/ClassRegistry.h"
#include "reports/CareTeamClasses.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/RandomQuestionsViewController.h"
#include "reports/ShareReportClasses.h"
#include "rewards/RewardsViewController.h"
#include "rewards/ShopViewController.h"
#include "rewards/UserManualViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseTableViewController.h"
#include "screen/BaseViewController.h"
#include "screen/InsightNotificationSectionView.h"
#include "settings/ProductIntroViewController.h"
#include "settings/TutorialsViewControllers.h"
#include "settings/VideoPlayListViewController.h"
#include "settings/WelcomeViewController.h"
#include "shell/DeepLinkScreens.h"
#include "shell/PresentedScreens.h"
#include "shell/SplashViewController.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuScreens.h"
#include "tabs/MenuViewController.h"
#include "ui/DashedView.h"
#include "vitals/activity/HistoryActivityViewController.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardClasses.h"
#include "vitals/bloodpressure/diary/MyDiaryClasses.h"
#include "vitals/bloodpressure/education/BloodPressureEducationClasses.h"
#include "vitals/oxygen/OxygenClasses.h"
#include "vitals/temperature/TemperatureClasses.h"
#include "vitals/weight/HistoryWeightViewController.h"
#include "vitals/weight/WeightEntryClasses.h"
// --- Sign-in routing screens (includes) ---
#include "account/ProfileSetUp.h"
#include "migration/MigrationScreens.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"
// --- End of the sign-in routing screens (includes) ---
// --- Dashboard navigation (includes) ---
#include "health/LinkedAppsViewController.h"
#include "vitals/sleep/SleepClasses.h"
// --- End of dashboard navigation (includes) ---

namespace vantaline {

void registerAppClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<BaseViewController>("BaseViewController");
  registry.registerClass<BaseNavigationController>("BaseNavigationController");
  // Base table screens and the screens the shared helpers open.
  registry.registerClass<BaseTableViewController>("BaseTableViewController");
  registry.registerClass<MedicationViewController>("MedicationViewController");
  registerShopClasses();
  registry.registerClass<PremiumReportInfoViewController>("PremiumReportInfoViewController");
  registry.registerClass<PremiumReportSelectDateViewController>(
      "PremiumReportSelectDateViewController");
  registerPremiumReportCells();
  // The questionnaire's optional step and its follow-up question, reached by their scenes, and
  // their cells.
  registry.registerClass<PremiumReportMandatoryFieldViewController>(
      "PremiumReportMandatoryFieldViewController");
  registry.registerClass<PremiumReportNonMandatoryFieldViewController>(
      "PremiumReportNonMandatoryFieldViewController");
  registry.registerClass<RandomQuestionsViewController>("RandomQuestionsViewController");
  registerNonMandatoryCells();
  registerShareReportClasses();
  registry.registerClass<AllowCloudUploadsViewController>("AllowCloudUploadsViewController");
  registry.registerClass<MenuViewController>("MenuViewController");
  registry.registerClass<SplashViewController>("SplashViewController");
  registry.registerClass<DashboardTabBarViewController>("DashboardTabBarViewController");
  registry.registerClass<DashboardViewController>("DashboardViewController");
  registry.registerClass<HistoricInsightViewController>("HistoricInsightViewController");
  registry.registerClass<InsightsViewController>("InsightsViewController");
  registry.registerClass<ActivityGoalAchievedViewController>("ActivityGoalAchievedViewController");
  registry.registerClass<CustomInAppMessageAlertView>("CustomInAppMessageAlertView");
  registerDashboardViewClasses();
  registry.registerClass<DiscardedReadingViewController>("DiscardedReadingViewController");
  registry.registerClass<HalvernDevicesListViewController>("HalvernDevicesListViewController");
  registerHistoryClasses();
  registerBloodPressureHistoryClasses(registry);
  registerHistoryWeightScreenClasses(registry);
  registerHistoryActivityScreenClasses(registry);
  registerOxygenClasses();
  registerSleepClasses();
  registerTemperatureClasses();
  registerWeightEntryClasses();
  registerBloodPressureDashboardClasses(registry);
  registerBloodPressureEducationClasses(registry);
  registerMyDiaryClasses(registry);
  registerCareTeamClasses(registry);

  // The screens the base screen's routing opens.
  registerLocationPermissionClasses();
  registerPairingScreens();
  registerCapwellScreens();
  registerMedicationPages();
  registerReminderScreens();
  // The start-up's screens and views.
  registry.registerClass<WelcomeViewController>("WelcomeViewController");
  registry.registerClass<WelcomeCarouselView>("WelcomeCarouselView");
  registry.registerClass<WelcomeCarouselCellView>("WelcomeCarouselCellView");
  registry.registerClass<ProductIntroViewController>("ProductIntroViewController");
  registry.registerClass<ProductIntroVideoViewController>("ProductIntroVideoViewController");
  registry.registerClass<SignInViewController>("SignInViewController");
  registry.registerClass<DashedView>("DashedView");

  // The sign-up screen and its cloud choice.
  registry.registerClass<SignUpViewController>("SignUpViewController");
  registry.registerClass<CloudNonCloudViewController>("CloudNonCloudViewController");
  // The sign-in completion's terms screen, the e-mail verification and the password reset.
  registerSignInCompletionClasses();
  // The terms screen, the policy pages, the pilot study and the read-before-use consent.
  registerTermsClasses();
  registerPolicyDocumentClasses();
  registerLegalMenuClasses();
  registerHelpMenuClasses();
  registerLicenseClasses();
  registerPilotStudyClasses();
  registerReadBeforeUseClasses();
  // The side menu and the edit-menu screen with their cells and grid.
  registerMenuScreenClasses();
  // The screens the menu entries open.
  registerMenuScreens();
  registerRewardsClasses();
  registerUserManualClasses();
  registerCardiogramClasses();
  registerEKGRecordingClasses();
  registerVideoClasses();
  registerTutorialScreens();

  // --- Deep links: the screens links open or look for ---
  registerDeepLinkScreens();
  // --- end of deep links ---

  // --- Transfer messages: the recovery screen of a device that lost its pairing ---
  registry.registerClass<PairingAuthorizationErrorViewController>(
      "PairingAuthorizationErrorViewController");
  // --- End of transfer messages ---

  // --- Sign-in routing screens ---
  // The migration screens and the profile set-up the sign-in routing opens.
  registerMigrationScreens();
  registerProfileSetUpScreen();
  // --- End of the sign-in routing screens ---

  // --- Notification banners ---
  registry.registerClass<InsightNotificationSectionView>("InsightNotificationSectionView");
  // --- End of the notification banners ---

  // --- Begin: the device screens the base screen presents ---
  registerPresentedScreens();
  // --- End: the device screens the base screen presents ---

  // --- Dashboard navigation: the linked health apps ---
  registerLinkedAppsClasses();
  // --- End of dashboard navigation ---

  // --- Account settings screen
  registry.registerClass<AccountSettingsViewController>("AccountSettingsViewController");
  // --- End of the account settings screen

  // The profile tab, the screens its options open and the account-deleted confirmation.
  registerProfileScreens();
  registerPersonalDetailsClasses();
}

}  // namespace vantaline
