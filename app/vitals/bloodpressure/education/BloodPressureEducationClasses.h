// Registers the blood-pressure education and AFib screens, pop-ups and cells by their class
// names, so that scenes and nibs can build them.
#pragma once

#include "ui/PlatformUiForward.h"

namespace vantaline {

void registerBloodPressureEducationClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
