// The blocks of the weight explanation list and the rows of their band tables.
//
// MeasurementReadingsWithoutAgeTableViewCell: one measure (title, description, calculation box,
// band table with its heading, hint and note on readings that cannot be classified) whose band
// table has plain rows, each a ReadingsWithoutAgeCell (band | meaning; row 0 is the header in
// bold, a "def_bmi" header gets the two-line BMI form; later rows lose their double quotes; band
// titles take the locale's decimal comma; odd rows tinted "#F9FBFD", no line under the last row;
// a row whose texts need more room than the standard height, such as the two-line BMI header, is
// as tall as they need above the line under it, and the table grows by that much).
//
// MeasurementReadingsWithAgeTableViewCell: a measure whose band table goes by age and gender,
// each row a ReadingsWithAgeCell (age, low, normal, high, very high; header row 0 in bold, the
// normal column tinted green, the stronger dashed line under the row at half the row count, the
// high columns without double quotes), with the turned male and female titles beside it.
//
// The owner (the explanation list) fills the block's labels, sets the height constants and
// readingsArray, then reloads the inner table. fittingHeight() answers the height the block needs
// at a width, hidden parts taking no room. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

namespace vantaline {

class CustomBorderView;
class DashBlackLineView;
class DashLineVerticalView;
class DayBlueNightGreyLabel;

class ReadingsWithoutAgeCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ReadingsWithoutAgeCell";
  ReadingsWithoutAgeCell();

  std::shared_ptr<platform::ui::Label> readingDescription;
  std::shared_ptr<platform::ui::Label> readingTitle;
  std::shared_ptr<platform::ui::View> horizontalSepratorLine;
  std::shared_ptr<DashLineVerticalView> verticalSepratorLine;

  // The row's height at the width: the standard height, or taller where its texts need more
  // room above the line under them (the two-line BMI header).
  double fittingHeight(double width, double standard) const;
  void layoutSubviews() override;
};

class ReadingsWithAgeCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ReadingsWithAgeCell";
  ReadingsWithAgeCell();

  std::shared_ptr<platform::ui::Label> veryHighTitleAndValueLabel;
  std::shared_ptr<platform::ui::Label> hightitleAndValueLabel;
  std::shared_ptr<platform::ui::Label> normalTitleAndValueLabel;
  std::shared_ptr<platform::ui::Label> lowTitleAndValueLabel;
  std::shared_ptr<platform::ui::Label> ageTitleAndValueLabel;
  std::shared_ptr<platform::ui::View> horizontalLineView;
  std::shared_ptr<DashLineVerticalView> ageSeperatorLine;
  std::shared_ptr<DashLineVerticalView> lowSepratorLine;
  std::shared_ptr<DashLineVerticalView> normalSepratorLine;
  std::shared_ptr<DashLineVerticalView> highSepratorLine;
  std::shared_ptr<DashBlackLineView> blackDashLineView;

  void layoutSubviews() override;
};

// What both blocks are made of: the title, the description and the calculation box on top, the
// hint and the note under the block's band table; the block places its band table between them.
class MeasurementReadingsBlockCell : public platform::ui::TableViewCell {
 public:
  std::shared_ptr<DayBlueNightGreyLabel> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> calculationLabel;
  std::shared_ptr<CustomBorderView> calculationView;
  std::shared_ptr<platform::ui::Label> hintLabel;
  std::shared_ptr<platform::ui::Label> errorReadingMessageLabel;
  std::vector<platform::Dictionary> readingsArray;

  // The height the block needs at the width, hidden parts taking no room.
  double fittingHeight(double width);
  void layoutSubviews() override;

 protected:
  MeasurementReadingsBlockCell();
  // Places the block's parts at the width when `apply`; the block's height.
  virtual double place(double width, bool apply) = 0;
  // The band table's block, inserted between the calculation box and the hint.
  void addReadingBlock(const std::shared_ptr<platform::ui::View>& block);
  // The top of the block at the width: the y under the calculation box, the inner width.
  double placeTop(double width, bool apply, double& inner);
  // The hint and the note from y on; the block's height.
  double placeBottom(double y, double inner, bool apply);

  std::shared_ptr<platform::ui::TableViewDataSource> readingsSource_;
};

class MeasurementReadingsWithoutAgeTableViewCell : public MeasurementReadingsBlockCell {
 public:
  static constexpr const char* reuseIdentifier = "MeasurementReadingsWithoutAgeTableViewCell";
  static constexpr double readingRowHeight = 34;
  MeasurementReadingsWithoutAgeTableViewCell();

  std::shared_ptr<platform::ui::Label> understandTilteLabel;
  std::shared_ptr<platform::ui::TableView> readingsTableView;
  double readingtableViewHeightConstraints = 0;
  double readingViewHeightConstraints = 0;
  std::shared_ptr<CustomBorderView> readingBackView;
  UnderstandWeightReadingsViewModel viewModel;

  // The band row r of readingsArray.
  std::shared_ptr<platform::ui::TableViewCell> readingCell(platform::ui::TableView& table, int row);
  // The height of band row r in a table of the width: readingRowHeight unless its texts need more.
  double readingRowHeightAt(int row, double width);

 private:
  void setUpReadingsTable();
  void fill(ReadingsWithoutAgeCell& cell, int row);
  double place(double width, bool apply) override;

  std::shared_ptr<platform::ui::TableViewDelegate> readingsHeights_;
  // Measures the rows' texts; never shown.
  std::shared_ptr<ReadingsWithoutAgeCell> measuringCell_;
};

class MeasurementReadingsWithAgeTableViewCell : public MeasurementReadingsBlockCell {
 public:
  static constexpr const char* reuseIdentifier = "MeasurementReadingsWithAgeTableViewCell";
  static constexpr double readingRowHeight = 44;
  MeasurementReadingsWithAgeTableViewCell();

  // The band block: its heading, the turned gender titles and the band table.
  std::shared_ptr<CustomBorderView> readingView;
  std::shared_ptr<platform::ui::Label> understandBodyFatPercenatgeTilteLabel;
  std::shared_ptr<CustomBorderView> genderView;
  std::shared_ptr<platform::ui::Label> maleTitleLabel;
  std::shared_ptr<platform::ui::Label> femaleTitleLabel;
  std::shared_ptr<DashBlackLineView> genderSeperatorDashLine;
  std::shared_ptr<platform::ui::TableView> bodyFatPercentageTableView;
  // Set by the owner.
  double bodyFatPercentageTableViewHeightConstraint = 0;
  double bodyFatPercentageReadingViewHeightConstraint = 0;

  std::shared_ptr<platform::ui::TableViewCell> readingCell(platform::ui::TableView& table, int row);

 private:
  double place(double width, bool apply) override;
};

void registerMeasurementReadingsCellClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
