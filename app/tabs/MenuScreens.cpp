#include "tabs/MenuScreens.h"

#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerMenuScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HeartEducationViewController>("HeartEducationViewController");
  registry.registerClass<IdeasViewController>("IdeasViewController");
  registry.registerClass<AfibReportViewController>("AfibReportViewController");
}

}  // namespace vantaline
