// Registers the blood-oxygen screens and views by the names storyboards and nibs give them.
#pragma once

namespace vantaline {

void registerOxygenClasses();

}  // namespace vantaline
