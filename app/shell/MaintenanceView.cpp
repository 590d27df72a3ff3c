/*
 * Builds the maintenance cover and fills it with the selected region's page. create is the entry
 * point: it sets the frame, the stacking and the resizing, starts the page load and schedules the
 * removal of messages. A view constructed directly has none of this. loadMaintenancePage is meant
 * to run once per view, since each call adds another web view on top.
 */
#include "shell/MaintenanceView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/Color.h"
#include "platform/net/URL.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/CustomWebView.h"

namespace vantaline {

std::shared_ptr<MaintenanceView> MaintenanceView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<MaintenanceView>();
  view->setFrame(frame);
  view->setBackgroundColor(platform::graphics::Color::clear());
  view->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  // Above every screen the window shows, also those presented after the page came.
  view->layer()->zPosition = 1001;
  view->loadMaintenancePage();
  // The delay also catches messages raised during the first second. The block captures nothing, so
  // it runs even if the view is gone by then.
  platform::DispatchQueue::main()->asyncAfter(
      1.0, [] { platform::ui::MessagePresenter::shared().hideAll(); });
  return view;
}

void MaintenanceView::loadMaintenancePage() {
  // The screen bounds are only a starting size; pinning ties the web view to this view's edges.
  wkWebView = std::make_shared<CustomWebView>(platform::ui::Screen::main().bounds());
  addSubview(wkWebView);
  wkWebView->pinToSuperview();
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // With no region selected, or a region without this configuration, one built from an empty
  // dictionary answers instead.
  const RegionAppSupportConfiguration support =
      settings && settings->appSupportConfiguration
          ? *settings->appSupportConfiguration
          : RegionAppSupportConfiguration(platform::Dictionary{});
  const std::string address = support.maintenancePageURL();
  if (platform::net::URL::parse(address))
    wkWebView->load(address);
}

}  // namespace vantaline
