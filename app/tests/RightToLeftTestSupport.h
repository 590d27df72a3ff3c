// Checks of a card laid out right to left: what a user sees of a view, and columns whose texts
// end on one right edge, right of what stands in the other column.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace apptest {

// What the user sees of a view, in the window: a label's drawn text, a button's title, or else
// the view's frame.
inline platform::ui::Rect seenInWindow(platform::ui::View& view) {
  if (auto label = dynamic_cast<const platform::ui::Label*>(&view))
    return label->convertRectTo(label->drawnTextRect(), nullptr);
  if (auto button = dynamic_cast<platform::ui::Button*>(&view);
      button && !button->currentTitle().empty())
    return seenInWindow(*button->titleLabel());
  return view.convertRectTo(view.bounds(), nullptr);
}

// A column of a card laid out right to left: its texts (a caption, the value and the lines under
// it) end on one right edge, all of them right of what stands in the other column.
struct RightToLeftColumn {
  const char* name;
  std::vector<platform::ui::View*> texts;
  platform::ui::View* other;
};

inline void expectColumnsRightToLeft(std::initializer_list<RightToLeftColumn> columns) {
  for (const auto& column : columns) {
    SCOPED_TRACE(column.name);
    // A button places its title in its own layout.
    for (auto* view : column.texts)
      view->layoutIfNeeded();
    column.other->layoutIfNeeded();
    ASSERT_FALSE(column.other->isHidden());
    const auto other = seenInWindow(*column.other);
    ASSERT_GT(other.width(), 0);
    const double edge = seenInWindow(*column.texts.front()).maxX();
    for (auto* text : column.texts) {
      ASSERT_FALSE(text->isHidden());
      const auto seen = seenInWindow(*text);
      ASSERT_GT(seen.width(), 0);
      EXPECT_NEAR(seen.maxX(), edge, 1) << seen.minX() << "-" << seen.maxX() << " off the column";
      EXPECT_GE(seen.minX(), other.maxX()) << "runs into the other column";
    }
  }
}

}  // namespace apptest
