// AppAndWatchSettingsViewController: the app and watch settings screen
// ("PROFILE_APP_WATCH_SETTINGS", storyboard "Profile", opened by the profile tab's option). Its
// sections: the notification switches (general, sync-complete, insights), the daily report, the
// AFib notification (only with a paired ppw device), one tracking row per dashboard vital, and the
// linked apps row (the health store, the partner record service where offered, the older app in
// Asia); on a tablet in North America that row opens the watch settings instead, and a tablet
// without the partner service has no linked apps row. Each switch is stored when switched;
// leaving the screen (back, a pushed screen, another tab) saves the state, then uploads the
// profile. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AppAndWatchSettingsViewModel.h"
#include "health/AppTrackingCells.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "settings/AppSettingsTableCell.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class AppAndWatchSettingsViewController : public BaseViewController,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate,
                                          public AppNotificationTableViewCellDelegate,
                                          public AppTrackingTableViewCellDelegate,
                                          public AppHealthTrackingCellDelegate {
 public:
  static constexpr const char* screenName = "PROFILE_APP_WATCH_SETTINGS";
  static constexpr const char* zltAction = "APP_AND_WATCH_SETTING_ZLT_ACTION";
  static constexpr const char* tandryAction = "APP_AND_WATCH_SETTING_TANDRY_APP_ACTION";
  static constexpr const char* lastVitalMessage = "app_setting_alert_message";
  enum Section { notifications = 0, dailyReport, afibDetection, tracking, linkedApps, spacer };
  // The control tags of the switch rows.
  enum SwitchTag {
    generalTag = 0,
    syncCompleteTag = 1,
    insightsTag = 2,
    dailyReportTag = 3,
    afibTag = 5
  };

  AppAndWatchSettingsViewController();

  std::shared_ptr<platform::ui::Label> appSettingsLabel;
  std::shared_ptr<platform::ui::TableView> settingsTableview;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::optional<AppAndWatchSettingsViewModel> viewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void backAction() override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

  // A switch row's control changed (by its tag).
  void notificationSegmentControlChanged(CustomSegmentedControl& segment) override;
  // A tracking row's control changed: stored at once; the last tracked vital stays on (with the
  // alert), and weight off takes muscle and fat with it.
  void trackingSegmentChanged(CustomSegmentedControl& segment,
                              const std::optional<AppTrackingItem>& item) override;
  // The help pop-up of the row with that title.
  void helpButtonClicked(const std::string& helpText) override;
  // The help pop-up's title and message for a row title.
  static std::pair<std::string, std::string> helpContent(const std::string& helpText);

  // The partner service: its sharing screen for a user with a partner status on record or once
  // its introduction was shown, else its introduction.
  void zltButtonTapped() override;
  // The older app's history, in Asia and in Europe, the Middle East and Africa.
  void tandryButtonTapped() override;
  void performSegueWithIdentifier(const std::string& identifier, platform::Object* sender) override;

 private:
  bool isPadInNorthAmerica() const;
  bool hasPPWDevice_ = false;
  bool muscleFatAvailable_ = false;
  void reloadTable(double delay);
  void showLastVitalAlert();
  void enableRightButton();
  std::shared_ptr<platform::ui::TableViewCell> switchCell(platform::ui::TableView& table,
                                                          platform::ui::IndexPath ip);
  std::shared_ptr<platform::ui::TableViewCell> trackingCell(platform::ui::TableView& table,
                                                            int row);
  std::shared_ptr<platform::ui::TableViewCell> linkedAppsCell(platform::ui::TableView& table);
};

}  // namespace vantaline
