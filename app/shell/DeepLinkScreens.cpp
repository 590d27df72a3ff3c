/*
 * Fills the shared class registry, so that deep links can find the ECG history and daily report
 * screens by name.
 */
#include "shell/DeepLinkScreens.h"

#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerDeepLinkScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registerHistoryEKGScreenClasses(registry);
  registry.registerClass<DailyReportViewController>("DailyReportViewController");
}

}  // namespace vantaline
