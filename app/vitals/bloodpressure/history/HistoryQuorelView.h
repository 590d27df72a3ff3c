// HistoryQuorelView: the list of a Quorel reading's single measurements embedded in a history
// row: one 30-point row per measurement (time, systolic/diastolic, pulse) in measurement order
// under a header; its height constraint takes QuorelView's history height (0 without
// measurements). Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class HistoryQuorelView : public platform::ui::View {
 public:
  HistoryQuorelView();

  bool isViewForHistory = true;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewHeightConstraint;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::vector<std::shared_ptr<platform::ui::Label>> rowLabels;

  // Fills the rows from the reading's measurements and sets the height constraint.
  void configure(const BloodPressure& reading);
  // Lays the rows out inside the row's width.
  void applyEmbeddedLayout();
};

}  // namespace vantaline
