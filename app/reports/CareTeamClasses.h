// registerCareTeamClasses: the care-team screens (list, send report, recipients, add member,
// tutorial) and the rows and section views its storyboard
// and nibs name, by class name.
#pragma once

namespace platform::ui {
class ClassRegistry;
}

namespace vantaline {

void registerCareTeamClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
