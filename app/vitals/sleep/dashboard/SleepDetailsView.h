// SleepDetailsView: the compact sleep tile of the dashboard. Last night's total in hours and
// minutes, the share of the sleep goal reached with its add or edit link, the times of falling
// asleep and waking up in the user's clock, the minutes asleep and with low and high movement
// (behind a chevron that hides them), the watch's automatic sleep with its switch, and the
// night's graph with a button that shows it full size (a tablet lets the graph fill the tile; a
// phone turns to landscape, where the graph takes the screen). Values missing show "--" (total,
// times) or "-" (rows). Built in code as its nib would make it; main thread only.
#pragma once

#include <memory>

#include "platform/graphics/AttributedString.h"
#include "vitals/sleep/dashboard/DashboardSleepBaseView.h"

namespace vantaline {

class SleepDetailsView : public DashboardSleepBaseView {
 public:
  static constexpr const char* textHex = "#0A1F44";
  static constexpr double chevronTurn = 0.999 * 3.14159265358979323846;

  // The tile of the latest night, set up.
  static std::shared_ptr<SleepDetailsView> create(platform::ui::Rect frame);
  explicit SleepDetailsView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> sleepTitleLabel;
  std::shared_ptr<platform::ui::View> sleepMovementDetailsView;
  std::shared_ptr<platform::ui::Label> sleepTimeHoursValueLabel;
  std::shared_ptr<platform::ui::Label> goalAchievedValueLabel;
  std::shared_ptr<platform::ui::Label> sleepStartTitleLabel;
  std::shared_ptr<platform::ui::Label> sleepStopTitleLabel;
  std::shared_ptr<platform::ui::Label> sleepStartValueLabel;
  std::shared_ptr<platform::ui::Label> sleepStopTimeValueLabel;
  std::shared_ptr<platform::ui::Label> awakeTimeMinTitleLabel;
  std::shared_ptr<platform::ui::Label> lowMovementMinTitleLabel;
  std::shared_ptr<platform::ui::Label> highMovementMinTitleLabel;
  std::shared_ptr<platform::ui::Button> collapsableButton;

  void setUpView();
  void updateSleepDetails();
  void updateGoalDisplay() override;
  void updateAutoSleepDisplay() override;
  platform::graphics::AttributedString totalSleepText() const;
  void toggleGraphExpansion();
  void toggleMovementDetails(platform::ui::Button& chevron);
  static void toggleChevron(platform::ui::Button& chevron);
  void sleepGraphExpandButtonClicked() override { toggleGraphExpansion(); }
  void collapasableIconClicked(platform::ui::Button& chevron) { toggleMovementDetails(chevron); }

  // A row's value and unit texts: the duration as every duration is written ("1h 35min"), "--"
  // without minutes; the unit text empty (the value carries its units).
  static std::pair<std::string, std::string> rowTexts(std::optional<int64_t> minutes);

  void layoutSubviews() override;
};

}  // namespace vantaline
