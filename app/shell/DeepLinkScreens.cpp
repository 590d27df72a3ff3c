#include "shell/DeepLinkScreens.h"

#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerDeepLinkScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HistoryEKGViewController>("HistoryEKGViewController");
  registry.registerClass<DailyReportViewController>("DailyReportViewController");
}

}  // namespace vantaline
