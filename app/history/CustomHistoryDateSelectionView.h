// CustomHistoryDateSelectionView: the date-range bar at the top of every extended history: the
// filter buttons (all, week, month, six months, year, custom), the custom range line with its
// calendar button, and a horizontal strip of week or month cells through which the user steps
// back in time. It loads no readings: it tells its delegate (held weakly) the chosen filter and
// the start and end instants (inclusive) of a tapped or current period. The week list is built
// the first time the week filter is chosen, the month list the first time month or six months is
// (never in compact use); dragging towards the past near the oldest cell prepends 5 years of
// weeks or 20 years of months, each list continuing from its own oldest period. Make it with
// create(). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DayChange.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CollectionView.h"
#include "ui/HistoryDates.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomHistoryDateSelectionViewDelegate {
 public:
  virtual ~CustomHistoryDateSelectionViewDelegate() = default;
  virtual void didTapCalendarButton() {}
  virtual void didSelectDateRange(platform::Date /*startDate*/, platform::Date /*endDate*/) {}
  virtual void didChangeDateSelectionType(DateSelectionType /*type*/) {}
};

// A period cell: its label's text and colour are the bar's.
class CustomHistoryDateSelectionCell : public platform::ui::CollectionViewCell {
 public:
  CustomHistoryDateSelectionCell();
  std::shared_ptr<platform::ui::Label> dateLabel;
  void layoutSubviews() override;
};

class CustomHistoryDateSelectionView : public platform::ui::View,
                                       public platform::ui::CollectionViewDataSource,
                                       public platform::ui::CollectionViewDelegate {
 public:
  enum class ViewType { bloodPressure, other, temperature, oxygen, weight };

  static std::shared_ptr<CustomHistoryDateSelectionView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 130));
  explicit CustomHistoryDateSelectionView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> allButton;
  std::shared_ptr<platform::ui::Button> weeklyButton;
  std::shared_ptr<platform::ui::Button> customButton;
  std::shared_ptr<platform::ui::Button> monthlyButton;
  std::shared_ptr<platform::ui::Button> yearlyButton;
  std::shared_ptr<platform::ui::Button> halfYearlyButton;
  // The row of filter buttons and its height (40 when shown); hosts hide the row and set the
  // height to 0 to collapse it, and what follows moves up.
  std::shared_ptr<platform::ui::StackView> dateFilterStackView;
  std::shared_ptr<platform::ui::LayoutConstraint> dateFilterStackViewHeightConstraint;
  std::shared_ptr<platform::ui::Label> customDateRangeLabel;
  std::shared_ptr<platform::ui::View> customDateRangeView;
  std::shared_ptr<platform::ui::CollectionView> calendarCollectionView;
  std::shared_ptr<platform::ui::Button> calendarButton;
  // The content that centerXConstraint centres in the bar while it fits there: the row of
  // filter buttons, at the width of equal buttons that hold the widest title with a margin; a row
  // that does not fit spans the bar.
  std::shared_ptr<platform::ui::StackView> stackView;
  std::shared_ptr<platform::ui::LayoutConstraint> centerXConstraint;
  // What the screen reader reads, in this order: the six filters, the custom range and the
  // calendar button.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  bool isLoading = false;
  int firstTimeCountOfItems = 0;
  std::string selectedDateStringInFilter;
  platform::Date lastDateToFetchList;
  std::optional<platform::ui::IndexPath> indexPathToScrollAtCenter;
  DateSelectionType dateSelectionType = DateSelectionType::all;
  std::vector<WeeklyDateComponents> weeklyDateList;
  std::vector<MonthlyDateComponents> monthsYearList;
  double contentOffsetToLoadMoreDates = 4000;
  std::weak_ptr<CustomHistoryDateSelectionViewDelegate> delegate;
  ViewType viewType = ViewType::other;

  // How the shown filter buttons share a bar of the given width: each as wide as its title with
  // an even margin on either side, centred when the row has room to spare, else spanning the
  // page between its margins with the titles set smaller when they are too long for it.
  struct FilterRowLayout {
    double width = 0;
    double titleMargin = 0;
    double titleSize = 15;
    bool centred = false;
  };
  FilterRowLayout filterRowLayout(double width) const;
  // The width of the filter row in the bar's current width.
  double filterRowFittingWidth() const;
  // The height of what the bar shows: the filter row, the custom range line while it is shown,
  // and the period strip while the filter has periods to step through (the day, year and custom
  // filters have none, and their empty strip takes no room).
  double fittingHeight() const;

  // Host operations.
  void configureFilterButtons();
  void updateAllButtonTitle();
  std::string allButtonTitle() const;
  void select(DateSelectionType type);
  void selectAll();
  void selectWeekly();
  void selectMonthly();
  void selectHalfYearly();
  // Showing the line with both dates sets the custom filter's range: a later cancel of the range
  // entry keeps the custom filter.
  void setCustomDateRangeVisible(bool visible,
                                 std::optional<platform::Date> startDate,
                                 std::optional<platform::Date> endDate);
  // The range entry of a custom filter chosen but given no range yet was cancelled: the filter
  // and the period marked before it are chosen again and told to the delegate as their taps
  // would (the period's range too). False, and nothing changes, when the custom filter has a
  // range or is not chosen.
  bool cancelCustomChoice();
  void scrollToCurrentPeriod(DateSelectionType type);
  // On a new day (midnight, a change of zone or clock): the lists are built again in a new zone,
  // and a strip on the week or month that was current moves to the period now lies in and tells
  // the delegate its range; an earlier period the user chose stays.
  void followToday();

  // Button actions.
  void yearlyAction();
  void customAction();
  void showCustomDateSelection();

  // Period lists.
  void buildWeeklyDateList(platform::Date from);
  void buildMonthlyDateList();
  void loadMoreWeeks();
  void loadMoreMonths();
  std::string dateString(int item) const;
  bool canSelectDate(int item) const;
  // The start and end of the entry at the index under the current type; none for types without
  // periods or when the calendar cannot compute them.
  std::optional<std::pair<platform::Date, platform::Date>> rangeOfItem(int item) const;

  // Strip.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView&,
      platform::ui::IndexPath indexPath) override;
  bool shouldSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  void scrollViewDidScroll(platform::ui::ScrollView&) override;
  void layoutSubviews() override;

 private:
  void setUp();
  bool isCompact() const;
  // The week, month or six-month filter: builds its list on first use and moves to the current
  // period, unless compact.
  void selectPeriods(DateSelectionType type);
  void centre(int item, bool animated);
  std::vector<std::shared_ptr<platform::ui::Button>> filterButtons() const;
  // The index (in its list) of the last week or month that began before now; none before the
  // list.
  std::optional<int> currentPeriodItem(DateSelectionType type) const;
  // Builds the lists again when the phone's zone is not the one they were built in; true when it
  // did.
  bool rebuildListsInCurrentZone();

  // The filter and the marked period chosen before the custom filter, while it has no range.
  std::optional<DateSelectionType> filterBeforeCustom_;
  std::string periodBeforeCustom_;
  // The text of the period that was current when the strip last moved to it or looked.
  std::string currentPeriodText_;
  // The identifier of the time zone the period lists were last built in.
  std::string listZone_;
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
};

}  // namespace vantaline
