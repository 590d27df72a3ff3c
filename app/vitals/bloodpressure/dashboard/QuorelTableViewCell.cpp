/*
 * Builds a table row from its nib, fills it with one measurement and lines its values up with the
 * header's titles. The layout pass takes the columns from the header class, so a change to the
 * split there moves titles and values together. Filling a row touches only the texts; positions
 * are left to layout.
 */
#include "vitals/bloodpressure/dashboard/QuorelTableViewCell.h"
#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"

#include <string>

#include "platform/foundation/NumberFormatter.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

namespace vantaline {

namespace quorelcell {

// One formatter for every cell, made on first use.
const platform::NumberFormatter& ordinalFormatter() {
  // Created once and never deleted, so the formatter stays usable even while other statics are
  // being destroyed at exit.
  static const auto* formatter = [] {
    auto* made = new platform::NumberFormatter();
    made->setNumberStyle(platform::NumberFormatter::Style::ordinal);
    return made;
  }();
  return *formatter;
}

}  // namespace quorelcell

QuorelTableViewCell::QuorelTableViewCell() {
  declareOutlet("separatorView", separatorView);
  declareOutlet("pulseLabel", pulseLabel);
  declareOutlet("diastolicLabel", diastolicLabel);
  declareOutlet("systolicLabel", systolicLabel);
  declareOutlet("recordingNumberLabel", recordingNumberLabel);
}

void QuorelTableViewCell::registerIn(platform::ui::TableView& table) {
  table.registerCell(reuseIdentifier, [] {
    auto cell = std::make_shared<QuorelTableViewCell>();
    if (auto content = loadViewFromNib(*cell, reuseIdentifier)) {
      cell->setFrame(content->frame());
      // The cell takes the nib's size first, then the content is fitted to the content view; from
      // there the mask stretches it as the row is resized.
      content->setFrame(cell->contentView()->bounds());
      content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
      cell->contentView()->addSubview(content);
    }
    return std::static_pointer_cast<platform::ui::TableViewCell>(cell);
  });
}

void QuorelTableViewCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  // Titles and values line up as long as the content view is as wide as the header, since both
  // pass their own width to the same split.
  const auto placed = QuorelTableHeaderView::columns(contentView()->bounds().width());
  const std::shared_ptr<DefaultLabel> labels[4] = {recordingNumberLabel, systolicLabel,
                                                   diastolicLabel, pulseLabel};
  for (size_t i = 0; i < placed.size(); ++i) {
    if (!labels[i])
      continue;
    const auto frame = labels[i]->frame();
    // Only x and width come from the columns; the vertical position and height are kept from the
    // label's present frame.
    labels[i]->setFrame({placed[i].first, frame.origin.y, placed[i].second, frame.height()});
  }
}

// Each of the four labels is written on every call, so a reused row keeps no text from the
// measurement it showed before.
void QuorelTableViewCell::configure(const BloodPressureWithQuorel& subReading) {
  requiredOutlet(systolicLabel, reuseIdentifier, "systolicLabel")
      .setText(std::to_string(subReading.systolic()));
  requiredOutlet(diastolicLabel, reuseIdentifier, "diastolicLabel")
      .setText(std::to_string(subReading.diastolic()));
  requiredOutlet(pulseLabel, reuseIdentifier, "pulseLabel")
      .setText(std::to_string(subReading.pulse()));
  requiredOutlet(recordingNumberLabel, reuseIdentifier, "recordingNumberLabel")
      .setText(quorelcell::ordinalFormatter().string(
          static_cast<double>(subReading.consecutiveMeasurement())));
}

}  // namespace vantaline
