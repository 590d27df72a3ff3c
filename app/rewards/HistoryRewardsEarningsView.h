// HistoryRewardsEarningsView: the earnings tab of the rewards history: one row per day (daily mode)
// or month (monthly mode) of the range shown (EarningsTableViewCell), the one-time points line with
// its details button, the switch between the modes, and a calendar button that opens the daily
// range panel (CustomReadingsDateSelectionView, laid over the list) or the month picker. Its
// content is the nib "HistoryRewardsEarningsView"; its data comes from its own
// HistoryRewardsEarningsViewModel. Fetches start only while the rewards screen is the screen on
// top, under its loading overlay. The one-time points and a month's weekly bonus weeks open in
// RewardEarningPopupView. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/DayChange.h"
#include "history/CustomMonthSelectionPickerView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "rewards/EarningsTableViewCell.h"
#include "rewards/HistoryRewardsEarnings.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomReadingsDateSelectionView;
class DayBlueNightGreyTextColorButton;
class RewardsViewController;

class HistoryRewardsEarningsView : public platform::ui::View,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public EarningViewDelegate,
                                   public CustomMonthSelectionPickerViewDelegate {
 public:
  HistoryRewardsEarningsView();
  explicit HistoryRewardsEarningsView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> oneTimePointLabel;
  std::shared_ptr<platform::ui::Button> calendarButton;
  std::shared_ptr<platform::ui::TableView> rewardsEarningsTableView;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Button> monthOrDateSelectionButton;
  std::shared_ptr<CustomReadingsDateSelectionView> dateSelectionView;
  std::shared_ptr<platform::ui::Label> oneTimePointTextLabel;
  std::shared_ptr<DayBlueNightGreyTextColorButton> seeDetailsButton;
  std::shared_ptr<platform::ui::Label> pointsEarnedDisclaimerLabel;
  double customSelectionViewHeight = 280;
  const std::shared_ptr<HistoryRewardsEarningsViewModel> viewModel =
      std::make_shared<HistoryRewardsEarningsViewModel>();
  std::vector<int> expandIndexesValue;

  // Mode, dates and rows again; fetches when forced or when the range changed, unless the range
  // panel is open (it then takes the model's range).
  void refreshEarnings(bool force);

  void calendarButtonClicked(platform::ui::Button& button);
  void dailyEarningsButtonClicked(platform::ui::Button& button);
  void oneTimePointSeeDetailsAction();

  // The rows of the mode shown.
  const std::vector<EarningsInfo>& currentRows() const;

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;

  void expandCollapseRow(platform::ui::Button& button) override;
  void showWeeklyBonus(platform::ui::Button& button) override;

  void didSelectMonth(const std::string& choice) override;
  void didCloseMonthSelection() override;

  void layoutSubviews() override;

 private:
  void setUpView();
  void wireTable();
  void updateModeAndDates();
  // The mode button as wide as its title, from the date line's leading edge.
  void fitModeButtonToItsTitle();
  void setUpDateSelectionView();
  void fetchEarnings();
  void handleFetchResult(const std::optional<platform::Dictionary>& failure,
                         const std::shared_ptr<RewardsViewController>& rewardsScreen);
  void showDateSelection(bool show);
  void showMonthPicker(bool show);
  void monthPickerWillDismiss(const std::shared_ptr<CustomMonthSelectionPickerView>& picker);
  void dateRangeSelected(platform::Date start, platform::Date end);
  void dateRangeCancelled();
  void showEarningPopup(const OneTimeAndWeeklyRewardsInfo& info);
  void showEarningPopupOnMainQueue(const OneTimeAndWeeklyRewardsInfo& info);
  bool isMonthly() const;

  // The month and year the shown picker was opened with.
  std::string selectedMonthValue_;
  std::string selectedYearValue_;
  std::weak_ptr<CustomMonthSelectionPickerView> picker_;
  bool tableWired_ = false;
  // Whether the daily range ends with today: the first range and the one back from the months do,
  // a range picked does when it ends today. A new day (midnight, a new time zone) moves such a
  // range on (followToday).
  bool rangeEndsToday_ = true;
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
  void followToday();
};

void registerHistoryRewardsEarningsView();

}  // namespace vantaline
