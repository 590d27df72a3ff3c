#include "vitals/sleep/history/SleepHistoryGraphView.h"

namespace vantaline {

void SleepHistoryGraphView::updateForExpansion() {
  setNeedsLayout();
  setNeedsDisplay();
}

}  // namespace vantaline
