// TDMigratedPrivacyViewController: the privacy introduction of a user who comes from the older app
// generation, before the terms screen asks for acceptance (scene "TDMigratedPrivacyViewController"
// of the storyboard "TandryDeviceMigration"). Continue opens the terms screen for a migrated user
// with pending terms, with the view model's account; the navigation bar's logout button (removed
// for a consent-platform user) lets the user sign out instead. The sign-in routing opens it with
// the back button hidden and the sign-in's account; the onboarding with the back button and no
// account. Main queue only.
#pragma once

#include <memory>
#include <vector>

#include "migration/TDMigratedOnboardingViewController.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class DefaultLabel;

class TDMigratedPrivacyViewController : public BaseViewController,
                                        public CustomAlertViewActionDelegate {
 public:
  TDMigratedPrivacyViewController();

  std::shared_ptr<DefaultLabel> titleLabel;
  std::shared_ptr<DefaultLabel> subTitleLabel;
  std::shared_ptr<DefaultLabel> descriptionLabel;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  bool hideBackButton = false;
  TDMigratedOnboardingViewModel viewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  // The title, subtitle and text one under another from the top, each as tall as it wraps.
  void viewDidLayoutSubviews() override;

  void nextButtonAction();
  void logoutButtonAction();
  // The logout confirmation: a signed-in user is signed out on a later main-queue turn.
  void positiveButtonActionInView(CustomAlertView& alert) override;

 private:
  void configureContent();
  std::shared_ptr<platform::ui::BarButtonItem> logoutButton_;
};

}  // namespace vantaline
