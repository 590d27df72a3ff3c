#include "account/ProfileViewController.h"

#include <algorithm>
#include <cmath>

#include "account/AccountSettingsViewModel.h"
#include "account/PersonalDetailsViewController.h"
#include "account/ProfileOptionsCollectionViewCell.h"
#include "account/ProfileScreens.h"
#include "account/SignInCompletion.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "base/TDGlobalMigrationStatus.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "region/UserFeatureChecks.h"
#include "screen/RoutedScreens.h"
#include "sync/SynchronizationManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profiletab {

constexpr const char* kProfileScreenName = "PROFILE";

void trackProfileAction(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kProfileScreenName, {});
}

bool isPadIdiom() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// "PROFILE_TAP_" and the option's name upper-cased with every blank as "_".
std::string optionTapAction(const std::string& name) {
  std::string action = "PROFILE_TAP_";
  for (char c : name) {
    if (c == ' ')
      action += '_';
    else if (c >= 'a' && c <= 'z')
      action += static_cast<char>(c - 'a' + 'A');
    else
      action += c;
  }
  return action;
}

bool migrationTransferRunning() {
  return globalMigrationStatus() == TDGlobalMigrationStatus::dataTransferInProgress;
}

}  // namespace profiletab

LogoutCollectionViewCell::LogoutCollectionViewCell() {
  declareOutlet("logOutLabel", logOutLabel);
}

ProfileViewController::ProfileViewController()
    : viewModel(std::make_shared<ProfileViewModel>()),
      userAccount(std::make_shared<UserAccount>()) {
  userAccount->email = UserProfileManager::currentUserEmail();
  declareOutlet("profileOptionsCollectionView", profileOptionsCollectionView);
}

void ProfileViewController::buildGrid() {
  if (!profileOptionsCollectionView) {
    profileOptionsCollectionView = std::make_shared<platform::ui::CollectionView>(
        view()->bounds(), std::make_shared<platform::ui::CollectionViewFlowLayout>());
    profileOptionsCollectionView->setAutoresizingMask(platform::ui::flexibleWidth |
                                                      platform::ui::flexibleHeight);
    view()->addSubview(profileOptionsCollectionView);
  }
  profileOptionsCollectionView->registerCell(IDENTIFIER_PROFILE_OPTION_COLLECTION_CELL, [] {
    return std::make_shared<ProfileOptionsCollectionViewCell>();
  });
  auto self = std::static_pointer_cast<ProfileViewController>(shared_from_this());
  profileOptionsCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  profileOptionsCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
}

void ProfileViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buildGrid();
  setTitle(localized("profile_screen_title"));
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = false;
  std::weak_ptr<ProfileViewController> weak =
      std::static_pointer_cast<ProfileViewController>(shared_from_this());
  auto logout = barButtonItem(localized("profile_logout"), fontNamed("Lato-Bold", 15),
                              colorFromHexString("#0A1F44", 1), nullptr);
  logout->action = [weak](platform::ui::BarButtonItem& item) {
    if (auto self = weak.lock())
      self->logoutButtonAction(item);
  };
  if (!UserProfileManager::isFullOfflineUser())
    navigationItem().setRightBarButtonItem(logout);
}

void ProfileViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  viewModel->filterProfileOptions(viewModel->profileOptions, isConsentPlatformActive());
  profileOptionsCollectionView->reloadData();
  configureNavigationItems();
}

void ProfileViewController::configureNavigationItems() {
  configureNavigationBarAppearance();
  auto tabs = dashboardTabBarRoot();
  if (tabs && static_cast<int>(tabs->lastIndexSelectedBeforeMenu) == tabs->disableTabIndex) {
    navigationItem().setLeftBarButtonItem(nullptr);
    return;
  }
  if (tabs && !primaryMenuEntries(tabs->tabBarItems(), "ProfileViewController").empty()) {
    if (isSettingsNavigationPending())
      setBackButton();
    else
      navigationItem().setLeftBarButtonItem(nullptr);
    return;
  }
  if (isFromExtendedMenu)
    navigationItem().setLeftBarButtonItem(nullptr);
  else
    setBackButton();
}

void ProfileViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (auto identifier = viewModel->pendingNavigationIdentifier())
    performSegueWithIdentifier(*identifier);
}

void ProfileViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  if (!profileOptionsCollectionView)
    return;
  if (auto flow = std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
          profileOptionsCollectionView->collectionViewLayout())) {
    flow->minimumInteritemSpacing = minimumSpacingBetweenItem;
    flow->minimumLineSpacing = minimumSpacingBetweenItem;
    flow->sectionInset = insetForSection();
  }
  profileOptionsCollectionView->collectionViewLayout()->invalidateLayout();
}

// --- Grid

int ProfileViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(viewModel->profileOptions.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> ProfileViewController::cellForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath indexPath) {
  auto cell = view.dequeueReusableCell(IDENTIFIER_PROFILE_OPTION_COLLECTION_CELL, indexPath);
  const auto row = static_cast<size_t>(std::max(0, indexPath.item()));
  if (auto option = std::dynamic_pointer_cast<ProfileOptionsCollectionViewCell>(cell);
      option && row < viewModel->profileOptions.size())
    option->configure(viewModel->profileOptions[row]);
  return cell;
}

platform::ui::Size ProfileViewController::sizeForItemAt(platform::ui::CollectionView& view,
                                                        platform::ui::IndexPath indexPath) {
  if (!profiletab::isPadIdiom()) {
    const double width =
        (view.bounds().size.width - (minimumSpacingBetweenItem + 2 * minimumInsetForSection)) / 2;
    return {width, itemHeightiPhone};
  }
  const bool last = indexPath.item() + 1 == static_cast<int>(viewModel->profileOptions.size());
  return {itemWidthiPad, last ? logoutCellHeightiPad : itemHeightiPad};
}

platform::ui::EdgeInsets ProfileViewController::insetForSection() {
  platform::ui::EdgeInsets insets;
  if (!profiletab::isPadIdiom()) {
    insets.top = insets.left = insets.bottom = insets.right = minimumInsetForSection;
    return insets;
  }
  const auto orientation = platform::ui::Screen::main().orientation();
  const bool upright = orientation == platform::ui::InterfaceOrientation::portrait ||
                       orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
  const int columns =
      upright ? 2 : (viewModel->profileOptionParameter.medicalConditionsEnabled ? 4 : 3);
  const auto count = static_cast<int>(viewModel->profileOptions.size());
  // Every option is a tile of the grid (signing out is a bar button), so all of them count.
  const int rows = (count + columns - 1) / columns;
  const double gridHeight =
      itemHeightiPad * rows + minimumSpacingBetweenItem * std::max(0, rows - 1);
  const double gridWidth =
      profileOptionsCollectionView ? profileOptionsCollectionView->bounds().size.width : 0;
  const double side =
      (gridWidth - (columns * itemWidthiPad + (columns - 1) * minimumSpacingBetweenItem)) / 2;
  insets.left = insets.right = side;
  const double viewHeight = view()->bounds().size.height;
  insets.top = gridHeight > viewHeight ? 0 : (viewHeight - gridHeight) / 2;
  insets.bottom = 0;
  return insets;
}

void ProfileViewController::didSelectItemAt(platform::ui::CollectionView&,
                                            platform::ui::IndexPath indexPath) {
  if (indexPath.item() >= 0)
    openOption(static_cast<size_t>(indexPath.item()));
}

