// HistorySleepExtendedReadingTableViewCell: one night in the extended sleep history's list: the
// date, the start and end times (clock part and AM/PM marker apart, the marker hidden when
// empty), the share of the goal reached, the total sleep time, and, in the drop-down part, the
// asleep, high- and low-movement times with their help pop-ups and the button to the night's
// analysis. The open state lives in the night's isCollapseOpen, so it survives reuse. A missing
// value shows "--". Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

// A clock text split at its blanks: the first part and, with two parts or more, the last (the
// AM/PM marker); "--" and no marker without a text.
struct SleepClockParts {
  std::string time;
  std::string marker;
  bool operator==(const SleepClockParts&) const = default;
};
SleepClockParts sleepClockParts(const std::optional<std::string>& text);
// "--" without minutes; the minutes and "def_min" under an hour; from an hour on the hours text,
// a blank, the remaining minutes, a blank and "def_min".
std::string sleepDurationText(std::optional<int64_t> minutes);

class HistorySleepExtendedReadingTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistorySleepExtendedReadingTableViewCell";
  static constexpr double dropDownOpenHeight = 160;
  static constexpr double topHeight = 110;

  HistorySleepExtendedReadingTableViewCell();

  std::shared_ptr<platform::ui::Label> asleepTimeTitleLabel, highMovementTitleLabel,
      lowMovementTitleLabel;
  std::shared_ptr<platform::ui::View> dropDownView;
  std::shared_ptr<platform::ui::Label> sleepDateValueLabel;
  std::shared_ptr<platform::ui::Label> sleepStartTimeLabel, sleepEndTimeLabel;
  std::shared_ptr<platform::ui::Label> sleepStartTimeFormatLabel, sleepEndTimeFormatLabel;
  std::shared_ptr<platform::ui::Label> goalAchievedValueLabel;
  std::shared_ptr<platform::ui::Label> totalSleepTimeLabel;
  std::shared_ptr<platform::ui::Label> asleepTimeValueLabel, highMovementValueLabel,
      lowMovementValueLabel;
  std::shared_ptr<platform::ui::Button> sleepAnalysisButton;
  std::shared_ptr<platform::ui::Button> collapseButton;
  std::vector<std::shared_ptr<platform::ui::Button>> questionMarkButtons;
  std::vector<std::shared_ptr<platform::ui::View>> dashedGridLines;
  // The drop-down's height: 160 open, 0 closed.
  double dropDownHeightConstraint = 0;
  double sleepAnalysisTrailingConstraint = 20, sleepAnalysisLeadingConstraint = 20;
  std::shared_ptr<platform::ui::ImageView> arrowImageView;

  std::shared_ptr<SingleSleepViewModel> viewModel;
  std::function<void()> collapseClickActionBlock;
  std::function<void()> sleepAnalysisButtonClickActionBlock;

  // Fills the cell from viewModel; nothing without one.
  void configure();
  // Flips the night's open state, then tells the list (which reloads and configures again).
  void toggleExpanded();
  // The analysis of a night with chart entries.
  void openSleepAnalysis();
  void showAsleepTimeInfo();
  void showHighMovementInfo();
  void showLowMovementInfo();

  // The row's height: the top part and the drop-down while open.
  static double rowHeight(bool open) { return topHeight + (open ? dropDownOpenHeight : 0); }

  void layoutSubviews() override;

 private:
  void applyCollapseState();
};

}  // namespace vantaline
