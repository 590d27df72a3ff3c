#include "account/AppAndWatchSettingsViewController.h"

#include "analytics/WQAnalytics.h"
#include "devices/telehealth/PartnerSettings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

constexpr const char* kLinkedAppsCell = "AppHealthTrackingTableCell";

std::string selectedRegionCode() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings ? settings->regionCode : std::string();
}

}  // namespace

AppAndWatchSettingsViewController::AppAndWatchSettingsViewController() {
  declareOutlet("appSettingsTableView", appSettingsTableView);
}

void AppAndWatchSettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
  if (!appSettingsTableView)
    return;
  appSettingsTableView->registerCell(kLinkedAppsCell, [] {
    auto nib = platform::ui::Storyboard::nibNamed(kLinkedAppsCell);
    auto cell = nib ? std::dynamic_pointer_cast<AppHealthTrackingTableCell>(
                          nib->instantiateNib(kLinkedAppsCell, nullptr))
                    : nullptr;
    return cell ? cell : std::make_shared<AppHealthTrackingTableCell>();
  });
  auto me = std::dynamic_pointer_cast<AppAndWatchSettingsViewController>(shared_from_this());
  appSettingsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  appSettingsTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  appSettingsTableView->reloadData();
}

std::shared_ptr<platform::ui::TableViewCell> AppAndWatchSettingsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath) {
  auto cell = std::dynamic_pointer_cast<AppHealthTrackingTableCell>(
      table.dequeueReusableCell(kLinkedAppsCell));
  if (!cell)
    cell = std::make_shared<AppHealthTrackingTableCell>();
  const std::string region = selectedRegionCode();
  if (cell->tandryAppView)
    cell->tandryAppView->setHidden(region != "AS");
  if (cell->zltView) {
    auto display = RegionAppDisplaySettingsConfiguration::selected();
    cell->zltView->setHidden(
        !(display && display->isZLTEnabled && UserProfileManager::isCloudFeatureEnabled()));
  }
  if (cell->appleHealthView)
    cell->appleHealthView->setHidden(platform::ui::Screen::main().userInterfaceIdiom() ==
                                     platform::ui::UserInterfaceIdiom::pad);
  cell->delegate = std::dynamic_pointer_cast<AppHealthTrackingCellDelegate>(shared_from_this());
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

void AppAndWatchSettingsViewController::zltButtonTapped() {
  WQAnalytics::shared().trackAction(zltAction, screenName, {});
  if (ZLTManager::isLinked())
    showZLTShareData(ZLTShareViewType::settings);
  else
    showZLTIntroduction();
}

void AppAndWatchSettingsViewController::tandryButtonTapped() {
  const std::string region = selectedRegionCode();
  if (region != "AS" && region != "EU" && region != "ME" && region != "AF")
    return;
  WQAnalytics::shared().trackAction(tandryAction, screenName, {});
  showHistoryDataMigrate();
}

void AppAndWatchSettingsViewController::performSegueWithIdentifier(const std::string& identifier,
                                                                   platform::Object* sender) {
  performSegue(identifier, sender);
}

}  // namespace vantaline
