// AppAndWatchSettingsViewController: the app and watch settings screen
// ("PROFILE_APP_WATCH_SETTINGS", storyboard "Profile"). For now it holds the row of the linked
// apps: the health store (the segue "LinkedAppsViewController" to the linked-apps screen), the
// partner record service (shown where the region offers it to a user who keeps data in the cloud)
// and the older app (shown in the Asian region). The health-store entry is hidden on a tablet. Main
// thread only.
#pragma once

#include <memory>
#include <string>

#include "health/AppTrackingCells.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class AppAndWatchSettingsViewController : public BaseViewController,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate,
                                          public AppHealthTrackingCellDelegate {
 public:
  static constexpr const char* screenName = "PROFILE_APP_WATCH_SETTINGS";
  static constexpr const char* zltAction = "APP_AND_WATCH_SETTING_ZLT_ACTION";
  static constexpr const char* tandryAction = "APP_AND_WATCH_SETTING_TANDRY_APP_ACTION";
  static constexpr double linkedAppsRowHeight = 144;

  AppAndWatchSettingsViewController();

  std::shared_ptr<platform::ui::TableView> appSettingsTableView;

  void viewDidLoad() override;

  // The row of the linked apps.
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return linkedAppsRowHeight;
  }

  // The partner service: its settings for a linked user, else its introduction.
  void zltButtonTapped() override;
  // The older app's data import, for a country of the regions "AS", "EU", "ME" or "AF".
  void tandryButtonTapped() override;
  void performSegueWithIdentifier(const std::string& identifier, platform::Object* sender) override;
};

}  // namespace vantaline
