// Registers the temperature screens, views and cells that storyboards and nibs name.
#pragma once

namespace vantaline {

void registerTemperatureClasses();

}  // namespace vantaline
