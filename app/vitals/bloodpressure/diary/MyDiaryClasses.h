// Registers the diary's screens and views by the names the storyboards use.
#pragma once

namespace platform::ui {
class ClassRegistry;
}

namespace vantaline {

void registerMyDiaryClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
