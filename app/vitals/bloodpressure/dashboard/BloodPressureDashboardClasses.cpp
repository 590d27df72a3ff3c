/*
 * Ties six view controllers and cells to string names in the registry the caller passes in; it
 * keeps no state, and the names go into that registry alone.
 */
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"
#include "vitals/bloodpressure/dashboard/MorningEveningPopUpViewController.h"
#include "vitals/bloodpressure/dashboard/UnderstandBPReadingsViewControllers.h"
#include "vitals/bloodpressure/dashboard/UnderstandReadingCells.h"

namespace vantaline {

void registerBloodPressureDashboardClasses(platform::ui::ClassRegistry& registry) {
  // The strings repeat the C++ class names by hand: after a class is renamed the old string still
  // compiles, and lookups by name go on needing the old one.
  registry.registerClass<AddReadingViewController>("AddReadingViewController");
  registry.registerClass<MorningEveningPopUpViewController>("MorningEveningPopUpViewController");
  registry.registerClass<UnderstandReadingCell>("UnderstandReadingCell");
  registry.registerClass<UnderstandReadingInfoCell>("UnderstandReadingInfoCell");
  registry.registerClass<UnderstandESHBPReadingsViewController>(
      "UnderstandESHBPReadingsViewController");
  registry.registerClass<UnderstandJSHBPReadingsViewController>(
      "UnderstandJSHBPReadingsViewController");
}

}  // namespace vantaline
