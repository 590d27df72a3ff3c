// QuorelTableHeaderView: the column titles above the single measurements of a Quorel reading:
// the measurement number, systolic and diastolic with their unit, and pulse. Its content comes
// from the nib "QuorelTableHeaderView"; a nib without one of the four labels is a programming
// error. Main thread.
#pragma once

#include <array>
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

  // Room between a row's edge and its first and last column.
  static constexpr double sidePadding = 8;
  // Room above and below the tallest title in the band.
  static constexpr double verticalPadding = 8;
  // The band's height for `width`: the tallest of the four titles, wrapped in its column, with
  // the room above and below it.
  static double bandHeight(double width);
  // The four columns across `width` (number, systolic, diastolic, pulse) as x and width, inside
  // the side padding: the rows put their values in the same columns, under their titles.
  static std::array<std::pair<double, double>, 4> columns(double width);
  // The titles in their columns, centred from top to bottom in the band.
  void layoutSubviews() override;
};

}  // namespace vantaline
