// BaseViewController: the base of the app's screens. Main thread only.
//
// Life cycle: a loaded screen listens for "themeChange" until it goes away and then re-applies
// its theme. Each time it is about to appear it applies its theme (ThemeUtility::applyTheme),
// registers the themed views of its view, posts "themeChange" (every live screen and registered
// view restyles), records its analytics screen view, sets the app delegate's orientation lock
// (portrait on a phone, all four on a tablet), styles the screen then on top and listens for
// "dashboardTabbarOptionChange" until it is about to disappear (or removeObservers() runs).
//
// The screen view: with a screen below it in its navigation stack, the name of its class after
// that screen's (none for InsightsViewController); at the root, "SET_GOAL" when checkRepeatedView
// names a goal screen, else the name of its class alone (none for the dashboard).
//
// The navigation bar has two styles: white (configureNavigationBarAppearance) and blue
// (setNavigationBarColored, whatever the flag); both colour the status-bar background view. The
// back button makes the screen the delegate of the swipe-back gesture, which never begins on the
// root of a stack. Right bar buttons are bordered CustomBarButtons whose tap runs the action of
// their type; a second one goes inside the first. Routing operations make the screen of that
// class from its storyboard (identifier = class name) and show it; a storyboard that gives another
// class shows nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MigratedUserType.h"
#include "base/ReminderNotificationModel.h"
#include "base/ReportNotificationInfo.h"
#include "base/TDUserType.h"
#include "legal/ConsentTypes.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "screen/InsightNotificationSectionView.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class View;
class MailComposeDelegate;
}  // namespace platform::ui
namespace platform::db {
class Database;
class Object;
}  // namespace platform::db
namespace platform::location {
enum class AuthorizationStatus : int32_t;
}  // namespace platform::location

