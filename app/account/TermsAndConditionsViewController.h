// TermsAndConditionsViewController: the terms of use, privacy policy, EULA and consent options of
// the chosen country (and state), ticked and submitted. Three flows: signIn (a new account is
// created, or an existing one accepts the current terms), profile (the signed-in user changes the
// consent choices) and help (read-only, no submit button).
//
// Submitting in the signIn flow creates the account ("/signup", or a local account in a
// full-offline country) or sends the existing profile with the accepted policy versions ("/user"),
// then sets up the signed-in app and leads on (e-mail verification, study policy, cloud choice,
// older devices, dashboard or first device). Submitting in the profile flow writes the choices to
// the consent client and returns to the dashboard. A user who keeps data in the cloud and ticks
// the cloud opt-out is asked to confirm (alert 57); an existing North-American user is then asked
// whether the readings in the cloud are deleted (alert 59).
//
// Main queue only; every web answer and consent report is moved there before it touches the
// screen. Steps after a web answer hold the screen weakly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/TermsStateHeader.h"
#include "account/TermsViewModel.h"
#include "legal/TermsCells.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/ThemedButtons.h"

namespace vantaline {

class AccountSettingsViewModel;
class UserProfile;

class TermsAndConditionsViewController : public BaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public TermsStateHeaderDelegate,
                                         public TermsCheckboxDelegate,
                                         public RefreshDataDelegate,
                                         public CustomAlertViewActionDelegate {
 public:
  static constexpr int nonCloudConfirmationTag = 57;
  static constexpr int deletePastReadingsTag = 59;
  static constexpr const char* screenName = "CREATE_ACCOUNT_TERMS_AND_CONDITIONS";

  // A new screen of the "Account" storyboard with the flag, the account form and the flow; a plain
  // screen of this class when the storyboard has another class there.
  static std::shared_ptr<TermsAndConditionsViewController> instantiate(
      bool isMigratedUserWithPendingTermsAgreement,
      std::shared_ptr<UserAccount> model,
      TermsAndConditionScreenFlow flow);

  TermsAndConditionsViewController();

  std::shared_ptr<platform::ui::TableView> termsTableView;
  std::shared_ptr<EnableGreenDisableGreyButton> agreeButton;
  double submitButtonBottomConstraint = 0;
  std::optional<double> stateHeaderHeightConstraint;
  std::shared_ptr<TermsStateHeader> termsStateHeader;
  std::shared_ptr<TermsViewModel> viewModel = std::make_shared<TermsViewModel>();
  bool isMigratedUserWithPendingTermsAgreement = false;
  TermsAndConditionScreenFlow termsAndConditionFlow = TermsAndConditionScreenFlow::signIn;
  std::shared_ptr<AccountSettingsViewModel> accountViewModel;

  // The account form the view model holds, shared with the screens that follow.
  std::shared_ptr<UserAccount> accountForm();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  // --- List ---
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
  // The check-box status an option shows in a flow.
  static CustomCheckBox::CustomCheckBoxStatus checkBoxStatus(
      const std::shared_ptr<TermsInfo>& option,
      TermsAndConditionScreenFlow flow);

  // --- Options, ticks and the state ---
  void refreshData() override;
  void reloadTerms();
  void showStoredCloudChoice();
  void updateSubmitButton();
  void checkboxDidChange(CustomCheckBox& checkBox) override;
  void showStatePicker(const std::vector<platform::Dictionary>& states,
                       int selectedIndex,
                       bool isUnset) override;
  void didSelectState(const std::optional<std::string>& code) override;
  // Whether the scroll indicators were flashed after the last reload with several groups.
  int scrollIndicatorFlashes = 0;

  // --- Submit ---
  void agreeButtonClicked();
  // The first option, in group and list order, of that feature.
  std::shared_ptr<TermsInfo> firstOption(TermsInfo::FeatureType feature) const;

  // --- Alerts ---
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

  // --- Consent choices, cloud opt-out and deletion (TermsConsentChoices.cpp) ---
  void submitConsentChoices(std::function<void()> completion);
  void showNonCloudConfirmation();
  void showDeletePastReadingsQuestion();
  void deleteCloudData(std::function<void(bool)> completion);
  // The message of alert 59 with the product name put in.
  static std::string deletePastReadingsMessage(const std::string& localizedMessage);

  // --- Submission (TermsSubmission.cpp) ---
  void proceedForSigin(bool withDeleteCloudUserData);
  void finishLocalSignIn();
  void continueSignUp();
  void handleSignUpResponse();
  void showEmailVerification();
  void handleProfileUpdateResponse(const platform::Dictionary& answer,
                                   const UserProfile& profile,
                                   bool deleteCloudData);
  void finishProfileUpdate(const UserProfile& profile);
  void continueAfterAcceptance();
  // What the existing account's "/user" request changes in the profile body built from what is
  // stored (the consent fields), with the options ticked now; applied, it also leaves in the
  // profile the copy of the stored profile that is stored once the service has accepted it.
  std::function<void(platform::Dictionary&)> makeProfileUpdate(
      std::shared_ptr<UserProfile> profile);
  // Whether the consent platform handles the user's consents.
  static bool isConsentManaged();

 private:
  void buildViews();
  void addStateHeader();
  void layoutViews();
  // A "def_ok" alert with the screen as delegate and no tag.
  void showErrorAlert(const std::string& message);
  // The tabs recomputed and a new dashboard as the root, on the main queue.
  static void showDashboardOnMain();

  // Measures the rows: configured with an option, never shown.
  std::shared_ptr<TermsTableViewCell> sizingCell_;
};

// The error table's text for "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER", localised (the
// localisation of the empty key when the table has none).
std::string noInternetConnectionText();
// The network is reachable now.
bool isNetworkReachable();

void registerTermsClasses();

}  // namespace vantaline
