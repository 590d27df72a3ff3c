// MeasurementView: the measurements page of the weight explanation screen: one block per entry of
// "UnderstandWeightMeasurementsReadings", read once when the view is made (one empty block when
// the file is missing). Rows 0, 2 and 4 are plain-band blocks, the others by-age blocks, whatever
// they hold. A block's band table shows only when its "readings" is a list of dictionaries: plain
// blocks get 34 points a row in a box of 46 a row (the calculation box in row 0 only, the band box
// in rows 0 and 2), by-age blocks 44 a row for both; without such a list the heights are 0, the
// boxes hidden and the rows and the error note emptied, for both kinds. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

namespace vantaline {

class MeasurementReadingsWithAgeTableViewCell;
class MeasurementReadingsWithoutAgeTableViewCell;

class MeasurementView : public platform::ui::View,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate {
 public:
  static std::shared_ptr<MeasurementView> create(platform::ui::Rect frame);
  explicit MeasurementView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::TableView> measurementsTableView;
  std::vector<platform::Dictionary> understandWeightReadings;
  UnderstandWeightReadingsViewModel viewModel;

  // Clear separators, no scroll indicator, the two block cells registered, the table reloaded.
  void setUpTableView();
  // Fills the block cell of that row.
  void configure(MeasurementReadingsWithoutAgeTableViewCell& cell, int row) const;
  void configure(MeasurementReadingsWithAgeTableViewCell& cell, int row) const;
  static bool isWithoutAgeRow(int row) { return row == 0 || row == 2 || row == 4; }

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  void layoutSubviews() override;

 private:
  const platform::Dictionary& row(int index) const;
  std::shared_ptr<MeasurementReadingsWithoutAgeTableViewCell> sizingWithoutAge_;
  std::shared_ptr<MeasurementReadingsWithAgeTableViewCell> sizingWithAge_;
};

}  // namespace vantaline
