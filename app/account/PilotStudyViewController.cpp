/*
 * Loads the region's study policy page into a web view and sends the user's agreement to the
 * service. viewDidLoad builds the views and configureView starts the load; the web view's delegate
 * calls then decide whether the button can be tapped. A tap reaches okAction, which branches on
 * studyPolicyForUserType into a sign-up request or a profile upload. Both answers hop to the main
 * queue through a block that holds the screen weakly, and the matching handle method hides the
 * loading indicator before it reads the result.
 */
#include "account/PilotStudyViewController.h"

#include <algorithm>

#include "account/AcceptanceContinuation.h"
#include "account/EmailVerificationViewController.h"
#include "account/SignUpViewModel.h"
#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "health/HealthAppManager.h"
#include "network/AuthenticationRequestType.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/URL.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

PilotStudyViewController::PilotStudyViewController() {
  // okAction and submitSignUp dereference the account without a null check, so the model needs one
  // from construction on.
  viewModel->userAccount = std::make_shared<UserAccount>();
}

void PilotStudyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  titleLabel = std::make_shared<platform::ui::Label>();
  pilotStudyWebContainerView = std::make_shared<platform::ui::View>();
  okButton = std::make_shared<platform::ui::Button>();
  // Frames are set before configureView runs, because it creates the web view from the container's
  // bounds.
  layoutViews();
  okButton->setBackgroundColor(*platform::graphics::Color::fromHex("#0168B5"));
  view()->addSubview(titleLabel);
  view()->addSubview(pilotStudyWebContainerView);
  view()->addSubview(okButton);
  // The screen owns the button and the button keeps the handler, so a strong capture would be a
  // cycle that keeps both alive.
  std::weak_ptr<PilotStudyViewController> weak = weakOf(*this);
  okButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->okAction();
      },
      "okAction:");
  configureView();
}

void PilotStudyViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutViews();
}

// The page above, the agree button 32 points above the bottom edge.
void PilotStudyViewController::layoutViews() {
  const auto bounds = view()->bounds();
  const double top = view()->safeAreaInsets().top;
  titleLabel->setFrame(platform::ui::Rect(16, top, bounds.size.width - 32, 0));
  // With a height of 800 and a top inset of 50 the page is 650 high and ends at 700; the button
  // spans 720 to 768. The max keeps the height from going negative while the bounds are smaller
  // than the inset plus 100.
  pilotStudyWebContainerView->setFrame(
      platform::ui::Rect(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top - 100)));
  okButton->setFrame(platform::ui::Rect(20, bounds.size.height - 80, bounds.size.width - 40, 48));
}

void PilotStudyViewController::configureView() {
  okButton->setTitle(localized("policy_agree"));
  okButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  okButton->setTitleColor(platform::graphics::Color::whiteColor());
  okButton->setTitleColor(platform::graphics::Color::white(1, 0.5),
                          platform::ui::ControlState::disabled);
  okButton->layer()->cornerRadius = 4;
  // Only didFinishLoadWithWebView enables the button, so the early returns below leave it
  // disabled: nobody agrees to a page that was not loaded.
  okButton->setEnabled(false);
  setTitle(localized("pilot_study_screen_title"));
  auto* navigation = navigationController();
  // A back button makes sense only with a screen beneath this one; as the root of the stack, or
  // without a stack, it is hidden.
  if (navigation && navigation->viewControllers().size() > 1)
    setBackButton();
  else
    navigationItem().hidesBackButton = true;

  pilotStudyWebView = std::make_shared<CustomWebView>(pilotStudyWebContainerView->bounds());
  pilotStudyWebContainerView->addSubview(pilotStudyWebView);
  pilotStudyWebView->pinToSuperview();
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->appSupportConfiguration)
    return;
  const std::string address = settings->appSupportConfiguration->studyPolicyURL();
  // Checked before the loading indicator starts, because on this path only the web view's finish
  // or failure call hides it again.
  if (!platform::net::URL::parse(address))
    return;
  startLoadingIndicator();
  // Set before load, so that no delegate call of this load is missed.
  pilotStudyWebView->customWebViewDelegate =
      std::static_pointer_cast<PilotStudyViewController>(shared_from_this());
  pilotStudyWebView->load(address);
}

// --- Page events

void PilotStudyViewController::didStartLoadWithWebView(CustomWebView&) {}

void PilotStudyViewController::didFinishLoadWithWebView(CustomWebView&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  isPilotStudyPolicyLoaded = true;
  okButton->setEnabled(true);
}

void PilotStudyViewController::didFailWithErrorWithError(const platform::Error&, CustomWebView&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  isPilotStudyPolicyLoaded = false;
  okButton->setEnabled(false);
}

void PilotStudyViewController::didClickOnUrl(const std::optional<std::string>&) {}

// --- Agree

void PilotStudyViewController::okAction() {
  WQAnalytics::shared().trackAction("PILOT_STUDY_OKAY_ACTION", screenName, {});
  // The user type is a std::string, so these comparisons are by text, not by pointer.
  if (studyPolicyForUserType == newUser) {
    // Must precede submitSignUp, which reads the sign-up parameters from the account as it builds
    // the request.
    viewModel->userAccount->studyPolicy = {PilotStudyViewModel::pilotStudyPolicy};
    submitSignUp();
  } else if (studyPolicyForUserType == existingUser) {
    acceptForExistingUser();
  } else {
    // Any other user type also signs up, but with the account's studyPolicy left as it was.
    submitSignUp();
  }
}

