#include "vitals/oxygen/OxygenClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/oxygen/AddManualOxygenViewController.h"
#include "vitals/oxygen/HistoryBloodOxygenViewController.h"
#include "vitals/oxygen/OxygenReadingCells.h"

namespace vantaline {

void registerOxygenClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AddManualOxygenViewController>("AddManualOxygenViewController");
  registry.registerClass<HistoryBloodOxygenViewController>("HistoryBloodOxygenViewController");
  registry.registerClass<UnderstandOxygenReadingsViewController>(
      "UnderstandOxygenReadingsViewController");
  registry.registerClass<HistoryBloodOxygenTableViewCell>("HistoryBloodOxygenTableViewCell");
  registry.registerClass<OverviewOxygenCollectionCell>("OverviewOxygenCollectionCell");
}

}  // namespace vantaline
