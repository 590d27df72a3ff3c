// ProfileViewController: the profile tab: a grid of the options of ProfileViewModel, each opening
// the screen of its identifier (the terms screen directly, every other one through the segue of
// that name), and the sign-out button (none for a full-offline user). Signing out is refused while
// the older app's readings are being moved, and for a cloud user while a device transfer runs;
// with changes not yet in the cloud it warns first: "def_ok" uploads them while something is
// still unsynchronised and signs out once nothing is, "profile_logout" signs out while something
// is. Both sign-outs end with clearLoginState(): the splash screen becomes the root and the
// tokens stay in the keychain, from which biometric sign-in signs back in. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "account/ProfileViewModel.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

struct UserAccount;

// The sign-out cell the grid may show; what it shows is set by the screen that uses it.
class LogoutCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  LogoutCollectionViewCell();
  std::shared_ptr<platform::ui::Label> logOutLabel;
};

class ProfileViewController : public BaseViewController,
                              public platform::ui::CollectionViewDataSource,
                              public platform::ui::CollectionViewDelegate,
                              public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* IDENTIFIER_PROFILE_OPTION_COLLECTION_CELL =
      "ProfileOptionsCollectionViewCell";
  static constexpr const char* IDENTIFIER_LOGOUT_COLLECTION_CELL = "LogoutCollectionViewCell";
  static constexpr double itemHeightiPhone = 156;
  static constexpr double itemWidthiPad = 187;
  static constexpr double itemHeightiPad = 179;
  static constexpr double logoutCellHeightiPad = 179;
  static constexpr double logoutCellHeightiPhone = 49;
  static constexpr double minimumSpacingBetweenItem = 10;
  static constexpr double minimumInsetForSection = 20;

  ProfileViewController();

  std::shared_ptr<platform::ui::CollectionView> profileOptionsCollectionView;
  std::shared_ptr<ProfileViewModel> viewModel;
  std::shared_ptr<UserAccount> userAccount;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  // The grid.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& view,
                                   platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override;
  // The section insets for the grid's current size and the device's orientation.
  platform::ui::EdgeInsets insetForSection();

  // Opens the option at the row one main-queue turn later; nothing when the screen is gone by
  // then or the row is beyond the list.
  void openOption(size_t row);

  // Segues: performed only when shouldPerformSegue answers true.
  void performSegueWithIdentifier(const std::string& identifier);
  bool shouldPerformSegueWithIdentifier(const std::string& identifier);
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  void logoutButtonAction(platform::ui::BarButtonItem& button);
  void showUnsyncedDataWarning();
  // The warning's and the sign-out confirmation's buttons.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

 private:
  void buildGrid();
  void configureNavigationItems();
  void signOutAfterConfirmation();
  void signOutLeavingUnsyncedData();
};

}  // namespace vantaline
