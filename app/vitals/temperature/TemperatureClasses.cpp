/*
 * Ties the class names written in storyboards and nibs to their C++ types in the shared registry.
 * Each string must match the name used there exactly, since the compiler does not check it against
 * the type beside it.
 */
#include "vitals/temperature/TemperatureClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/temperature/AddManualTemperatureViewController.h"
#include "vitals/temperature/HistoryTemperatureViewController.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace vantaline {

void registerTemperatureClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AddManualTemperatureViewController>("AddManualTemperatureViewController");
  registry.registerClass<HistoryTemperatureViewController>("HistoryTemperatureViewController");
  registry.registerClass<HistoryTemperatureTableViewCell>("HistoryTemperatureTableViewCell");
  registry.registerClass<OverviewTemperatureCollectionCell>("OverviewTemperatureCollectionCell");
}

}  // namespace vantaline
