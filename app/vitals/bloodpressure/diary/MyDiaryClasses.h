// Registers the diary's screens and views by the names the storyboards use.
#pragma once

#include "ui/PlatformUiForward.h"

namespace vantaline {

void registerMyDiaryClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
