#include "vitals/sleep/SleepClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/sleep/DuskletUsageInstructionsViewController.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/HistorySleepViewController.h"
#include "vitals/sleep/settings/AutoSleepViewController.h"

namespace vantaline {

void registerSleepClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HistorySleepExtendedViewController>("HistorySleepExtendedViewController");
  registerHistorySleepScreenClasses(registry);
  registry.registerClass<AutoSleepViewController>("AutoSleepViewController");
  registry.registerClass<DuskletUsageInstructionsViewController>(
      "DuskletUsageInstructionsViewController");
}

}  // namespace vantaline