void ProfileViewController::openOption(size_t row) {
  std::weak_ptr<ProfileViewController> weak =
      std::static_pointer_cast<ProfileViewController>(shared_from_this());
  platform::DispatchQueue::main()->async([weak, row] {
    auto self = weak.lock();
    if (!self || row >= self->viewModel->profileOptions.size())
      return;
    const platform::Value option = self->viewModel->profileOptions[row];
    if (const platform::Value name = option[ProfileViewModel::KEY_PROFILE_NAME]; name.isString())
      profiletab::trackProfileAction(profiletab::optionTapAction(name.stringValue()));
    const platform::Value identifier = option[ProfileViewModel::KEY_PROFILE_IDENTIFIER];
    if (!identifier.isString())
      return;
    if (identifier.stringValue() == "TermsAndConditionsViewController") {
      auto terms = TermsAndConditionsViewController::instantiate(
          true, self->userAccount, TermsAndConditionScreenFlow::profile);
      if (auto* navigation = self->navigationController(); terms && navigation)
        navigation->pushViewController(terms, true);
      return;
    }
    self->performSegueWithIdentifier(identifier.stringValue());
  });
}

// --- Segues

void ProfileViewController::performSegueWithIdentifier(const std::string& identifier) {
  if (shouldPerformSegueWithIdentifier(identifier))
    performSegue(identifier, this);
}

bool ProfileViewController::shouldPerformSegueWithIdentifier(const std::string& identifier) {
  if (identifier == ProfileViewModel::IDENTIFIER_PROFILE_MIGRATE_DATE &&
      profiletab::migrationTransferRunning()) {
    showAlert(localized("def_td_readings_transfer_wait"));
    return false;
  }
  return true;
}

void ProfileViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                            platform::Object*) {
  if (segue.identifier == "PersonalDetailsViewController") {
    if (auto details = std::dynamic_pointer_cast<PersonalDetailsViewController>(segue.destination))
      details->viewType = InfoViewType::profile;
  } else if (segue.identifier == "GoalsViewController") {
    if (auto goals = std::dynamic_pointer_cast<GoalsViewController>(segue.destination))
      goals->viewType = ViewType::profile;
  } else if (segue.identifier == ProfileViewModel::IDENTIFIER_PROFILE_MIGRATE_DATE) {
    if (auto migrate =
            std::dynamic_pointer_cast<TDGlobalMigrateDataViewController>(segue.destination))
      migrate->isFromProfileScreen = true;
  }
}

// --- Signing out

void ProfileViewController::logoutButtonAction(platform::ui::BarButtonItem& button) {
  if (profiletab::migrationTransferRunning()) {
    showAlert(localized("def_td_readings_transfer_wait"));
    return;
  }
  button.isEnabled = false;
  button.isEnabled = true;
  if (ConnectivityManager::shared().isSyncingStatus() && isCloudSyncEnabledForUser()) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  if (hasUnsyncedDataForLogout()) {
    showUnsyncedDataWarning();
    return;
  }
  profiletab::trackProfileAction("LOGOUT_ACTION");
  showLogoutConfirmation(std::static_pointer_cast<ProfileViewController>(shared_from_this()));
}

void ProfileViewController::showUnsyncedDataWarning() {
  profiletab::trackProfileAction("UNSYNC_READING_TRANSFER_ACTION");
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("logout_unsync_data_message"), localized("def_ok"),
                   localized("profile_logout"), CustomAlertButtons::positiveAndDestructive);
  alert->delegate = std::static_pointer_cast<ProfileViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ProfileViewController::positiveButtonActionInView(CustomAlertView&) {
  if (hasUnsyncedDataForLogout()) {
    SynchronizationManager::shared().uploadPendingChanges();
    return;
  }
  signOutAfterConfirmation();
}

void ProfileViewController::destructiveButtonActionInView(CustomAlertView&) {
  // Everything reached the cloud while the warning was open: nothing is left behind, and the
  // user still asked to sign out.
  if (!hasUnsyncedDataForLogout()) {
    signOutAfterConfirmation();
    return;
  }
  signOutLeavingUnsyncedData();
}

}  // namespace vantaline
