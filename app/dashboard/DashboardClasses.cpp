#include "dashboard/DashboardClasses.h"

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DisabledView.h"
#include "dashboard/overview/OverviewCards.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerDashboardViewClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<DashboardTilesView>("DashboardTilesView");
  registry.registerClass<CustomTileButton>("CustomTileButton");
  registry.registerClass<DisabledView>("DisabledView");
  registerOverviewClasses();
}

}  // namespace vantaline
