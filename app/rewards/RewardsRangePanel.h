// The range panel of the rewards history's two lists: a CustomReadingsDateSelectionView laid over
// the list (300 points high, the list's width), hidden, its Cancel shown, its Set and Cancel
// handed to the list (held weakly).
#pragma once

#include <memory>

#include "history/CustomReadingsDateSelectionView.h"
#include "platform/ui/TableView.h"

namespace vantaline::rewardsrangepanel {

// A hidden panel over the list, added to `content`.
inline std::shared_ptr<CustomReadingsDateSelectionView> make(platform::ui::View& content,
                                                             const platform::ui::TableView& list,
                                                             ScreenType type) {
  auto panel = CustomReadingsDateSelectionView::create(
      platform::ui::Rect(list.frame().origin.x, list.frame().origin.y, list.frame().width(), 300));
  content.addSubview(panel);
  panel->screenType = type;
  panel->setHidden(true);
  if (panel->cancelButton)
    panel->cancelButton->setHidden(false);
  return panel;
}

// Keeps the panel over the list as the view lays out.
inline void place(CustomReadingsDateSelectionView& panel, const platform::ui::TableView& list) {
  const auto frame = list.frame();
  panel.setFrame(platform::ui::Rect(frame.origin.x, frame.origin.y, frame.width(), 300));
}

template <class List>
void connect(CustomReadingsDateSelectionView& panel,
             const std::shared_ptr<List>& list,
             void (List::*set)(platform::Date, platform::Date),
             void (List::*cancel)()) {
  std::weak_ptr<List> weak = list;
  panel.didSetDates = [weak, set](platform::Date start, platform::Date end) {
    if (auto owner = weak.lock())
      ((*owner).*set)(start, end);
  };
  panel.didCancelDateSetView = [weak, cancel] {
    if (auto owner = weak.lock())
      ((*owner).*cancel)();
  };
}

}  // namespace vantaline::rewardsrangepanel
