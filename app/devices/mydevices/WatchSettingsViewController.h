// WatchSettingsViewController: the watch settings screen ("PROFILE_WATCH_SETTINGS", storyboard
// "Profile"), pushed from a registered watch's details. One row per option of the view model:
// the all-notifications switch with the five app switches below it (disabled while it is off),
// the time, distance and date formats, and the buttons to the watch reminders, the automatic
// sleep and the events. Save (enabled while the rows differ from the stored record) saves, sends
// the settings to a paired watch and uploads the profile; Back drops the changes.
//
// Each row is an AppSettingsTableCell laid out by its item's tag. WatchSettingsTableCell: a plain
// one-label row for the settings screens. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/mydevices/WatchSettingsViewModel.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "settings/AppSettingsTableCell.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;

class WatchSettingsTableCell : public platform::ui::TableViewCell {
 public:
  WatchSettingsTableCell();
  std::shared_ptr<platform::ui::Label> watchSettingLabel;
};

class WatchSettingsViewController : public BaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public AppNotificationTableViewCellDelegate {
 public:
  static constexpr const char* screenName = "PROFILE_WATCH_SETTINGS";
  static constexpr const char* saveAction = "APP_AND_WATCH_SETTING_SAVE_ACTION";
  static constexpr const char* saveScreenName = "PROFILE_APP_WATCH_SETTINGS";
  static constexpr double rowHeight = 60;

  WatchSettingsViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return rowHeight;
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
