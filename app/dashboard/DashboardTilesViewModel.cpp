#include "dashboard/DashboardTilesViewModel.h"

#include <algorithm>

#include "dashboard/DashboardTilesView.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace tilesviewmodel {

constexpr int64_t kOverview = VitalsFeatureManager::overviewTile;
constexpr int64_t kExtendedOverview = VitalsFeatureManager::extendedOverviewTile;

bool isOverviewTile(const platform::Dictionary& config) {
  auto id = VitalsFeatureManager::itemID(config);
  return id == kOverview || id == kExtendedOverview;
}

std::shared_ptr<platform::db::Database> openDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/DashboardTilesViewModel",
                         "The database could not be opened: " + database.error().description());
    return nullptr;
  }
  return *database;
}

}  // namespace tilesviewmodel

DashboardTilesViewModel::DashboardTilesViewModel() {
  if (auto database = tilesviewmodel::openDatabase())
    getAllDevices = ConnectedDevice::devices(-1, -1, -1, true, *database);
  loadVitalTracking();
  buildTileConfigs(currentTileState());
}

DashboardTilesViewModel::~DashboardTilesViewModel() {
  *alive_ = false;
  stopObserving();
}

DashboardTileState DashboardTilesViewModel::currentTileState() {
  DashboardTileState state;
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  state.overviewForm = display->dashboardFeatures.overview;
  state.overviewShownByRegion = display->dashboardOverviewDisplayEnabled;
  state.offeredTiles = VitalsFeatureManager::shared().availableDashboardItems(false, false);
  const std::string email = UserProfileManager::currentUserEmail();
  if (auto profile = UserProfile::fetch(email))
    state.profileEmail = profile->emailAddress();
  state.appSettings = UserAppSettings::find(email);
  return state;
}

void DashboardTilesViewModel::loadVitalTracking() {
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  if (!settings)
    return;
  for (const VitalsTracking& tracking : settings->tracking())
    vitalTracking[tracking.key()] = tracking.value();
}

bool DashboardTilesViewModel::isEnabled(const platform::Dictionary& config) {
  const platform::Value* value = config.find("isEnabled");
  return value && value->isBool() && value->boolValue();
}

void DashboardTilesViewModel::buildTileConfigs(const DashboardTileState& state) {
  tileConfigs.clear();
  if (state.offeredTiles) {
    VitalsFeatureManager::ItemList configs = *state.offeredTiles;
    for (const auto& [key, on] : vitalTracking) {
      for (auto& config : configs) {
        const platform::Value* configKey = config.find("key");
        if (!configKey || !configKey->asString() || *configKey->asString() != key)
          continue;
        config.set("isEnabled", platform::Value(on));
        // The ECG switch also governs the blood-pressure-with-ECG tile, which shares its key.
        if (key != "ekg")
          break;
      }
    }
    // Enabled tiles first; each group keeps the offered (ascending id) order.
    std::stable_partition(configs.begin(), configs.end(), isEnabled);
    tileConfigs = std::move(configs);
  }
  if (!state.appSettings)
    return;
  const auto tracking = state.appSettings->tracking();
  const bool hasOverviewSwitch = std::any_of(tracking.begin(), tracking.end(),
                                             [](const auto& t) { return t.key() == "overview"; });
  if (hasOverviewSwitch) {
    std::erase_if(tileConfigs, [](const platform::Dictionary& config) {
      const platform::Value* enabled = config.find("isEnabled");
      return tilesviewmodel::isOverviewTile(config) && enabled && enabled->isBool() &&
             !enabled->boolValue();
    });
  } else if (state.overviewForm == FeatureType::EXTENDED && !state.overviewShownByRegion) {
    std::erase_if(tileConfigs, [](const platform::Dictionary& config) {
      return VitalsFeatureManager::itemID(config) == tilesviewmodel::kExtendedOverview;
    });
  }
}

bool DashboardTilesViewModel::hasEnabledTile(int64_t id) const {
  return std::any_of(tileConfigs.begin(), tileConfigs.end(), [id](const auto& config) {
    return VitalsFeatureManager::itemID(config) == id && isEnabled(config);
  });
}

bool DashboardTilesViewModel::isOverviewEnabled() const {
  return hasEnabledTile(tilesviewmodel::kOverview) ||
         hasEnabledTile(tilesviewmodel::kExtendedOverview);
}

bool DashboardTilesViewModel::isTemperatureEnabled() const {
  return hasEnabledTile(VitalsFeatureManager::temperatureTile);
}

bool DashboardTilesViewModel::isOxygenEnabled() const {
  return hasEnabledTile(VitalsFeatureManager::oxygenTile);
}

void DashboardTilesViewModel::stopObserving() {
  if (notificationToken)
    notificationToken->invalidate();
  notificationToken.reset();
  observedDatabase_.reset();
}

void DashboardTilesViewModel::observeAppSettings(const DashboardTileState& state) {
  stopObserving();
  if (!state.profileEmail)
    return;
  auto database = tilesviewmodel::openDatabase();
  if (!database)
    return;
  std::weak_ptr<bool> alive = alive_;
  observedDatabase_ = database;
  notificationToken = database->objects<UserAppSettings>().observe(
      [this, alive](const platform::db::CollectionChange& change) {
        if (alive.expired() || !*alive.lock())
          return;
        if (change.kind != platform::db::CollectionChange::Kind::update ||
            (change.insertions.empty() && change.modifications.empty()))
          return;
        stopObserving();
        if (auto view = dashboardTileView.lock())
          view->reloadTiles(true);
      });
}

}  // namespace vantaline
