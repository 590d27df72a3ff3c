// SleepHistoryGraphView: the graph of the extended sleep history. isExpand tells whether it is
// shown full screen; updateForExpansion() redraws it for the current expansion. Main thread only.
#pragma once

#include "platform/ui/View.h"

namespace vantaline {

class SleepHistoryGraphView : public platform::ui::View {
 public:
  using View::View;

  bool isExpand = false;

  virtual void updateForExpansion();
};

}  // namespace vantaline
