// Registers the sleep screens and views by the names storyboards and nibs give them.
#pragma once

namespace vantaline {

void registerSleepClasses();

}  // namespace vantaline
