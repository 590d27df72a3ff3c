#include "screen/RoutedScreens.h"

#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerRoutedScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<ShareReportViewController>("ShareReportViewController");
  registry.registerClass<ShareReportOptionsViewController>("ShareReportOptionsViewController");
  registry.registerClass<TDMigratedDevicesListViewController>(
      "TDMigratedDevicesListViewController");
  registry.registerClass<HistoryDataMigrateViewController>("HistoryDataMigrateViewController");
  registry.registerClass<ZLTIntroductionViewController>("ZLTIntroductionViewController");
}

}  // namespace vantaline
