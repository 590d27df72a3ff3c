#include "shell/AppWeightDashboardServices.h"

#include "account/ProfileScreens.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

bool isBodyCompositionScalePaired() {
  if (!RegionSettingsManager::shared().isBCMDeviceSupported())
    return false;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "weight",
                         "paired scales not read: " + database.error().description());
    return false;
  }
  for (const char* included : {"272", "520"})
    if (ConnectedDevice::pairedDevices(included, "1", 1, true, **database))
      return true;
  return false;
}

namespace {

// Closes the goals screen the dashboard presented (the selected tile then reloads); a saved goal
// reloads the weight cards.
class DashboardGoalsAdapter : public GoalsViewControllerDelegate {
 public:
  explicit DashboardGoalsAdapter(std::weak_ptr<DashboardViewController> dashboard)
      : dashboard_(std::move(dashboard)) {}
  void dismissGoalsViewController() override {
    if (auto screen = dashboard_.lock())
      screen->dismissGoalsViewController();
  }
  void goalDidSaved() override {
    if (auto screen = dashboard_.lock())
      screen->reloadWeightViews(false);
  }

 private:
  std::weak_ptr<DashboardViewController> dashboard_;
};

}  // namespace

void installDashboardGoalsScreen() {
  DashboardViewController::goalsScreenSetUp() =
      [](platform::ui::ViewController& screen,
         const std::shared_ptr<DashboardViewController>& dashboard) {
        auto* goals = dynamic_cast<GoalsViewController*>(&screen);
        if (!goals)
          return;
        goals->viewType = ViewType::profile;
        // The goals screen holds its delegate weakly: the adapter of the latest goals screen
        // stays until the next one is opened.
        static std::shared_ptr<DashboardGoalsAdapter> adapter;
        adapter = std::make_shared<DashboardGoalsAdapter>(dashboard);
        goals->delegate = adapter;
      };
}

}  // namespace vantaline
