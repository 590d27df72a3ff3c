// TDMigratedOnboardingViewController: the welcome of a user who comes from the older app
// generation (scene "TDMigratedOnboardingViewController" of the storyboard
// "TandryDeviceMigration"). Opened by the sign-in routing with the user's ECG-history state, it
// shows that state's text with the days left of a 15-day warning period counted from its first
// showing ("dateOfShowingDisableEKGWarning", milliseconds since 1970), links the support address
// (mail) and number (call) inside the text, offers the partner ECG app's store page (for accounts
// of the partner app or the older apps only after the data-sharing consent reached the service)
// and hands the user back to the routing on Continue. Without a state Continue opens the privacy
// screen. Main queue only.
//
// TDMigratedOnboardingViewModel, shared with the privacy screen: the sign-in's account, the
// profile upload and the no-connection test.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MigratedUserType.h"
#include "base/TDUserType.h"
#include "migration/MigrationProfileUpload.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/MailComposeViewController.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class LayoutConstraint;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class DefaultLabel;
struct UserAccount;

class TDMigratedOnboardingViewModel {
 public:
  // Carried on to the terms screen by the privacy screen; nil from the onboarding.
  std::shared_ptr<UserAccount> userAccount;

  // The profile upload (POST "/user" under the consent platform's flag) over the cloud's copy
  // taken first, with the changes applied to the body built from what is stored; the completion
  // gets the answer once, on the main queue.
  void uploadProfile(std::function<void(platform::Dictionary&)> amend,
                     migrationupload::Completion completion) const;
  // The network is unreachable: the no-connection text of the error table is the message.
  static bool isOffline();
  static std::string noConnectionMessage();
};

class TDMigratedOnboardingViewController : public BaseViewController,
                                           public CustomAlertViewActionDelegate,
                                           public platform::ui::MailComposeDelegate {
 public:
  static constexpr int consentPopupTag = 1000;
  static constexpr int warningPeriodDays = 15;

  // The support contacts the state texts hold verbatim, and the partner ECG app's store page.
  static std::string supportEmailAddress();
  static std::string supportPhoneNumber();
  static std::string partnerAppStoreURL();

  TDMigratedOnboardingViewController();

  std::shared_ptr<DefaultLabel> titleLabel;
  std::shared_ptr<DefaultLabel> userNameLabel;
  std::shared_ptr<DefaultLabel> subTitleLabel;
  std::shared_ptr<DefaultLabel> descriptionLabel;
  std::shared_ptr<DayGreenNightBlueButton> takeMeToPulsorButton;
  std::shared_ptr<DayGreenNightBlueButton> continueOnboardingButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  // Set by the opener before the push; none shows the storyboard's welcome.
  std::optional<TDUserType> tdUserType;
  // Set by the routing for the partner-app accounts' onboarding; carried as given.
  std::optional<MigratedUserType> migratedUserType;
  std::optional<MigratedUSUserType> migratedUSUserType;
  TDMigratedOnboardingViewModel viewModel;

  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  // The texts stand one under another from the top, each as tall as it wraps: an empty one takes
  // no room, so the description of a state follows the top at once.
  void viewDidLayoutSubviews() override;

  void continueOnboardingAction();
  void pulsorAppAction();
  void tappedOnLabel(const platform::ui::TapGestureRecognizer& tap);

  // The text in Lato-Regular 15 and "#0A1F44", centred; the first support address and number
  // underlined as links.
  static platform::graphics::AttributedString makeDescriptionText(const std::string& text);
  // 15 less the whole days since the first showing; 15 while no date (or no integer) is stored.
  static int daysLeftInEcgWarningPeriod();
  // The state's localised text with the days left; empty for the state without ECG data.
  static std::string descriptionText(TDUserType state);

  void positiveButtonActionInView(CustomAlertView& alert) override;
  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& composer,
                                      platform::ui::MailComposeResult result,
                                      const std::optional<platform::Error>& error) override;

 private:
  void configureContent();
  void showPulsorConsentPopup();
  void grantEcgDataShareConsent();
  void handleConsentResponse(const platform::Dictionary& response);
  void openPartnerAppPage();
  void showPopup(const std::string& message,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle,
                 int tag);
  std::shared_ptr<platform::ui::TapGestureRecognizer> labelTap_;
};

}  // namespace vantaline
