// The temperature reading cells:
// - HistoryTemperatureTableViewCell, one row of the temperature history list: the value in the
//   screen's unit (no unit symbol; the section header has it), the date and time at the
//   reading's own offset, a manual mark and an Apple Health mark ("AH" exactly). Without a
//   reading it is the placeholder row ("--" in both labels). Its swipe button is the screen's.
// - OverviewTemperatureCollectionCell, the temperature row of the daily overview (filled there).
// Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "data/Temperature.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class HistoryTemperatureViewModel;

class HistoryTemperatureTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryTemperatureTableViewCell";
  HistoryTemperatureTableViewCell();

  std::shared_ptr<platform::ui::Label> manualReadingLabel;
  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> timeLabelWidth;
  std::shared_ptr<platform::ui::Label> temperatureValueLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<HistoryTemperatureViewModel> historyTemperatureViewModel;

  const std::optional<Temperature>& temperatureReading() const { return temperatureReading_; }
  // Sets the reading (none: the placeholder row) and refreshes every label; a reading needs the
  // view model (a programming error otherwise).
  void setTemperatureReading(std::optional<Temperature> reading);
  void layoutSubviews() override;

 private:
  std::optional<Temperature> temperatureReading_;
};

class OverviewTemperatureCollectionCell : public platform::ui::TableViewCell {
 public:
  OverviewTemperatureCollectionCell();
  // The row's parts from the reading side: title, then the health-store mark (and the value).
  void layoutSubviews() override;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> bottomSeperatorView;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
};

}  // namespace vantaline
