// The blood-oxygen reading cells and the explanation screen:
// - HistoryBloodOxygenTableViewCell, one row of the history list: oxygen level (orange below 90
//   while a reading is stored, green otherwise), pulse, date and time, a manual mark and an
//   Apple Health mark; a row without a reading shows "--" in every column. Its swipe buttons are
//   the history screen's.
// - OverviewOxygenCollectionCell, the blood-oxygen rows of the daily overview (filled there).
// - UnderstandOxygenReadingsViewController, the static explanation of blood-oxygen readings.
// Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/BloodOxygen.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class HistoryBloodOxygenViewModel;

// "#FF6B00" below 90 while a reading is stored, else "#80C029": the tile's, rows' and graph's rule.
const char* oxygenStatusColor(int64_t oxygenLevel, bool hasStoredReading);

class HistoryBloodOxygenTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryBloodOxygenTableViewCell";
  HistoryBloodOxygenTableViewCell();

  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<platform::ui::Label> manualReadingLabel;
  std::shared_ptr<platform::ui::Label> oxygenLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<HistoryBloodOxygenViewModel> historyBloodOxygenViewModel;
  std::optional<BloodOxygen> bloodOxygenReading;

  // Every label from the reading; with a reading and no view model a programming error.
  void configure();
  // The columns of the list's header: the values centred under their titles; the date and time
  // on one line where they fit, else the time of day whole on the second line.
  void layoutSubviews() override;

 private:
  std::string timeOnOneLine_;
  std::string timeOnTwoLines_;
};

class OverviewOxygenCollectionCell : public platform::ui::TableViewCell {
 public:
  OverviewOxygenCollectionCell();
  // The row's parts from the reading side: title, then the health-store mark (and the value).
  void layoutSubviews() override;
  std::shared_ptr<platform::ui::View> oxygenSeperatorLineView;
  std::shared_ptr<platform::ui::Label> oxygenTitleLabel;
  std::shared_ptr<platform::ui::Label> oxygeVvalueLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
};

class UnderstandOxygenReadingsViewController : public BaseViewController {
 public:
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> normalOxygenRangeLabel;
  std::shared_ptr<platform::ui::Label> outsideNormalOxygenRangeLabel;
  std::shared_ptr<platform::ui::Label> disclaimerReadingMessageLabel;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void setUpTexts();
};

}  // namespace vantaline