namespace vantaline {

class ConnectedDevice;
class ConnectedDevicesViewModel;
struct UserAccount;
class CustomAlertView;
class CustomAlertViewActionDelegate;
class DashboardTabBarViewController;
enum class ShareType;
enum class ZLTShareViewType;
// --- Transfer messages ---
class DataTransferDelegate;
class PairDeviceModel;
class TeleHealthPairDeviceModel;
// --- End of transfer messages ---

// The kind of notification banner a screen shows.
enum class BannerViewType {
  insightView,
  reminderView,
  errorMessage,
  migrationView,
  zltView,
  pairingUnmatchedError
};

// The error the fresh-install device clean-up records.
enum class AppInitiationError { DeleteDeviceDetailsException };

// The right bar button's kind: it fixes the button's tap action and extra styling.
enum class RightBarButtonType {
  shareAction,
  refreshAction,
  createReportAction,
  historyReportAction,
  rewardsNeedHelpAction,
  addMedicationAction,
  tutorialHelpAction,
  addCareTeamMember,
  addReminderAction
};
std::string rawValue(RightBarButtonType type);

class BaseViewController : public platform::ui::ViewController,
                           public platform::ui::GestureRecognizerDelegate,
                           public ReminderViewModelDelegate,
                           public InsightNotificationSectionViewDelegate {
 public:
  static constexpr double activityIndicatorWidth = 50.0;
  static constexpr double activityIndicatorHeight = 24.0;
  // The tag of the reminder skip question and of the tutorial help bar item.
  static constexpr int reminderPopUpTag = 58;
  static constexpr int tutorialHelpBarButtonTag = 101;

  // --- Shared screen helpers (BaseViewControllerHelpers.cpp) ---
  // They act on the key window (or the app delegate's window), its root (the signed-in app's
  // DashboardTabBarViewController) and the top screen: topViewController() of the key window's
  // root. "After 0.6 s" is on the main queue; a delayed push keeps its screen until it runs.
  // Screens come from storyboards under their class name; another class there is skipped.

  // A new dashboard tab bar becomes the app delegate's window's root in a 0.5 s flip from the
  // left; nothing without an app delegate window.
  static void showDashboardAsRoot();
  // With the tab bar as the app delegate's window's root: rebuilds its tabs in a 0.5 s flip.
  static void returnToDashboardHome();
  // With the tab bar as the app delegate's window's root: rebuilds its tabs and selects the tab
  // titled "Profile" when there is one.
  static void showProfileTab();
  // The index of the key window's tab bar's tab (a BaseNavigationController) whose root screen has
  // exactly that title, tabs listed under "More" included; none without a key window, a tab bar
  // root or such a tab.
  static std::optional<size_t> tabIndex(const std::string& title);
  // "bluetooth_off_message", or "bluetooth_unauthorized_message" with the app's name put in.
  static std::string bluetoothStatusMessage(bool isUnauthorized);
  // Opens the app's page of the system settings.
  static void openAppSettings();
  // Dials the number when the phone can make calls and "tel://" with the number is a valid
  // address; otherwise the alert "no_phone_call_capability_message" ("def_ok").
  static void callPhoneNumber(const std::string& number);
  // Unless the user keeps data in the cloud: the allow-cloud-uploads screen, pushed without
  // animation on the top screen's navigation controller (after taking down the side menu).
  static void showAllowCloudUploadsIfNeeded();
  // The medication screen with a back button, pushed after 0.6 s.
  static void openMedicationScreen();
  // The shop, opened from outside its tab, pushed after 0.6 s.
  static void openShopScreen();
  // The extended report's information screen with a back button, pushed after 0.6 s; clears
  // "showPremiumReportAfterLogin".
  static void openPremiumReportInfo();
  // With an answered questionnaire (an ethnicity given): the report's period selection (view type
  // 1, back button) pushed after 0.6 s, clearing "showPremiumReportAfterLogin"; otherwise, and
  // when the database cannot be opened (logged), openPremiumReportInfo().
  static void openPremiumReport();
  // Pushes the screen on the top screen's navigation controller; nothing without one.
  static void pushOnTopScreen(const std::shared_ptr<platform::ui::ViewController>& screen,
                              bool animated);
  // A transfer from each watch of pairedWatchesForTransfer(), in its order (up to three).
  static void startWatchDataTransfer();
  // The newest active watch of this app paired for each watch model ("336", "592", "80", in that
  // order), at most one each; none when the database cannot be opened (logged).
  static std::vector<ConnectedDevice> pairedWatchesForTransfer();
  // True until 15 whole days have passed since "dateOfShowingDisableEKGWarning" (milliseconds
  // since 1970); true when it is missing or not an integer.
  static bool isWithinEKGWarningPeriod();
  // Location access is worth asking for: not yet allowed, not denied, and every automatic-sync
  // device has a valid beacon identity.
  static bool shouldRequestLocationPermission();
  // The app's location authorisation (not determined without a location manager).
  static platform::location::AuthorizationStatus locationAuthorizationStatus();
  // The signed-in user has no stored profile or one without a state.
  static bool isProfileStateMissing();
  // The selected country is in the country list with states.
  static bool selectedCountryHasStates();
  // No stored object of the object's kind has that primary key value. A kind without primary key
  // is a programming error.
  static bool isPrimaryKeyUnused(int64_t value,
                                 const platform::db::Object& object,
                                 platform::db::Database& database);
  // --- End of the shared screen helpers ---

  BaseViewController() = default;
  ~BaseViewController() override;

  // How a goal screen was reached: "HistoryAddGoalScreen", "HistorySleepAddGoalScreen",
  // "HistoryActivityAddGoalScreen" or "DashBoardEditGoalScreen" (empty otherwise).
  std::string checkRepeatedView;
  std::shared_ptr<platform::ui::View> notificationBannerView;
  BannerViewType notificationBannerViewType = BannerViewType::errorMessage;
  // Set by the tab bar when it opens the screen from its menu list.
  bool isFromExtendedMenu = false;
  // An input error was already announced to accessibility.
  bool isErrorAnnouncementDone = false;
  bool shouldHideStatusBar = false;

  // Life cycle and answers to the system.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // On a tablet the main tab bar's more-menu button has no size of its own: every screen's layout
  // fits it to the bar again.
  void viewWillLayoutSubviews() override;
  bool shouldAutorotate() override;
  bool prefersStatusBarHidden() override { return shouldHideStatusBar; }
  // Swipe-back begins only with more than one screen in the navigation stack.
  bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;

  virtual void themeChangeAction();
  void dashboardTabbarOptionChanged() { removeObservers(); }
  // Stops listening for tab-bar option changes and takes tutorial overlays off the key window.
  virtual void removeObservers();

  // Navigation bar.
  // White bar: tint "#ffffff", no shadow or background image, "#0A1F44" Lato-Regular 15 titles,
  // a clear status-bar background and the same as the bar's appearance.
  virtual void configureNavigationBarAppearance();
  // Blue bar: opaque, tint "#0168B5", white Lato-Regular 15 titles, a "#0168B5" status-bar
  // background; the same for both flag values.
  virtual void setNavigationBarColored(bool colored);
  // Installs an appearance of that background (clear shadow, no shadow image) and title
  // attributes (white Lato-Regular 15 when none) as the bar's standard and scroll-edge ones.
  virtual void applyNavigationBarAppearance(
      std::optional<platform::graphics::Color> backgroundColor,
      std::optional<platform::graphics::TextAttributes> titleAttributes = std::nullopt);

  // Bar buttons.
  // A plain titled item: the font in every state, the tint at alpha 0.4 when disabled; tinted
  // "#0A1F44" on the screens that keep their own background, else with the tint.
  virtual std::shared_ptr<platform::ui::BarButtonItem> barButtonItem(
      const std::string& title,
      const platform::graphics::Font& font,
      const platform::graphics::Color& tintColor,
      std::function<void()> action);
  // The "BackButton" image (mirrored in a right-to-left appearance) as the left item, running
  // backAction(); the screen becomes the swipe-back gesture's delegate; the bar's tint "#7D94AB".
  virtual void setBackButton();
  // The same button tinted with the colour; the bar's tint is left alone.
  virtual void setBackButton(const platform::graphics::Color& tintColor);
  // A bordered CustomBarButton ("#0168B5", radius 4) with the title and image (none for an empty
  // name), styled and wired by its type; it joins an existing right item (which stays outermost).
  // isEnabled is read only by "historyReportAction".
  virtual void setRightBarButton(const std::string& title,
                                 const std::string& image,
                                 RightBarButtonType type,
                                 bool isEnabled);

  // Alerts, overlay, mail.
  // The loading overlay over the screen's view, 50 x 24 points.
  virtual void startLoadingIndicator();
  // An "def_ok" alert with the message.
  virtual void showAlert(const std::string& message);
  // The caller's alert with the message, title and button layout; nothing without a message.
  virtual void showAlert(const std::optional<std::string>& message,
                         const std::string& title,
                         const std::shared_ptr<CustomAlertView>& alertView,
                         int buttons);
  // "profile_logout_message" with "def_continue" and "def_cancel"; the delegate gets the taps.
  virtual void showLogoutConfirmation(
      const std::shared_ptr<CustomAlertViewActionDelegate>& delegate);
  // The mail composer (plain-text body; a zip attachment when both data and name are given)
  // presented full screen, or the "email_capability_message" alert without a mail account.
  virtual void composeEmail(const std::string& to,
                            const std::string& subject,
                            const std::string& body,
                            std::weak_ptr<platform::ui::MailComposeDelegate> delegate,
                            const std::optional<platform::Data>& attachmentData,
                            const std::optional<std::string>& attachmentFileName);

  // Tabs.
  // Selects the dashboard tab bar's tab at the index (and remembers it as the tab before the
  // menu) when it is the key window's root; nothing without a key window.
  virtual void selectDashboardTab(size_t index, bool animated);
  // Sets the user default `identifier` and shows the profile: pushed 0.6 s later in the EXTENDED
  // navigation layout; otherwise the tab bar's last tab popped to its root and tab 4 selected.
  virtual void navigateToProfileScreen(const std::string& identifier);

  // Routing.
  virtual void showShareReport(std::optional<platform::Date> startDate,
                               std::optional<platform::Date> endDate,
                               ShareType shareType,
                               bool showHistory);
  virtual void showReportOptions(std::optional<platform::Date> startDate,
                                 std::optional<platform::Date> endDate,
                                 ShareType viewType);
  virtual void showReportInfo();
  virtual void showReportDateSelection(bool showHistory);
  virtual void showMigratedDevicesList(int viewType);
  virtual void showHistoryDataMigrate();
  virtual void showPersonalDetails();
  virtual void showPairingDeviceSelection();
  // The first device's set-up: the personal details when the catalogue holds one model, else the
  // device selection.
  virtual void showFirstDeviceSetUp();
  virtual void showZLTShareData(ZLTShareViewType viewType);
  virtual void showZLTIntroduction();
  // Presented full screen inside a new BaseNavigationController; no view type, or a number that
  // names no PairingViewType, keeps the screen's own (add).
  virtual void showLocationPermission(std::optional<int> viewType);

  // The cloud choice of sign-up (storyboard "Account"), pushed with the sign-up form model;
  // nothing without a navigation controller.
  virtual void showCloudNonCloudChoice(std::shared_ptr<UserAccount> userAccount);

  // --- Terms and policy pages (the shell's BaseViewControllerPolicies.cpp) ---
  // The pilot-study screen (storyboard "Account") with the account and the user type
  // ("studyPolicyForNewUser" or "studyPolicyForExistingUser"), shown on the navigation
  // controller; nothing without one.
  virtual void showPilotStudy(std::shared_ptr<UserAccount> userAccount,
                              const std::string& studyPolicyForUserType);
  // The terms screen of a migrated user with pending terms (sign-in flow) with the account, shown
  // on the navigation controller; nothing without one.
  virtual void showMigratedUserTerms(std::shared_ptr<UserAccount> userAccount);
  // Pops, animated, to the first sign-up screen of the navigation stack; nothing without one.
  virtual void popToSignUpScreen();
  // A link tapped inside a policy page: opened by the system when the network is reachable,
  // else the no-connection alert; nothing without an address.
  virtual void openPolicyLink(const std::optional<std::string>& url);
  // The home set-up of a signed-in user (setUpHome) ending in the continuation on the main queue
  // instead of the sign-in routing.
  void startSignInSetUp(std::shared_ptr<UserAccount> account, std::function<void()> continuation);
  // The profile questions first when they are still due (showProfileSetUpIfNeeded), then the home
  // set-up ending in the continuation.
  void continueAfterProfileSetUp(std::shared_ptr<UserAccount> account,
                                 std::function<void()> continuation);

  // Default actions: the targets of the back and right bar buttons.
  virtual void backAction();
  virtual void shareAction() {}
  virtual void refreshAction() {}
  virtual void createReportAction() {}
  virtual void historyReportAction() {}
  virtual void needHelpAction() {}
  virtual void addMedicationAction() {}
  virtual void addReminderAction() {}
  virtual void tutorialHelpAction() {}
  virtual void addCareTeamMemberAction() {}
  // The "locationStatus" observer target of the screens that ask for location access.
  void locationManagerStatusChanged(const platform::Notification& notification);
  virtual void locationAuthorizationDidChange() {}
  // Selects the main tab bar's dashboard tab (found by its localised title), pops it to its root,
  // restyles the bar and, when the dashboard is then on screen, opens the tile of the type.
  // Nothing without a main tab bar or a dashboard tab.
  virtual void showDashboardTab(ReminderType forNotificationType);

  // The reminder skip question, 1.5 s later on the main queue (each call shows one).
  void showReminderSkipPopup(const ReminderNotificationModel& model) override;
  // A CustomAlertView of tag 58 holding the model: "reminder_popup_title" with the time
  // ("h:mm a"), "reminder_popup_message" with the kind's name, the time and the name again,
  // "def_dismiss_reminder" and "def_keep_reminder", a new ReminderViewModel as its delegate;
  // shown only when the screen on top of the key window is a base screen.
  void presentReminderSkipPopup(const ReminderNotificationModel& model);

  // --- Tab shortcuts (the shell's TabShortcutFlow, screen/ScreenFlows.h) ---
  // Brings the reminders screen to the front: its tab when it is one of the tab bar's (found by
  // its localised tab title), else its side-menu entry.
  void openRemindersTab();
  // The same for the medication screen, clearing the medication badge on the tab path; with
  // showToday the tab shows its today page. On the side-menu path the today page is asked for
  // whatever the flag says.
  void openMedicationTab(bool showToday);
  // Selects the tab of the root tab bar, pops the shown stack to its root and restyles the bar.
  void selectTab(size_t index);
  // Selects the tab and pops as selectTab; with showToday, the medication screen on top shows
  // its today page (or is asked to through "showMedicationTodayTab" before it is loaded).
  void selectMedicationTab(size_t index, bool showToday);
  // Selects the dashboard tab, pops its stack to its root without animation and, when the
  // dashboard is then on top, opens the tile of the type. The report is not used here.
  virtual void openDashboardTab(ReminderType type,
                                const std::optional<ReportNotificationInfo>& reportInfo);

  // --- Sign-in completion and auto-login (the shell's SignInFlow and AutoLoginFlow,
  // screen/ScreenFlows.h) ---
  // Main thread. The account travels along the whole sequence; only selectedCountry is written.
  // Steps that wait for an answer (profile fetch, consent client, profile set-up screen,
  // heart-education article) hold the screen weakly: a screen gone by then ends the sequence.

  // The start-up's hand-over for the user of the account: country, database, the profile fetch
  // (a failed fetch is logged and the start goes on with the stored profile), consent and policy
  // checks, then the home set-up and the first route. A signed-out user gets the sign-in screen.
  virtual void autoLogin(const UserAccount& account);
  // A successful answer sets the account's country, applies the language and goes on with
  // goToTermsAndPoliciesScreenOrNavigateToNextScreen; any other answer is logged and the start
  // goes on as without network.
  void handleProfileFetch(const platform::Dictionary& response,
                          std::shared_ptr<UserAccount> account);
  // The start without a fresh profile: the consent client when it is on, else the policy check.
  void continueWithStoredProfile(std::shared_ptr<UserAccount> account);
  // The post-sign-in routing: the consent client when it is on, else the home set-up (on a screen
  // that checksProfileSetUpBeforeHome(), with policies in order: the profile set-up check first).
  virtual void goToTermsAndPoliciesScreenOrNavigateToNextScreen(
      std::shared_ptr<UserAccount> account);
  // Whether the post-sign-in routing on this screen runs the profile set-up check before the home
  // set-up: true on the screen where the user has just signed in; the start-up's routing of a
  // signed-in user's fetched profile goes home.
  virtual bool checksProfileSetUpBeforeHome() const { return false; }
  // policyNotAccepted: the migrated privacy screen; success: the home set-up (as the post-sign-in
  // routing goes on) unless the user's state is missing in a country with states; other codes the
  // start failure.
  void handleConsentStart(std::optional<ConsentErrorCode> code,
                          std::shared_ptr<UserAccount> account);
  // Any code: logged, then the "def_something_went_wrong" alert; nothing on success.
  virtual void showConsentStartFailure(std::optional<ConsentErrorCode> code);
  // The profile set-up screen first unless the user's goals exist (cloud user) or
  // "isProfileSetupScreenVisited" holds a Boolean; then the home set-up.
  void showProfileSetUpIfNeeded(std::shared_ptr<UserAccount> account);
  // Prepares every manager for the user, then chooses the app language and continues with
  // continueHomeSetUp.
  void setUpHome(std::shared_ptr<UserAccount> account);
  // Stores the locale and, after the heart-education article when the region offers it (without a
  // saved country at once), queues finishSignInRouting on the main queue, exactly once.
  void continueHomeSetUp(const std::string& language, std::shared_ptr<UserAccount> account);
  // Older-app markers, pending policies of migrated users, the Canadian ECG onboarding, then
  // handleLegacyAppMigrationState.
  void finishSignInRouting(std::shared_ptr<UserAccount> account);
  // TDMigratedOnboardingViewController ("TandryDeviceMigration") with the kinds given, pushed.
  void pushMigratedOnboarding(std::optional<MigratedUserType> migratedUserType,
                              std::optional<TDUserType> tdUserType,
                              std::optional<MigratedUSUserType> migratedUSUserType);

  // Completes a sign-in: the blood-pressure onboarding flag, the policy gate, the signed-in state,
  // the older apps' devices and data, then routeAfterSignIn(). A default database that cannot be
  // opened is logged and counts as holding no record. The sign-up screen takes a new local-only
  // user on with it.
  virtual void handleLegacyAppMigrationState(std::shared_ptr<UserAccount> account);
  // Once per fresh installation ("isFreshInstall"): every active device is unpaired; a 530 or 531
  // scale resets the profile's weight filter and uploads the profile.
  virtual void removeDevicesOnFreshInstall();
  // The first screen: the dashboard with listed devices (or a skipped device selection), else the
  // personal details (one catalogue model) or the device selection; after a push message the
  // dashboard.
  virtual void routeAfterSignIn();
  // "isPairFlowToDashboard" when asked, the tabs recomputed, the dashboard tab bar as root.
  virtual void goToDashboard(bool isPairFlow);
  // TDMigratedPrivacyViewController ("TandryDeviceMigration"), back button hidden, pushed.
  virtual void showMigratedPrivacy(std::shared_ptr<UserAccount> userAccount);
  // --- End of the sign-in completion and auto-login ---

  // The dashboard tab bar the screen is in, or nullptr.
  DashboardTabBarViewController* dashboardTabBar() const;

  // --- Notification banners (BaseViewControllerBanners.cpp) ---
  // One banner per screen (notificationBannerView), a 140-point InsightNotificationSectionView in
  // the key window that slides down to the window's top safe-area inset and pushes the content of
  // the main tab bar (when it is the root) down by its height plus the status bar's; the screen
  // is its delegate. notificationBannerViewType, set by the caller first, decides what a tap and
  // the learn-more button do. The pairing-unmatched announcement follows the user defaults
  // "pairingUnmatchedNotificationSent" (pending) and "pairingUnmatchedBannerShown" (on show); it
  // stays pending while another banner is in the key window and follows 0.6 s after that banner
  // went away. Nothing is shown without a key window.

  // A text banner (the description is HTML, drawn in white) that leaves after 8 s; dropped while
  // this screen shows a banner. A zltView banner, and one whose description takes more than three
  // lines, trades the dismiss button for the learn-more button.
  virtual void showNotificationBanner(const std::string& title, const std::string& description);
  // The pairing-unmatched banner (plain texts, no timer); nothing while a banner is on show.
  virtual void showPairingUnmatchedBanner(const std::string& title, const std::string& description);
  // Dismisses the banner on show, unless it is the pairing-unmatched one.
  virtual void hideNotificationBanner();
  // With an announcement pending, no banner in the key window and the dashboard on top: the
  // pairing-unmatched banner with "pairing_unmatched_banner_message".
  virtual void showPairingUnmatchedBannerIfNeeded();
  // Takes the first banner off the key window and makes the announcement pending again.
  void removePairingUnmatchedBanner();
  // The key window's top safe-area inset (0 when none); none without a key window. With a bottom
  // inset, the status-bar background turns "#0168B5".
  std::optional<double> notificationBannerTopInset();
  // Adds the banner to the key window and slides it to the inset.
  void presentNotificationBanner(const std::shared_ptr<InsightNotificationSectionView>& banner,
                                 double topInset);
  // InsightNotificationSectionViewDelegate.
  void notificationSectionDidDismiss() override;
  void notificationSectionDidTap() override;
  void notificationSectionDidTapLearnMore() override;
  void notificationSectionDidDismissPairingUnmatched() override;
  // --- End of the notification banners ---

  // --- Device screen presenters (BaseViewControllerDevicePresenters.cpp) ---
  // The migrated devices (storyboard "Pairing") pushed, animated, on the screen's navigation
  // controller, its view type left as it is; nothing without a navigation controller.
  void showMigratedDevicesList();
  // How to take a temperature reading (storyboard "TemperatureRecording") and the blood-oxygen
  // recording (storyboard "OxygenRecording"), each presented full screen, animated, inside a new
  // BaseNavigationController with a white bar and "#0A1F44" Lato-Regular 15 titles; from the
  // screen's navigation controller, else the app window's current one; nothing without either.
  void showTemperatureReadingInstructions();
  void showOxygenRecording();
  // --- End of the device screen presenters ---

  // The shell's PairingFlow (screen/ScreenFlows.h). Opens the remote patient monitoring programme's
  // device list (storyboard "Pairing") with the flow, the position of the device to pair and where
  // it was opened (Profile for halvernEdit). Nothing without a navigation controller. The edit flow
  // at position 0, without such a list on the stack, presents it full screen in a new navigation
  // controller; otherwise it is pushed.
  void showHalvernDevicesList(PairingFromView viewType,
                              PairingViewType pairingType,
                              int deviceIndex);

  // --- Transfer messages (the shell's TransferMessageFlow, screen/ScreenFlows.h) ---
  // A screen that listens for transfers tells its delegate and turns each transfer result into
  // what the user sees: the recovery screen of a device that lost its pairing in a manual
  // transfer, the automatic-transfer failure pop-up, the pairing-failure alert (tag 6021, an
  // unpair button), the sync-failure alert naming the failing devices, or the success pop-up
  // (tag 1002) saying that readings came or which devices had none. An automatic transfer that
  // ends with the pairing lost (6128 or 6021) records the device under
  // "pairingUnmatchedErrorDevices", schedules the pairing-unmatched notification and raises its
  // banner. Posts from another thread are handled on the main queue; a database that does not
  // open is logged and counts as no record.
  static constexpr int pairingFailureAlertTag = 6021;
  static constexpr int transferSuccessAlertTag = 1002;

  std::weak_ptr<DataTransferDelegate> dataTransferDelegate;
  // The view model whose selected device the pairing-lost recovery and the fresh-install clean-up
  // unpair; made on first use.
  std::shared_ptr<ConnectedDevicesViewModel> connectedDeviceViewModel;

  // Listens for "dataTransferStopAction", "NSExtensionHostDidBecomeActiveNotification",
  // "dataTransferNotifyUserAction" and "healthAppDataTransferEndAction" (once per screen).
  void addDataTransferObservers();
  void removeDataTransferObservers();
  // The transfer result entry.
  void dataTransferNotifyUserSync(const platform::Notification& notification);
  // The end-of-transfer entry; screens that re-implement it call this one.
  virtual void stopDataTransferNotificationListener(const platform::Notification& notification);
  void dataTransferUpdate();
  // The automatic-transfer failure pop-up of the model, dropping the device's pending entry under
  // "showAutoSyncFailedPopUpForDevices".
  void showAutoSyncFailedPopUp(const std::shared_ptr<PairDeviceModel>& model,
                               const std::string& localName);
  // The device picture of a failure alert.
  void setFailureImage(CustomAlertView& alert,
                       const std::shared_ptr<PairDeviceModel>& model,
                       const std::shared_ptr<TeleHealthPairDeviceModel>& telehealthModel);
  // The success side of a transfer result.
  void showTransferSuccess(const platform::Notification& notification);
  // Schedules showAppleHealthSyncSuccess() on the main queue.
  void healthAppDataTransferEndNotificationListener();
  void showAppleHealthSyncSuccess();
  // --- End of transfer messages ---

 private:
  // Taken by finishSignInRouting in place of the routing (startSignInSetUp).
  std::function<void()> signInSetUpContinuation_;
  // The screen of that class from the storyboard, or nullptr when it gives another class.
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& storyboard, const std::string& className);
  void push(const std::shared_ptr<platform::ui::ViewController>& screen);
  std::shared_ptr<platform::ui::GestureRecognizerDelegate> asGestureDelegate();
  void installBackButton(std::optional<platform::graphics::Color> itemTint);
  void trackScreenView();
  // --- Transfer messages (the shell's TransferMessageFlow, screen/ScreenFlows.h) ---
  void recoverLostPairing(const std::string& localName,
                          const std::shared_ptr<PairDeviceModel>& model);
  void showPairingFailure(const std::vector<std::string>& pairing);
  void showSyncFailure(std::vector<std::string> names,
                       std::vector<std::string> general,
                       const std::vector<std::string>& telehealth,
                       const std::string& retryDeviceLocalName);
  // --- End of transfer messages ---
};

// The key window's subview with tag 38482, made over the status-bar area when missing; nullptr
// without a key window.
std::shared_ptr<platform::ui::View> statusBarBackgroundView();

}  // namespace vantaline
