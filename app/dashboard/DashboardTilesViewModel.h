// DashboardTilesViewModel: the tile configurations the dashboard's tile bar draws, made from the
// tiles VitalsFeatureManager offers. Each configuration is a "DashboardTileItems" entry with
// "isEnabled" set from the user's per-vital switches; the enabled tiles come first (each group in
// id order), and the overview tile is dropped when the user switched the overview off. It can
// watch the user's app settings and reload the tile bar once when they are edited.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserAppSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/NotificationToken.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/VitalsFeatureManager.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class DashboardTilesView;

// What the tile configurations are built from, read fresh for each use.
struct DashboardTileState {
  std::optional<FeatureType> overviewForm;
  bool overviewShownByRegion = false;
  std::optional<VitalsFeatureManager::ItemList> offeredTiles;
  std::optional<std::string> profileEmail;
  std::optional<UserAppSettings> appSettings;
};

class DashboardTilesViewModel {
 public:
  DashboardTilesViewModel();
  ~DashboardTilesViewModel();

  // The region's overview form and display, the offered tiles, the signed-in profile's address
  // and the user's app settings.
  static DashboardTileState currentTileState();

  // Fills vitalTracking from the user's app settings (a key met twice keeps the later value);
  // without settings nothing changes.
  void loadVitalTracking();
  void buildTileConfigs(const DashboardTileState& state);

  // A configuration with id 100 or 99 is enabled.
  bool isOverviewEnabled() const;
  // The temperature (109) or oxygen (110) configuration is enabled.
  bool isTemperatureEnabled() const;
  bool isOxygenEnabled() const;

  // Watches every app-settings record (when the state has a profile address): the first edit or
  // insertion (not a deletion alone) ends the watch and reloads dashboardTileView's tiles.
  void observeAppSettings(const DashboardTileState& state);
  bool isObservingAppSettings() const { return notificationToken.has_value(); }

  VitalsFeatureManager::ItemList tileConfigs;
  std::weak_ptr<DashboardTilesView> dashboardTileView;
  std::map<std::string, bool> vitalTracking;
  std::optional<std::vector<ConnectedDevice>> getAllDevices;

  // Reads "isEnabled" of a configuration: true only for the Bool true.
  static bool isEnabled(const platform::Dictionary& config);

 private:
  bool hasEnabledTile(int64_t id) const;
  void stopObserving();

  std::optional<platform::db::NotificationToken> notificationToken;
  std::shared_ptr<platform::db::Database> observedDatabase_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantaline
