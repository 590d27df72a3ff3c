// The dashboard's view classes by the names the interface files and the theme give them.
#pragma once

namespace vantaline {

void registerDashboardViewClasses();

}  // namespace vantaline
