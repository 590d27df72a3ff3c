// Registers the screens and cells of the blood-pressure dashboard views by their class names, so
// that scenes and tables can build them.
#pragma once

#include "ui/PlatformUiForward.h"

namespace vantaline {

void registerBloodPressureDashboardClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
