/*
 * Builds each control as a fresh object with its look already set. The factories keep no reference
 * and set no tap action, so the calling screen owns the controls, wires them and places them.
 * layOutHistoryGoalButtons alone works on existing controls, the pencil and the link from the two
 * goal factories. It computes their frames once from the row's width and the link's current title,
 * so it has to run again when either changes.
 */
#include "history/HistoryPeriodControls.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<CustomSegmentedControl> makeHistoryPeriodControl(platform::ui::Rect frame) {
  auto control = std::make_shared<CustomSegmentedControl>(frame);
  control->setOptions("week_history_label|month_history_label|custom_history_label");
  control->font = fontNamed("Lato-Bold", 13);
  control->setTextColor(platform::graphics::Color::black());
  control->setSelectorColor(colorFromHexString("#3C4249", 1));
  return control;
}

std::shared_ptr<platform::ui::Button> makeHistoryPeriodButton(const std::string& title,
                                                              platform::ui::Rect frame) {
  auto button = std::make_shared<platform::ui::Button>(frame);
  button->setTitle(title);
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  return button;
}

std::shared_ptr<platform::ui::Button> makeHistoryPeriodCaret(bool next, platform::ui::Rect frame) {
  auto button = std::make_shared<platform::ui::Button>(frame);
  // Drawn as small as its arrow; it takes touches 44 x 44 pt.
  button->minimumTouchSize = {44, 44};
  button->setImage(platform::ui::imageNamed(next ? "Go" : "Back"));
  button->accessibilityLabel = localized(next ? "def_next" : "def_previous");
  return button;
}

std::shared_ptr<CustomAddOrEditButton> makeHistoryGoalIconButton(platform::ui::Rect frame) {
  auto button = std::make_shared<CustomAddOrEditButton>(frame);
  button->setAddTitle(std::nullopt);
  button->setEditTitle(std::nullopt);
  // The button shows the picture of its mode (goal or none), so both modes get the blue pencil.
  for (auto set :
       {&CustomAddOrEditButton::setAddDayImage, &CustomAddOrEditButton::setAddNightImage,
        &CustomAddOrEditButton::setEditDayImage, &CustomAddOrEditButton::setEditNightImage})
    ((*button).*set)("HistoryEditGoal");
  return button;
}

std::shared_ptr<CustomAddOrEditButton> makeHistoryGoalButton(platform::ui::Rect frame) {
  auto button = std::make_shared<CustomAddOrEditButton>(frame);
  button->setAddTitle("def_add_goal");
  button->setEditTitle("def_edit_goal");
  // The title starts at the button's left edge, beside the pencil button laid out before it.
  button->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  return button;
}

void layOutHistoryGoalButtons(CustomAddOrEditButton& pencil,
                              CustomAddOrEditButton& link,
                              double rowWidth,
                              double height) {
  constexpr double kLinkWidth = 120;
  constexpr double kPencilWidth = 32;
  constexpr double kEndInset = 8;
  // Held at 0 so that a row narrower than the inset, such as one with no width yet, yields no
  // negative position.
  const double end = std::max(0.0, rowWidth - kEndInset);
  // The widest frame first: the title's width is measured within it, wrapped when it is longer.
  link.setFrame(platform::ui::Rect(std::max(0.0, end - kLinkWidth), 0, kLinkWidth, height));
  // In a row 300 wide, end is 292: a title 70 wide puts the link at 222 and the pencil at 190. A
  // title wanting 150 is held to 120, so the link starts at 172 and the pencil at 140.
  const double width = std::min(kLinkWidth, link.intrinsicContentSize().width);
  const double x = std::max(0.0, end - width);
  link.setFrame(platform::ui::Rect(x, 0, width, height));
  // Comes last because it hangs on the link's final x, known only once the title has been
  // measured.
  pencil.setFrame(platform::ui::Rect(std::max(0.0, x - kPencilWidth), 0, kPencilWidth, height));
}

std::shared_ptr<platform::ui::Button> makeHistoryGraphExpandButton(platform::ui::Rect frame) {
  auto button = std::make_shared<platform::ui::Button>(frame);
  button->setImage(platform::ui::imageNamed("HistoryExpand"));
  // The second picture belongs to the selected state, so the screen switches pictures by setting
  // the button's selected flag alone.
  button->setImage(platform::ui::imageNamed("HistoryCollapse"),
                   platform::ui::ControlState::selected);
  return button;
}

}  // namespace vantaline
