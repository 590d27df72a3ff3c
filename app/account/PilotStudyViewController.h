// PilotStudyViewController: the pilot study's policy page and one agree button. A new user who
// agrees is signed up with the study policy "pilot" and goes on to the e-mail verification; an
// existing user's profile is uploaded with "pilot", the current policy version accepted and the
// time zone, stored once the service accepted it, and the app goes on as after a finished sign-in
// (older apps' devices, history migration, dashboard or first device). The agree button is
// enabled while the page is loaded and disabled when a load fails. Main queue only.
#pragma once

#include <memory>
#include <string>

#include "devices/telehealth/PilotStudyViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screen/BaseViewController.h"
#include "ui/CustomWebView.h"

namespace vantaline {

class PilotStudyViewController : public BaseViewController, public CustomWebViewDelegate {
 public:
  static constexpr const char* newUser = "studyPolicyForNewUser";
  static constexpr const char* existingUser = "studyPolicyForExistingUser";
  static constexpr const char* screenName = "PILOT_STUDY_SCREEN";

  PilotStudyViewController();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> pilotStudyWebContainerView;
  std::shared_ptr<platform::ui::Button> okButton;
  std::string studyPolicyForUserType = newUser;
  std::shared_ptr<PilotStudyViewModel> viewModel = std::make_shared<PilotStudyViewModel>();
  bool isPilotStudyPolicyLoaded = false;
  std::shared_ptr<CustomWebView> pilotStudyWebView;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void configureView();
  void okAction();

  void submitSignUp();
  void handleSignUpResponse();
  void showEmailVerification();
  void acceptForExistingUser();
  void handleProfileUploadResponse(const platform::Dictionary& answer, const UserProfile& profile);

  void didStartLoadWithWebView(CustomWebView& webView) override;
  void didFinishLoadWithWebView(CustomWebView& webView) override;
  void didFailWithErrorWithError(const platform::Error& error, CustomWebView& webView) override;
  void didClickOnUrl(const std::optional<std::string>& url) override;

 private:
  void layoutViews();
  // The answer's error text in a "def_ok" alert without delegate, when there is one.
  void showAnswerError(const platform::Dictionary& answer);
};

void registerPilotStudyClasses();

}  // namespace vantaline
