// registerViewClasses: enters the app's own view classes (those that scenes and nibs name) in the
// class registry, so that scenes can make them by name. The composition root and the render
// command call it once.
#pragma once

#include "ui/PlatformUiForward.h"

namespace vantaline {

void registerViewClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
