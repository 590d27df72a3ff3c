/*
 * Puts the weight screens and the reading cells into the shared class registry under their text
 * names. It has to run before a storyboard that names one of them is loaded.
 */
#include "vitals/weight/WeightEntryClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/weight/AddWeightViewController.h"
#include "vitals/weight/MeasurementReadingsCells.h"
#include "vitals/weight/UnderstandWeightReadingsViewController.h"

namespace vantaline {

void registerWeightEntryClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AddWeightViewController>("AddWeightViewController");
  registry.registerClass<UnderstandWeightReadingsViewController>(
      "UnderstandWeightReadingsViewController");
  registerMeasurementReadingsCellClasses(registry);
}

}  // namespace vantaline
