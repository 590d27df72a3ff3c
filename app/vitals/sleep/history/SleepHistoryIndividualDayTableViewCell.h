// SleepHistoryIndividualDayTableViewCell: one night in the compact sleep history's list: its total
// sleep, start and end times and the arrow; open, the share of the goal reached, the minutes
// asleep and with high and low movement (each with a help button and its pop-up) and the button
// to the night's analysis. The open state lives in the night's isCollapseOpen, so it survives
// reuse until the list's nights are rebuilt. A missing value shows "--" ("-" for the asleep and
// movement times). Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

// The number and unit labels of an asleep or movement time: the duration as the night's total
// writes it ("1h 10min") and an empty unit; "--" without minutes.
struct SleepMinutesTexts {
  std::string value;
  std::string unit;
  bool operator==(const SleepMinutesTexts&) const = default;
};
SleepMinutesTexts sleepMinutesTexts(std::optional<int64_t> minutes);
// "overview_total_sleep_time", ": ", the hours, "def_hrs", the minutes in two digits and
// "def_min", separated by blanks ("--" for both without hours or minutes).
std::string sleepHistoryTotalText(const SleepDetailsViewModel& night);

enum class SleepMovementInfo { asleep, highMovement, lowMovement };
// The pop-up's message key: the long level text for a selected country of the region "AS" (an
// EMEA country excepted), the hint key otherwise.
std::string sleepMovementInfoMessageKey(SleepMovementInfo info,
                                        const std::optional<std::string>& country);
// Records the pop-up's event on "HISTORY_SLEEP" and shows its explanation for the selected
// country.
void showSleepMovementInfo(SleepMovementInfo info);
// A label of a night row, in the font and "#0A1F44", added to the parent.
std::shared_ptr<platform::ui::Label> addSleepRowLabel(platform::ui::View& parent,
                                                      const platform::graphics::Font& font);
// A one-point view that carries a dashed separator, added to the parent.
std::shared_ptr<platform::ui::View> addSleepRowDashedLine(platform::ui::View& parent);

class SleepHistoryIndividualDayTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "sleepHistoryDayCell";
  static constexpr double closedHeight = 95;

  SleepHistoryIndividualDayTableViewCell();

  std::function<void()> collapseClickActionBlock;
  std::function<void()> sleepAnalysisButtonClickActionBlock;
  std::shared_ptr<SingleSleepViewModel> viewModel;

  std::shared_ptr<platform::ui::Label> awakeTimeTitleLabel, highMovementTitleLabel,
      lowMovementTitleLabel;
  std::shared_ptr<platform::ui::View> dropDownView;
  std::shared_ptr<platform::ui::Label> totalSleepTimeValueLabel, sleepStartTimeLabel,
      sleepEndTimeLabel, goalAchievedValuelabel;
  // The caption after the share of the goal, so that the percentage says what it measures.
  std::shared_ptr<platform::ui::Label> goalAchievedTitleLabel;
  std::shared_ptr<platform::ui::Label> awakeTimeValueLabel, lowMovementValueLabel,
      highMovementValueLabel;
  std::shared_ptr<platform::ui::Label> awakeTimeTextLabel, lowMovementTextLabel,
      highMovementTextLabel;
  std::vector<std::shared_ptr<platform::ui::View>> dashedGridLines;
  std::shared_ptr<platform::ui::View> iphoneCollapseView, ipadCollapseView;
  std::shared_ptr<platform::ui::Button> iPadCollpaseButton, iPhoneCollapseButton;
  std::shared_ptr<platform::ui::Button> sleepAnalysisButton;
  std::vector<std::shared_ptr<platform::ui::Button>> questionMarkButtons;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> contentViewSpaceConstraints;

  // Fills the cell from viewModel; nothing without one.
  void configure();
  // Flips the night's open state, then tells the list.
  void toggleExpanded();
  // The analysis of a night with chart entries.
  void openSleepAnalysis();
  void showAsleepTimeInfo();
  void showHighMovementInfo();
  void showLowMovementInfo();

  // 255 open and 95 closed; a tablet with a landscape interface 290 and 100.
  static double rowHeight(bool expanded);
  // The time in "Lato-Regular" 20, "#0A1F44".
  static platform::graphics::AttributedString timeText(const std::string& time);

  void layoutSubviews() override;
};

}  // namespace vantaline
