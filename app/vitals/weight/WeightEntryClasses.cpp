#include "vitals/weight/WeightEntryClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/weight/AddWeightViewController.h"

namespace vantaline {

void registerWeightEntryClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AddWeightViewController>("AddWeightViewController");
}

}  // namespace vantaline
