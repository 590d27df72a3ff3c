#include "ui/ViewClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "shell/CustomLineLabel.h"

namespace vantaline {

void registerViewClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<CustomLineLabel>("CustomLineLabel");
}

}  // namespace vantaline
