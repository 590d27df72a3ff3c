#include "migration/TDMigratedPrivacyViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "base/NotificationExtensions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

TDMigratedPrivacyViewController::TDMigratedPrivacyViewController() {
  // A step of the sign-in flow: the whole screen, without the tabs.
  hidesBottomBarWhenPushed = true;
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("subTitleLabel", subTitleLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutlet("nextButton", nextButton);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("nextButtonAction:", [this](platform::Object*) { nextButtonAction(); });
}

void TDMigratedPrivacyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<TDMigratedPrivacyViewController> weak = weakOf(*this);
  logoutButton_ = barButtonItem(localized("profile_logout"), WQFonts::latoRegular15(),
                                colorFromHexString("#0A1F44", 1), [weak] {
                                  if (auto screen = weak.lock())
                                    screen->logoutButtonAction();
                                });
  navigationItem().setRightBarButtonItem(logoutButton_);
}

void TDMigratedPrivacyViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureContent();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
}

void TDMigratedPrivacyViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

void TDMigratedPrivacyViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  stackLabelsFromTop({titleLabel, subTitleLabel, descriptionLabel}, 16);
}

void TDMigratedPrivacyViewController::configureContent() {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  navigationItem().hidesBackButton = hideBackButton;
  if (hideBackButton)
    navigationItem().setLeftBarButtonItem(nullptr);
  else
    setBackButton();
  const bool consentManaged = RegionSettingsManager::shared().isOneTrustRegionUser();
  titleLabel->setText(localized(consentManaged ? "onboarding_privacy_title_for_signup_flow"
                                               : "onboarding_privacy_title"));
  subTitleLabel->setText(localized("onboarding_privacy_info"));
  descriptionLabel->setText(localized("onboarding_privacy_info_description"));
  nextButton->setTitle(localized("def_continue"), platform::ui::ControlState::normal);
  navigationItem().setRightBarButtonItem(consentManaged ? nullptr : logoutButton_);
}

void TDMigratedPrivacyViewController::nextButtonAction() {
  if (TDMigratedOnboardingViewModel::isOffline()) {
    showAlert(TDMigratedOnboardingViewModel::noConnectionMessage());
    return;
  }
  WQAnalytics::shared().trackAction("TD_MIGRATION_PRIVACY_NEXT_ACTION",
                                    "TD_MIGRATION_PRIVACY_SCREEN", {});
  showMigratedUserTerms(viewModel.userAccount);
}

void TDMigratedPrivacyViewController::logoutButtonAction() {
  showLogoutConfirmation(alertDelegateOf(*this));
}

void TDMigratedPrivacyViewController::positiveButtonActionInView(CustomAlertView&) {
  if (!Authentication::isUserLoggedIn())
    return;
  platform::DispatchQueue::main()->async([] {
    platform::NotificationCenter::defaultCenter().post(notificationname::forceLogoutUser());
  });
}

}  // namespace vantaline
