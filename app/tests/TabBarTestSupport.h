// The main tab bar as a test sets it up with screens of its own: the tabs labelled as the app's
// own build labels them, and a check that every drawn tab shows its title and picture.
#pragma once

#include <cstddef>
#include <vector>

namespace vantaline {
class DashboardTabBarViewController;
}

namespace apptest {

// Gives the tabs already set on the tab bar what the app's own build gives its tabs: the title,
// pictures and screen title of the shipped entry at each position. With the extended layout and
// four tabs, the disabled placeholder under the more-menu button is added as the fifth, as the
// app has it. Call before the tab bar is shown.
void labelTabsAsShipped(vantaline::DashboardTabBarViewController& tabs);

// The positions of the drawn tabs that show no title or no picture, the placeholder and the
// platform's "More" slot aside.
std::vector<size_t> blankTabs(const vantaline::DashboardTabBarViewController& tabs);

// Which of the bar's five slots look selected in the bar as drawn: a slot filled with the
// selection blue, or a title drawn in it.
std::vector<size_t> slotsLookingSelected(const vantaline::DashboardTabBarViewController& tabs);

}  // namespace apptest
