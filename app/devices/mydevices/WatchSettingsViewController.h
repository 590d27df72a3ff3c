// WatchSettingsViewController: the watch settings screen ("PROFILE_WATCH_SETTINGS", storyboard
// "Profile"), pushed from a registered watch's details. One row per option of the view model:
// the all-notifications switch with the five app switches below it (disabled while it is off),
// the time, distance and date formats, and the buttons to the watch reminders, the automatic
// sleep and the events. Save (enabled while the rows differ from the stored record) saves, sends
// the settings to a paired watch and uploads the profile; Back drops the changes.
//
// WatchOptionTableCell: one row, laid out by the item's tag. WatchSettingsTableCell: a plain
// one-label row for the settings screens. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/mydevices/WatchSettingsViewModel.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomImageThemeButton;
class CustomSegmentedControl;

class WatchOptionCellDelegate {
 public:
  virtual ~WatchOptionCellDelegate() = default;
  virtual void notificationSegmentControlChanged(CustomSegmentedControl& segment) = 0;
  virtual void helpButtonClicked(const std::string& helpText) = 0;
  virtual void settingButtonClicked(int64_t tagValue) = 0;
};

class WatchOptionTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr double rowHeight = 60;
  WatchOptionTableCell();

  // The row for the item: its control options (or its button) by tag, its title, and the
  // control on its first option when the status is true, else on the second.
  void configure(const AppTrackingItem& item);
  // Enabled at alpha 1.0, disabled at 0.5.
  void setSegmentEnabled(bool enabled);
  void highlightSettingButton();

  std::shared_ptr<CustomImageThemeButton> helpButton;
  std::shared_ptr<platform::ui::Label> settingsTitleLabel;
  std::shared_ptr<CustomSegmentedControl> notificationSegmentControl;
  std::shared_ptr<platform::ui::Button> settingButton;
  std::weak_ptr<WatchOptionCellDelegate> delegate;
  bool notificationStatus = false;
};

class WatchSettingsTableCell : public platform::ui::TableViewCell {
 public:
  WatchSettingsTableCell();
  std::shared_ptr<platform::ui::Label> watchSettingLabel;
};

class WatchSettingsViewController : public BaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public WatchOptionCellDelegate {
 public:
  static constexpr const char* screenName = "PROFILE_WATCH_SETTINGS";
  static constexpr const char* saveAction = "APP_AND_WATCH_SETTING_SAVE_ACTION";
  static constexpr const char* saveScreenName = "PROFILE_APP_WATCH_SETTINGS";

  WatchSettingsViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return WatchOptionTableCell::rowHeight;
  }

  void notificationSegmentControlChanged(CustomSegmentedControl& segment) override;
  void helpButtonClicked(const std::string& helpText) override;
  void settingButtonClicked(int64_t tagValue) override;
  void saveButtonAction();
  void setUpSaveButton();
  // The title and message of a row's help, by its title; empty for a title of no app row.
  std::pair<std::string, std::string> helpContent(const std::string& text);

  std::shared_ptr<platform::ui::TableView> watchSettingsTableView;
  std::shared_ptr<platform::ui::Label> watchSettingsInfoLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<WatchSettingsViewModel> viewModel;

 private:
  std::shared_ptr<platform::ui::BarButtonItem> saveButton_;
};

}  // namespace vantaline
