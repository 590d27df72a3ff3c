// UserManualViewController: the instruction manuals of the user's devices (scene
// "UserManualViewController" of the storyboard "Help"), one row per manual under a header text.
// A row shows the device name, an optional description and up to three buttons: the device
// manual and the app manual (PDF documents opened in the browser while online, else the
// no-connection text) and the usage instructions (the night-time monitor's, pushed with the
// standard back button). Buttons whose document is missing are hidden and their space collapsed.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "settings/UserManualsManager.h"

namespace vantaline {

// What a manual row asks of the screen that shows it.
class UserManualTableViewCellDelegate {
 public:
  virtual ~UserManualTableViewCellDelegate() = default;
  virtual void showManualMessage(const std::string& message) = 0;
  virtual void showManualScreen(const std::shared_ptr<platform::ui::ViewController>& screen) = 0;
};

class UserManualTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "UserManualTableViewCell";
  static constexpr double margin = 16;
  static constexpr double buttonWidth = 104;
  static constexpr double buttonSpacing = 8;

  UserManualTableViewCell();

  std::shared_ptr<platform::ui::Label> deviceModelName;
  std::shared_ptr<platform::ui::Button> deviceManualButton;
  std::shared_ptr<platform::ui::Button> appManualButton;
  std::shared_ptr<platform::ui::View> deviceDescriptionView;
  std::shared_ptr<platform::ui::Label> deviceDescription;
  std::shared_ptr<platform::ui::Button> instructionManualButton;
  std::shared_ptr<platform::ui::LayoutConstraint> appManualWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> deviceManualButtonWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> deviceManualLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> appManualLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> instructionManualLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> deviceManualHeightConstraint;
  std::weak_ptr<UserManualTableViewCellDelegate> delegate;
  std::optional<UserManual> userManual;

  void configure(const UserManual& manual);
  // The tallest of the three buttons: each its title's height plus 10.
  double buttonRowHeight();
  // The height the row needs at that width.
  double fittingHeight(double width);

  void deviceManualButtonPressed();
  void appManualButtonPressed();
  void cautionButtonPressed();
  void instructionManualButtonPressed();

  void layoutSubviews() override;

 private:
  void openDocument(UserManualKind kind);
};

class UserManualViewController : public BaseViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public UserManualTableViewCellDelegate {
 public:
  UserManualViewController();

  std::shared_ptr<platform::ui::TableView> tableView;
  UserManualViewModel viewModel;

  void viewDidLoad() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

  void showManualMessage(const std::string& message) override;
  void showManualScreen(const std::shared_ptr<platform::ui::ViewController>& screen) override;

 private:
  std::shared_ptr<UserManualTableViewCell> sizingCell_;
};

void registerUserManualClasses();

}  // namespace vantaline
