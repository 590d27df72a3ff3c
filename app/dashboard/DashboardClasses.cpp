/*
 * Enters the dashboard's view classes in the shared registry by name, then has
 * registerOverviewClasses() add its own.
 */
#include "dashboard/DashboardClasses.h"

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DisabledView.h"
#include "dashboard/EKGAndBpCell.h"
#include "dashboard/overview/OverviewCards.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerDashboardViewClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<DashboardTilesView>("DashboardTilesView");
  registry.registerClass<CustomTileButton>("CustomTileButton");
  registry.registerClass<DisabledView>("DisabledView");
  // This cell is made by its create() function with a starting frame, so it is registered with a
  // closure of its own.
  registry.add("EKGAndBpCell", typeid(EKGAndBpCell), [] {
    return std::static_pointer_cast<platform::Object>(
        EKGAndBpCell::create(platform::ui::Rect(0, 0, 375, 420)));
  });
  registerOverviewClasses();
}

}  // namespace vantaline
