/*
 * Turns the saved migration status into texts, an image and a button, and turns a tap on that
 * button into the next step of the move. Status flows one way: the manager saves it, viewDidLoad
 * reads it into migrationStatus, the view model maps it to content, and refreshContent copies that
 * content into the views. A later failure comes in through showMigrationStatus and takes the same
 * path. Attempt counts live in user defaults, so they outlast the screen and decide when Skip
 * appears. The flow ends in finishMigrationFlow, or on the dashboard when the user skips.
 */
#include "migration/TDGlobalMigrateDataViewController.h"

#include <stdexcept>
#include <utility>

#include "analytics/PushAndInAppManager.h"
#include "analytics/PushClient.h"
#include "data/UserProfile.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "settings/TutorialOverlayView.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace migratedata {

using Status = TDGlobalMigrationStatus;

bool olderAppInstalled() {
  return platform::ui::Application::shared().canOpenURL(TDGlobalURLSchemeManager::olderAppScheme);
}

// False as well when the current user has no stored profile, so an unknown account is treated like
// one that did not come from the older app.
bool accountFromOlderApp() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile && profile->appRoot() == "TD";
}

int64_t counter(const char* key) {
  return platform::UserDefaults::standard()->integerForKey(key);
}

struct Texts {
  const char* title;
  const char* description;
  const char* image;
  const char* button;
};

}  // namespace migratedata

namespace md = migratedata;

// An absent status is treated as notStarted. The new values are gathered in texts first and reach
// the fields at the end, so both the early return and the throw leave the previous content whole.
void TDGlobalMigrateDataViewModel::configure(std::optional<TDGlobalMigrationStatus> status) {
  using S = md::Status;
  md::Texts texts{};
  switch (status.value_or(S::notStarted)) {
    case S::notStarted:
    case S::started:
      texts = {"data_migration_title", "def_prompt_migrate_tdglobal_data", "ErrorImage",
               "def_redirect_tandry"};
      break;
    case S::failed:
      texts = {"def_error", "def_error_migrating_data", "ErrorImage", "def_restart_migration"};
      break;
    case S::dataTransferInProgress:
      return;
    case S::dataTransferCompleted:
      texts = {"def_migration_completed", "def_migration_step_one_successful",
               "migrationSuccessfullyCompleted", "def_proceed"};
      break;
    case S::disableOldGlobalAppNotStarted:
    case S::disableOldGlobalStarted:
      texts = {"def_alert", "def_prompt_disable_td_app", "ErrorImage", "def_redirect_tandry"};
      break;
    case S::disableOldGlobalFailed:
      texts = {"def_alert", "td_global_disabling_failed", "ErrorImage", "def_redirect_tandry"};
      break;
    case S::completed:
      // Accounts of the older app get a different closing text from all others; the title, image
      // and button are the same for both.
      texts = {"def_migration_completed",
               md::accountFromOlderApp() ? "def_migration_completed_successful"
                                         : "def_migration_completed_successful_non_cloud",
               "migrationSuccessfullyCompleted", "def_proceed"};
      break;
  }
  // Looked up before any field is assigned, so a missing image cannot leave a new title beside an
  // old icon.
  auto image = platform::ui::imageNamed(texts.image);
  if (!image)
    throw std::logic_error(std::string("The migrate-data screen's image is missing: ") +
                           texts.image);
  screenTitle = localized(texts.title);
  screenDescription = localized(texts.description);
  statusIcon = std::move(image);
  statusIconName = texts.image;
  actionButtonTitle = localized(texts.button);
}

// Builds the views, then settles the status, then fills the views. isFromProfileScreen has to be
// set before this runs, because it decides whether a completed migration is reopened.
void TDGlobalMigrateDataViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  statusImageView = std::make_shared<platform::ui::ImageView>();
  statusImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setFont(WQFonts::latoRegular(17));
  descriptionLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  descriptionLabel->setTextAlignment(platform::ui::TextAlignment::center);
  descriptionLabel->setNumberOfLines(0);
  takeMeToOldGlobalAppButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*takeMeToOldGlobalAppButton);
  view()->addSubview(statusImageView);
  view()->addSubview(descriptionLabel);
  view()->addSubview(takeMeToOldGlobalAppButton);
  // The button is held by this screen and keeps the handler, so a strong pointer here would form a
  // cycle and the screen would never be freed. shared_from_this also means the screen must already
  // be owned by a shared_ptr when its view loads.
  std::weak_ptr<TDGlobalMigrateDataViewController> weak =
      std::static_pointer_cast<TDGlobalMigrateDataViewController>(shared_from_this());
  takeMeToOldGlobalAppButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->takeMeToOldGlobalAppTapped();
      },
      "takeMeToOldGlobalAppTapped:");

  auto& manager = TDGlobalMigrationManager::shared();
  migrationStatus = TDGlobalMigrationManager::savedMigrationStatus();
  if (isFromProfileScreen && migrationStatus == md::Status::completed) {
    // Opened again after the move: an account of the older app repeats the switch-off only;
    // any other starts over.
    md::Status next = md::Status::disableOldGlobalAppNotStarted;
    if (!md::accountFromOlderApp()) {
      TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
      next = md::Status::notStarted;
    }
    manager.setStatus(next);
  }
  // Read again because the block above may just have replaced completed with an earlier status;
  // the texts and the tap handling must both follow the new one.
  migrationStatus = TDGlobalMigrationManager::savedMigrationStatus();
  viewModel.configure(migrationStatus);
  refreshContent();
}

void TDGlobalMigrateDataViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  TutorialOverlayView::dismissAll();
  refreshContent();
}

// The image takes 120 points from 48 below the top inset, so it ends at 168 and leaves a gap of 28
// before the text at 196. The button is placed from the bottom: with a height of 800 and a bottom
// inset of 34, bottom is 766 and the button spans 694 to 742.
void TDGlobalMigrateDataViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double side = padHorizontalMargin(0.67, 0) + 25;
  const double width = size.width - 2 * side;
  const double top = view()->safeAreaInsets().top;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  statusImageView->setFrame({side, top + 48, width, 120});
  // The label wraps without a line limit, so its height has to be measured for the width it will
  // really get.
  const double text = descriptionLabel->sizeThatFits({width, size.height}).height;
  descriptionLabel->setFrame({side, top + 196, width, text});
  takeMeToOldGlobalAppButton->setFrame({side, bottom - 24 - 48, width, 48});
}

// The manager calls this instead of pushing a second screen when a failure arrives while this one
// is on top. migrationStatus must change together with the view model, since the next tap switches
// on it.
void TDGlobalMigrateDataViewController::showMigrationStatus(TDGlobalMigrationStatus status) {
  migrationStatus = status;
  viewModel.configure(status);
  refreshContent();
}

void TDGlobalMigrateDataViewController::refreshContent() {
  if (auto* navigation = navigationController()) {
    previousNavigationBarHiddenStatus = navigation->isNavigationBarHidden();
    navigation->setNavigationBarHidden(false, false);
  }
  navigationItem().hidesBackButton = true;
  // Without the button the views have not been built yet, and the lines below would dereference
  // null pointers.
  if (!takeMeToOldGlobalAppButton)
    return;
  takeMeToOldGlobalAppButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  statusImageView->setImage(viewModel.statusIcon);
  descriptionLabel->setText(viewModel.screenDescription.value_or(""));
  takeMeToOldGlobalAppButton->setTitle(viewModel.actionButtonTitle);
  if (!viewModel.screenTitle)
    throw std::logic_error("The migrate-data screen has no title for its status");
  setTitle(*viewModel.screenTitle);
  // A new description may need another number of lines, and its frame is computed in
  // viewDidLayoutSubviews.
  view()->setNeedsLayout();
  // This branch returns before the attempt counters are read, so a refresh adds no Skip button to
  // a screen opened from the profile.
  if (isFromProfileScreen) {
    navigationItem().hidesBackButton = false;
    setBackButton();
    updateBar();
    return;
  }
  const char* key = nullptr;
  // An absent status is mapped to dataTransferInProgress, which lands in default and leaves key
  // null, so no counter is consulted.
  switch (migrationStatus.value_or(md::Status::dataTransferInProgress)) {
    case md::Status::failed:
      key = "numberOfGlobalAppMigrationAttempts";
      break;
    case md::Status::disableOldGlobalAppNotStarted:
    case md::Status::disableOldGlobalStarted:
    case md::Status::disableOldGlobalFailed:
      key = "numberOfGlobalAppDisableAttempts";
      break;
    default:
      break;
  }
  // Matches the "> 2" checks in takeMeToOldGlobalAppTapped. With a stored count of 2, the next tap
  // raises it to 3 and shows Skip at once; a screen opened later finds 3 here and shows it again.
  if (key && md::counter(key) >= 3)
    showSkipButton();
  updateBar();
}

void TDGlobalMigrateDataViewController::updateBar() {
  // Items changed while the screen is shown reach the bar only when it is told.
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
}

// The bar item keeps the closure and belongs to this screen, hence the weak pointer. Calling this
// repeatedly is harmless, as each call replaces the right-hand item.
void TDGlobalMigrateDataViewController::showSkipButton() {
  std::weak_ptr<TDGlobalMigrateDataViewController> weak =
      std::static_pointer_cast<TDGlobalMigrateDataViewController>(shared_from_this());
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_skip"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto screen = weak.lock())
          screen->skipButtonAction();
      }));
  updateBar();
}

