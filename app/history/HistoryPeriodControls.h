// The controls the compact histories share above their graphs: the period selector (week, month,
// custom range; bold 13, black titles, the chosen one on "#3C4249"), the carets and blue title
// buttons of the period row and the goal pair (the pencil alone and "def_add_goal" /
// "def_edit_goal"). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomAddOrEditButton;
class CustomSegmentedControl;

std::shared_ptr<CustomSegmentedControl> makeHistoryPeriodControl(platform::ui::Rect frame);
// A title in "#0168B5".
std::shared_ptr<platform::ui::Button> makeHistoryPeriodButton(const std::string& title,
                                                              platform::ui::Rect frame);
// The previous (next false) or next period caret: the blue chevron of the blood-pressure
// history's period row, spoken as "def_previous" / "def_next".
std::shared_ptr<platform::ui::Button> makeHistoryPeriodCaret(bool next, platform::ui::Rect frame);
// The pencil without a title, in both modes.
std::shared_ptr<CustomAddOrEditButton> makeHistoryGoalIconButton(platform::ui::Rect frame);
// The add or edit goal link, its title against its left edge, beside the pencil before it.
std::shared_ptr<CustomAddOrEditButton> makeHistoryGoalButton(platform::ui::Rect frame);
// Places the goal pair at the right end of its row (rowWidth wide, height high): the link as wide
// as its title (at most 120 points, a longer title wraps) and ending 8 points before the row ends,
// where a phone's graph under it shows the end of its expand picture; the pencil (32 points) just
// before the link. So the pair keeps to the right margin whatever the title's length.
void layOutHistoryGoalButtons(CustomAddOrEditButton& pencil,
                              CustomAddOrEditButton& link,
                              double rowWidth,
                              double height);
// The button over a compact history's graph that turns the graph full screen and back: the expand
// picture, and while selected (the graph full screen) the collapse picture, the way back.
std::shared_ptr<platform::ui::Button> makeHistoryGraphExpandButton(platform::ui::Rect frame);

}  // namespace vantaline