void PilotStudyViewController::showAnswerError(const platform::Dictionary& answer) {
  // An answer without a message, or with an empty one, shows no alert.
  if (auto message = localizedErrorMessage(answer); message && !message->empty())
    showAlert(*message);
}

void PilotStudyViewController::submitSignUp() {
  // Blocks a second tap, and so a second sign-up, while the request runs. The enabled state is
  // left alone because it tells whether the page is loaded; handleSignUpResponse restores
  // interaction on success and on failure.
  okButton->setUserInteractionEnabled(false);
  startLoadingIndicator();
  std::weak_ptr<PilotStudyViewController> weak = weakOf(*this);
  CloudDataManager::performAuthenticationRequest(
      AuthenticationRequestType::signup(viewModel->userAccount->signUpParameters()),
      [weak](const platform::Dictionary& answer) {
        // The answer is captured by value since it is used after this callback has returned.
        platform::DispatchQueue::main()->async([weak, answer] {
          auto screen = weak.lock();
          if (!screen)
            return;
          // handleSignUpResponse takes no argument and reads the answer from the model, so it has
          // to be stored first.
          screen->viewModel->signupApiStatus = answer;
          screen->handleSignUpResponse();
        });
      },
      WebService::create());
}

void PilotStudyViewController::handleSignUpResponse() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  okButton->setUserInteractionEnabled(true);
  const platform::Dictionary& answer = viewModel->signupApiStatus;
  // Only a boolean true counts as success; a value of another type is treated as a refusal.
  if (const platform::Value success = answer["success"]; success.isBool() && success.boolValue()) {
    SignUpViewModel::endLeftoverSession();
    showEmailVerification();
    return;
  }
  showAnswerError(answer);
}

void PilotStudyViewController::showEmailVerification() {
  acceptance::showEmailVerification(*this, viewModel->userAccount);
}

// --- Existing user

void PilotStudyViewController::acceptForExistingUser() {
  // Without a copy there is nothing to upload, so the tap ends before the indicator starts.
  auto copy = viewModel->addPilotStudyPolicy();
  if (!copy)
    return;
  startLoadingIndicator();
  std::weak_ptr<PilotStudyViewController> weak = weakOf(*this);
  // The copy stored after the answer is made again from the profile stored once the cloud's copy
  // has come down, so that it keeps what another phone changed.
  auto profile = std::make_shared<UserProfile>(*copy);
  // The model is captured strongly so that amend can still run after the screen is gone. The
  // profile sits behind a shared pointer because amend rewrites it and the answer's handler reads
  // the result.
  auto model = viewModel;
  auto amend = [model, profile](platform::Dictionary& body) {
    // When no fresh copy can be made, the one taken at the tap stays in use.
    if (auto fresh = model->addPilotStudyPolicy())
      *profile = std::move(*fresh);
    // Computed after the profile was replaced, otherwise the replacement would discard the
    // versions. The same array goes into the profile and the body, so what is stored matches what
    // was sent.
    const platform::Array versions = acceptance::acceptedPolicyVersions(*profile, false);
    profile->setPolicyVersions(versions);
    body.set("tdPolicy", versions);
    body.set("policyTimeZone", acceptance::policyTimeZone());
    // The study policy travels with the upload; the stored profile takes it after success.
    platform::Array names;
    for (const auto& name : profile->studyPolicyNames())
      names.emplace_back(name);
    body.set("studyPolicy", names);
  };
  viewModel->uploadProfile(std::move(amend), [weak, profile](const platform::Dictionary& answer) {
    platform::DispatchQueue::main()->async([weak, profile, answer] {
      // The stored copy is written by the handler, so an answer that arrives after the screen is
      // gone saves nothing here.
      if (auto screen = weak.lock())
        screen->handleProfileUploadResponse(answer, *profile);
    });
  });
}

void PilotStudyViewController::handleProfileUploadResponse(const platform::Dictionary& answer,
                                                           const UserProfile& profile) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (const platform::Value success = answer["success"];
      !success.isBool() || !success.boolValue()) {
    showAnswerError(answer);
    return;
  }
  // The parameter is const, and the migration marker belongs only in the copy stored after
  // success.
  UserProfile copy = profile;
  if (acceptance::needsMigrationMarker()) {
    copy.setAppMigrationStatus(true);
    acceptance::setMigratedBanner();
  }
  // When saving yields no profile, the flow stops before the language, the push token and the
  // routing.
  auto stored = UserProfileManager::saveUserProfile(copy);
  if (!stored)
    return;
  RegionSettingsManager::shared().applyAppLanguage();
  UserProfileManager::syncWatchDateFormatInBackground();
  UserProfileManager::requestInsightDashboardContent();
  CloudDataManager::updatePushNotificationToken();
  if (HealthAppManager::isAuthorised())
    HealthAppManager::shared().syncAllVitals();

  // The order sets the priority: a true result means that a step has taken over, so at most one of
  // the three decides what comes next.
  if (acceptance::showOlderAppDevicesIfDue(*this))
    return;
  if (acceptance::showHistoryDataMigrateIfDue(*this))
    return;
  acceptance::routeToDashboardOrFirstDevice(*this);
}

// Ties the class to its name in the registry, so it has to run before the screen is looked up
// there by that name.
void registerPilotStudyClasses() {
  platform::ui::ClassRegistry::shared().registerClass<PilotStudyViewController>(
      "PilotStudyViewController");
}

}  // namespace vantaline
