// Two- and three-choice switches whose unchosen choices show only their words: for each shown
// segmented control under a view, the segments that are not chosen must draw an edge that stands
// out from what lies inside them, or they read as loose words beside one button.
#pragma once

#include <string>
#include <vector>

namespace platform::ui {
class View;
}

namespace apptest {

// One line for each unchosen segment of a shown segmented control under `root` (the root
// included) whose left or top edge, drawn over white, looks the same as the inside of the
// segment: the control's options and the segment's title.
std::vector<std::string> bareSegments(platform::ui::View& root);

}  // namespace apptest
