// SignInViewController: the sign-in screen (storyboard "Account", identifier
// "SignInViewController"). Its one table row is the form cell (SignInTableViewCell), whose
// requests arrive through SignInTableViewCellDelegate. A sign-in is debounced (500 ms after the
// last tap, then 0.3 s more) and sent as "/login"; the cloud client's sign-in answer handler
// stores the tokens and the signed-in markers, and the screen hands a successful answer on to
// signInSucceeded() and shows a failed one (error area, resend alert or the North-America
// message with its contact link). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/SignInCompletion.h"
#include "account/SignInTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

// One sign-in attempt.
struct LoginRequest {
  std::string email;
  std::string password;
  std::optional<std::string> country;
};

class SignInViewController : public BaseViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public SignInTableViewCellDelegate,
                             public CustomAlertViewActionDelegate {
 public:
  static constexpr double formRowHeight = 730;
  static constexpr double countryRowHeight = 60;
  static constexpr double debounceInterval = 0.5;
  static constexpr double sendDelay = 0.3;
  static constexpr double reenableDelay = 2.0;
  static constexpr int differentEmailAlertTag = 1004;

  // Makes the screen the root of a new BaseNavigationController in the window and shows it.
  static void setAsRoot(const std::shared_ptr<platform::ui::Window>& window);

  std::shared_ptr<platform::ui::TableView> tableView;
  // Side margins: 0 on a phone, on a tablet half of what 67 % of the width leaves.
  double spaceConstraint = 0;
  // The previous user's address, read when a request goes out.
  std::optional<std::string> initialEmailAddress;
  double signInCellHeight = formRowHeight;
  // The debounced sign-in: a burst of calls runs scheduleSignIn once, 500 ms after the last.
  std::function<void(const LoginRequest&)> loginDebounce;
  bool isDifferentUser = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override;

  // The form cell on screen, when there is one.
  std::shared_ptr<SignInTableViewCell> signInCell();
  double rowHeight();

  // Table.
  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return rowHeight();
  }
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 0.0001; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0.0001; }

  // The cell's requests.
  void signIn(const std::string& email,
              const std::string& password,
              const std::optional<std::string>& country) override;
  void forgotPassword() override;
  void createNewAccount() override;
  void showDataUsageInfo() override;

  // Alerts.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

  void setSignInControlsEnabled(bool enabled);
  void showDifferentEmailAlert();
  void scheduleSignIn(const LoginRequest& request);
  virtual void sendSignInRequest(const LoginRequest& request);
  void handleSignInAnswer(const platform::Dictionary& answer, const std::string& email);
  void showResendVerificationAlert(const std::string& message, const std::string& email);
  void resendVerificationEmail(const std::string& email);
  void resendEmail();
  void showEmailSentAlert();
  void openContactUs();
  void contactUsTapped();
  void loadBiometricIfRequired();
  void closeKeyboard();

  // --- Continued by the sign-in completion (SignInCompletion.cpp) ---
  // A successful sign-in answer (the initial details), with the lower-cased e-mail; the loading
  // overlay is still up.
  virtual void signInSucceeded(const platform::Dictionary& answer, const std::string& email);
  void getStartedOffline(const std::string& countryCode) override;
  virtual void biometricSignIn();
  // A user signed in here meets the profile set-up check before home: a new user is asked about
  // themselves and their goals first.
  bool checksProfileSetUpBeforeHome() const override { return true; }
  // The completion of this screen's sign-ins, made on first use with the screen as its host.
  SignInCompletion& completion();
  // The form cell's account gets the region's selected country when it has none.
  void ensureSelectedCountry();
  // --- End of the continuation ---

 private:
  void setupTableView();
  void performSegueWhenBuilt(const std::string& identifier);
  void configureFullOfflineCell(SignInTableViewCell& cell);
  void prefillEmail(SignInTableViewCell& cell);
  void showFailure(const platform::Dictionary& answer, const std::string& message);
  void showNorthAmericaMessage();
  void announceFailure(const std::string& text);
  std::shared_ptr<SignInViewController> selfScreen();

  std::shared_ptr<SignInTableViewCell> cell_;
  std::unique_ptr<SignInCompletionHost> completionHost_;
  std::shared_ptr<SignInCompletion> completion_;
  platform::NotificationCenter::Token foregroundObserver_;
  std::shared_ptr<platform::ui::GestureRecognizer> closeKeyboardRecognizer_;
  std::shared_ptr<platform::ui::GestureRecognizer> contactUsRecognizer_;
  // Whether the different-address question on show was confirmed.
  bool differentEmailAnswered_ = false;
  // That question while it is up; closed when the screen is left (a biometric resume routes on
  // while it is open).
  std::weak_ptr<CustomAlertView> differentEmailAlert_;
  // The debouncer's record of the last call (main queue only).
  uint64_t debounceGeneration_ = 0;
};

}  // namespace vantaline
