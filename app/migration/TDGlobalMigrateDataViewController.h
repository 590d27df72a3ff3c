// TDGlobalMigrateDataViewController: the full-screen prompt of the move from the older app: one
// status image, a description and one main button whose meaning follows the migration status
// (open the older app to hand the data over, try again after a failure, go on to switching the
// older app off, open it to switch it off, or finish). After three failed attempts it offers Skip.
// The migration manager pushes it (scene "TDGlobalMigrateDataViewController" of the storyboard
// "Profile"); the profile tab's migrate-data option opens it with isFromProfileScreen set, which
// gives it a back button and never Skip. Views are built in code; main thread only.
//
// TDGlobalMigrateDataViewModel: the texts and the image the screen shows for a status.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/TDGlobalMigrationStatus.h"
#include "migration/TDGlobalMigrationScreen.h"
#include "platform/graphics/Image.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;

class TDGlobalMigrateDataViewModel {
 public:
  std::optional<std::string> screenTitle;
  std::optional<std::string> screenDescription;
  std::optional<platform::graphics::Image> statusIcon;
  std::optional<std::string> actionButtonTitle;
  // The image name behind statusIcon.
  std::string statusIconName;

  // The texts (localised) and the image of the status; a copy in progress changes nothing. A
  // missing image is a programming error (std::logic_error).
  void configure(std::optional<TDGlobalMigrationStatus> status);
};

class TDGlobalMigrateDataViewController : public BaseViewController,
                                          public TDGlobalMigrationScreen {
 public:
  std::shared_ptr<platform::ui::ImageView> statusImageView;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<DayGreenNightBlueButton> takeMeToOldGlobalAppButton;
  std::optional<TDGlobalMigrationStatus> migrationStatus;
  TDGlobalMigrateDataViewModel viewModel;
  bool previousNavigationBarHiddenStatus = false;
  // Set by the profile tab before the screen is shown.
  bool isFromProfileScreen = false;
  // The older app was removed while the screen was shown: Skip finishes the flow.
  bool isGlobalAppRemovedInBetweenTheFlow = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // A failure arrived while the screen is on top: it shows that status.
  void showMigrationStatus(TDGlobalMigrationStatus status) override;

  void refreshContent();
  void showSkipButton();
  void takeMeToOldGlobalAppTapped();
  void skipButtonAction();
  void finishMigrationFlow();

 private:
  void updateBar();
  // The older app was removed during the flow: the manager takes the new status, the screen
  // shows it and offers Skip.
  void olderAppRemoved(TDGlobalMigrationStatus status);
};

}  // namespace vantaline
