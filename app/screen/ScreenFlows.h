// The flows the base screen hands to the shell, because they reach into the tab bar and the
// features: each is an interface this folder owns and the shell implements, installed as the
// library loads. A flow nobody installed does nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MigratedUserType.h"
#include "base/ReminderNotificationModel.h"
#include "base/TDUserType.h"
#include "legal/ConsentTypes.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/PairingViewType.h"

namespace vantaline {

class BaseViewController;
struct UserAccount;
class CustomAlertView;
class PairDeviceModel;
class TeleHealthPairDeviceModel;

// The shortcuts to the reminders, medication and dashboard screens, wherever the user's tab
// layout holds them.
class TabShortcutFlow {
 public:
  virtual ~TabShortcutFlow() = default;
  virtual void openReminders(BaseViewController& screen) = 0;
  virtual void openMedication(BaseViewController& screen, bool showToday) = 0;
  virtual void selectTab(size_t index) = 0;
  virtual void selectMedicationTab(size_t index, bool showToday) = 0;
  virtual void showDashboardTab(ReminderType forNotificationType) = 0;
  // Fits the main tab bar's more-menu button to the bar as it is laid out now.
  virtual void layoutMoreMenuButton() = 0;
  // The medication badge count of the main tab bar the screen is in ("0" without a badge); none
  // when the screen is under another tab bar or none.
  virtual std::optional<std::string> medicationBadgeCount(BaseViewController& screen) = 0;
  // Clears the medication badge of the main tab bar the screen is in.
  virtual void clearMedicationBadge(BaseViewController& screen) = 0;
};

// The transfer observers of a screen and the messages a transfer's result and end turn into.
class TransferMessageFlow {
 public:
  virtual ~TransferMessageFlow() = default;
  virtual void addObservers(BaseViewController& screen) = 0;
  virtual void removeObservers(BaseViewController& screen) = 0;
  virtual void update(BaseViewController& screen) = 0;
  virtual void notifyUserSync(BaseViewController& screen,
                              const platform::Notification& notification) = 0;
  virtual void stopListener(BaseViewController& screen,
                            const platform::Notification& notification) = 0;
  virtual void showAutoSyncFailedPopUp(BaseViewController& screen,
                                       const std::shared_ptr<PairDeviceModel>& model,
                                       const std::string& localName) = 0;
  virtual void setFailureImage(
      BaseViewController& screen,
      CustomAlertView& alert,
      const std::shared_ptr<PairDeviceModel>& model,
      const std::shared_ptr<TeleHealthPairDeviceModel>& telehealthModel) = 0;
  virtual void showTransferSuccess(BaseViewController& screen,
                                   const platform::Notification& notification) = 0;
  virtual void healthAppTransferEnded(BaseViewController& screen) = 0;
  virtual void showAppleHealthSyncSuccess(BaseViewController& screen) = 0;
  virtual void recoverLostPairing(BaseViewController& screen,
                                  const std::string& localName,
                                  const std::shared_ptr<PairDeviceModel>& model) = 0;
  virtual void showPairingFailure(BaseViewController& screen,
                                  const std::vector<std::string>& pairing) = 0;
  virtual void showSyncFailure(BaseViewController& screen,
                               std::vector<std::string> names,
                               std::vector<std::string> general,
                               const std::vector<std::string>& telehealth,
                               const std::string& retryDeviceLocalName) = 0;
};

// The end of a sign-in: the older apps' devices and data, then the first screen.
class SignInFlow {
 public:
  virtual ~SignInFlow() = default;
  virtual void handleLegacyAppMigrationState(BaseViewController& screen,
                                             std::shared_ptr<UserAccount> account) = 0;
  virtual void removeDevicesOnFreshInstall(BaseViewController& screen) = 0;
  virtual void routeAfterSignIn(BaseViewController& screen) = 0;
  virtual void goToDashboard(BaseViewController& screen, bool isPairFlow) = 0;
  virtual void showMigratedPrivacy(BaseViewController& screen,
                                   std::shared_ptr<UserAccount> userAccount) = 0;
};

// The start-up's hand-over for a signed-in user: profile fetch, consent and policy checks, the home
// set-up and the first route.
class AutoLoginFlow {
 public:
  virtual ~AutoLoginFlow() = default;
  virtual void autoLogin(BaseViewController& screen, const UserAccount& userAccount) = 0;
  virtual void continueWithStoredProfile(BaseViewController& screen,
                                         std::shared_ptr<UserAccount> account) = 0;
  virtual void handleProfileFetch(BaseViewController& screen,
                                  const platform::Dictionary& response,
                                  std::shared_ptr<UserAccount> account) = 0;
  virtual void goToTermsAndPoliciesScreenOrNavigateToNextScreen(
      BaseViewController& screen,
      std::shared_ptr<UserAccount> account) = 0;
  virtual void handleConsentStart(BaseViewController& screen,
                                  std::optional<ConsentErrorCode> code,
                                  std::shared_ptr<UserAccount> account) = 0;
  virtual void showConsentStartFailure(BaseViewController& screen,
                                       std::optional<ConsentErrorCode> code) = 0;
  virtual void showProfileSetUpIfNeeded(BaseViewController& screen,
                                        std::shared_ptr<UserAccount> account) = 0;
  virtual void setUpHome(BaseViewController& screen, std::shared_ptr<UserAccount> account) = 0;
  virtual void continueHomeSetUp(BaseViewController& screen,
                                 const std::string& language,
                                 std::shared_ptr<UserAccount> account) = 0;
  virtual void finishSignInRouting(BaseViewController& screen,
                                   std::shared_ptr<UserAccount> account) = 0;
  virtual void pushMigratedOnboarding(BaseViewController& screen,
                                      std::optional<MigratedUserType> migratedUserType,
                                      std::optional<TDUserType> tdUserType,
                                      std::optional<MigratedUSUserType> migratedUSUserType) = 0;
};

// The pairing screens a screen opens: the remote patient monitoring programme's device list.
class PairingFlow {
 public:
  virtual ~PairingFlow() = default;
  virtual void showHalvernDevicesList(BaseViewController& screen,
                                      PairingFromView viewType,
                                      PairingViewType pairingType,
                                      int deviceIndex) = 0;
};

struct ScreenFlows {
  std::shared_ptr<TabShortcutFlow> tabShortcuts;
  std::shared_ptr<TransferMessageFlow> transferMessages;
  std::shared_ptr<SignInFlow> signIn;
  std::shared_ptr<AutoLoginFlow> autoLogin;
  std::shared_ptr<PairingFlow> pairing;
};

ScreenFlows& screenFlows();

}  // namespace vantaline