void TDGlobalMigrateDataViewController::olderAppRemoved(TDGlobalMigrationStatus status) {
  TDGlobalMigrationManager::shared().setStatus(status);
  viewModel.configure(status);
  refreshContent();
  // Makes skipButtonAction finish the flow instead of leaving the status for a later reminder:
  // with the older app gone there is nothing left to retry.
  isGlobalAppRemovedInBetweenTheFlow = true;
  showSkipButton();
}

// Runs the step that belongs to migrationStatus. Without a status the tap restores the navigation
// bar and does nothing more.
void TDGlobalMigrateDataViewController::takeMeToOldGlobalAppTapped() {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(previousNavigationBarHiddenStatus, false);
  // Asked on each tap, because the user may remove the older app while this screen stays open.
  const bool installed = md::olderAppInstalled();
  auto& manager = TDGlobalMigrationManager::shared();
  if (!migrationStatus)
    return;
  switch (*migrationStatus) {
    case md::Status::notStarted:
    case md::Status::started:
      if (installed)
        manager.startDataMigration();
      else
        olderAppRemoved(md::Status::failed);
      break;
    case md::Status::failed:
      // The status is already failed, so unlike the cases that call olderAppRemoved there is
      // nothing new to save or show; the flag and Skip are enough.
      if (!installed) {
        isGlobalAppRemovedInBetweenTheFlow = true;
        showSkipButton();
        break;
      }
      // Counted before the older app is opened, so that Skip can already be in the bar when the
      // user comes back.
      TDGlobalMigrationManager::incrementMigrationAttempts();
      if (md::counter("numberOfGlobalAppMigrationAttempts") > 2)
        showSkipButton();
      manager.startDataMigration();
      break;
    case md::Status::dataTransferInProgress:
      break;
    case md::Status::dataTransferCompleted:
      // Saved before the dispatch, because the dispatch pushes a new screen whose viewDidLoad
      // reads the saved status.
      manager.setStatus(md::Status::disableOldGlobalAppNotStarted);
      manager.dispatchStatusUpdate(md::Status::disableOldGlobalAppNotStarted);
      break;
    case md::Status::disableOldGlobalAppNotStarted:
    case md::Status::disableOldGlobalStarted:
    case md::Status::disableOldGlobalFailed:
      if (!installed) {
        olderAppRemoved(md::Status::disableOldGlobalFailed);
        break;
      }
      // Marks a first try as started. After an earlier failure the status stays
      // disableOldGlobalFailed until disableOldApp has checked that its URL can be opened.
      if (manager.currentStatus() == md::Status::disableOldGlobalAppNotStarted)
        manager.setStatus(md::Status::disableOldGlobalStarted);
      TDGlobalMigrationManager::incrementDisableAttempts();
      if (md::counter("numberOfGlobalAppDisableAttempts") > 2)
        showSkipButton();
      manager.disableOldApp();
      break;
    case md::Status::completed:
      finishMigrationFlow();
      break;
  }
}

void TDGlobalMigrateDataViewController::skipButtonAction() {
  if (isGlobalAppRemovedInBetweenTheFlow) {
    finishMigrationFlow();
    return;
  }
  // The status stays, so that the reminder can bring the screen back.
  goToDashboard(false);
}

// Applies the push choice, then leaves the flow by one of three ways: the sign-in route the first
// time, the profile screen if it is in the stack, or else the dashboard.
void TDGlobalMigrateDataViewController::finishMigrationFlow() {
  auto optIn = FeatureManager::shared().feature<OptInTracking>();
  // A missing feature counts as not opted in, so push and in-app messages are then switched off.
  const bool opted = optIn && optIn->isEnabled();
  if (RegionSettingsManager::shared().currentCountryCode() && PushAndInAppManager::exists()) {
    PushClient::shared().disablePush(!opted);
    PushClient::shared().pauseInAppMessages(!opted);
  }
  auto defaults = platform::UserDefaults::standard();
  // The flag is written and synchronised before routing, so the first-time route is taken once
  // until clearMigrationDefaults removes the flag.
  if (!defaults->boolForKey("isFirstTimeLoginSetupDone")) {
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    defaults->synchronize();
    routeAfterSignIn();
    return;
  }
  if (auto* navigation = navigationController())
    for (const auto& screen : navigation->viewControllers())
      if (screen->className() == "ProfileViewController") {
        navigation->popToViewController(screen.get(), true);
        return;
      }
  goToDashboard(false);
}

}  // namespace vantaline
