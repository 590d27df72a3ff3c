#include "dashboard/DashboardClasses.h"

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerDashboardViewClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<DashboardTilesView>("DashboardTilesView");
  registry.registerClass<CustomTileButton>("CustomTileButton");
}

}  // namespace vantaline
