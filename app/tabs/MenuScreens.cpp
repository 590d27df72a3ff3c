/*
 * Ties three screen class names to their types in the platform's shared class registry, so that a
 * screen can be looked up by its name.
 */
#include "tabs/MenuScreens.h"

#include "insights/HeartEducationViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "tabs/IdeasViewController.h"

namespace vantaline {

void registerMenuScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HeartEducationViewController>("HeartEducationViewController");
  registry.registerClass<IdeasViewController>("IdeasViewController");
  registry.registerClass<AfibReportViewController>("AfibReportViewController");
}

}  // namespace vantaline
