// QuorelTableHeaderView: the column titles above the single measurements of a Quorel reading:
// the measurement number, systolic and diastolic with their unit, and pulse. Its content comes
// from the nib "QuorelTableHeaderView"; a nib without one of the four labels is a programming
// error. Main thread.
#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class QuorelTableHeaderView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "QuorelTableHeaderView";

  QuorelTableHeaderView();

  std::shared_ptr<platform::ui::Label> recordingLabel;
  std::shared_ptr<platform::ui::Label> sysWithUnitLabel;
  std::shared_ptr<platform::ui::Label> diaWithUnitLabel;
  std::shared_ptr<platform::ui::Label> bpmLabel;

  // Lets `table` dequeue headers built from the nib under reuseIdentifier.
  static void registerIn(platform::ui::TableView& table);
  // The four titles, the pulse title in upper case.
  void showTitles();
};

}  // namespace vantaline
