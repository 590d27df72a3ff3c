// EKGCombinedCell: what the ECG dashboard view needs of the combined blood-pressure and ECG card
// (the dashboard's EKGAndBpCell): its five tap closures, its configuration with the dashboard's
// blood-pressure view model and the views the tutorial steps point at. The view dequeues the card
// by the class name "EKGAndBpCell". Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"

namespace vantaline {

class BloodPressureDashboardViewModel;

class EKGCombinedCell : public platform::ui::TableViewCell {
 public:
  using Action = std::function<void()>;
  static constexpr const char* reuseIdentifier = "EKGAndBpCell";

  Action bpLevelBtnActionBlock;
  Action addManualReadingActionBlock;
  Action howToRecordEKGBtnActionBlock;
  Action showFullEKGGraphView;
  Action quickTipsButtonActionBlock;

  virtual void configure(BloodPressureDashboardViewModel* bpViewModel) = 0;

  // The card's parts, top to bottom: the blood-pressure part, the trace (its heading and heart
  // rate over the strip) when a recording is drawn, the row of its two buttons. The row that
  // shows the card is as tall as they are, so that its buttons and trace take touches.
  static constexpr double kTraceTop = 196;
  static constexpr double kTraceHeadingHeight = 54;
  static constexpr double kButtonsRowHeight = 46;
  // The strip: a seventh of the screen's height, at least 113 pt (200 pt on the pad).
  static double stripHeight();
  static double cardHeight(bool showsTrace);
  // Shows the blood-pressure part with no space above it.
  virtual void showBloodPressureView() {}
  // The tutorial steps' targets; null when the card has none.
  virtual std::shared_ptr<platform::ui::View> guideLinesView() const { return nullptr; }
  virtual std::shared_ptr<platform::ui::View> bpReadingsStackView() const { return nullptr; }
  virtual std::shared_ptr<platform::ui::View> ekgGraphTargetView() const { return nullptr; }
};

}  // namespace vantaline
