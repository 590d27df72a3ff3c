// The app's screens and views by class name: the composition root registers them with the
// platform's class registry (storyboards and nibs name them; screen names come from them).
#pragma once

namespace vantaline {

void registerAppClasses();

}  // namespace vantaline
