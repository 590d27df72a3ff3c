/*
 * Runs the insights header: a title, three frequency buttons, a horizontal strip of days, weeks or
 * months, and a status line below. create() builds and wires the views, setupView() registers the
 * strip's cells and sets the texts, and choosing a frequency then fills the strip. A choice,
 * whether of a frequency or of a cell, updates the view model first, then reloads and centres the
 * strip, and tells the delegate last. Dragging the week or month strip towards its old end adds
 * earlier periods in front, one load at a time under isLoading. The strip's data methods read
 * selectedFrequency_ and the view model afresh, so both must be up to date before a reload.
 */
#include "insights/HistoricInsightTableHeaderView.h"

#include <cstdlib>

#include "analytics/WQAnalytics.h"
#include "insights/HistoricInsightCalendarCells.h"
#include "network/ErrorCodeTable.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TextCase.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace insightheaderview {

using platform::graphics::Color;
using platform::ui::Rect;

constexpr const char* blue = "#0168B5";
// The status line's height while it has text; updateInsightDateStatus() switches between this and
// 0.
constexpr double statusLineHeight = 21;
constexpr double sideMargin = 16;

std::shared_ptr<platform::ui::Label> whiteLabel(double size) {
  auto label = std::make_shared<platform::ui::Label>(Rect(0, 0, 10, 10));
  label->setFont(appFont(FontStyle::bold, size));
  label->setTextColor(Color::whiteColor());
  return label;
}

std::shared_ptr<platform::ui::Button> frequencyButton() {
  auto button = std::make_shared<platform::ui::Button>(Rect(0, 0, 100, 34));
  button->titleLabel()->setFont(appFont(FontStyle::bold, 14));
  // Half of the 34 point height that layoutSubviews() gives the buttons, which makes their ends
  // round; the two numbers have to change together.
  setCornerRadius(*button, 17);
  return button;
}

// The day strip's drawing: mirrored under the right-to-left appearance, as is.
platform::ui::AffineTransform stripTransform() {
  // Used for the strip and again for the content of its cells. Two mirrorings cancel out, so the
  // order of the cells is reversed while their text stays readable.
  return themedviews::appearanceIsRightToLeft() ? platform::ui::AffineTransform::scale(-1, 1)
                                                : platform::ui::AffineTransform();
}

}  // namespace insightheaderview

using platform::Date;
using platform::ui::IndexPath;
using Frequency = HistoricInsightsFrequency;

// Wiring the views takes weak references to the header, which need a shared_ptr that already owns
// it. That is why buildSubviews() runs after construction and not in the constructor.
std::shared_ptr<HistoricInsightTableHeaderView> HistoricInsightTableHeaderView::create(
    platform::ui::Rect frame) {
  auto header = std::make_shared<HistoricInsightTableHeaderView>(frame);
  header->buildSubviews();
  return header;
}

void HistoricInsightTableHeaderView::registerIn(platform::ui::TableView& table) {
  table.registerHeaderFooter(reuseIdentifier, [] { return create(); });
}

// The subviews are still null after this, and layoutSubviews() uses them without a check, so a
// usable header comes from create().
HistoricInsightTableHeaderView::HistoricInsightTableHeaderView(platform::ui::Rect frame) {
  setFrame(frame);
}

void HistoricInsightTableHeaderView::buildSubviews() {
  using insightheaderview::whiteLabel;
  using platform::ui::Rect;
  // The header owns its buttons and the strip; had they held it strongly in return, none of them
  // would ever be released.
  auto weakSelf = weakOf(*this);
  using Header = HistoricInsightTableHeaderView;

  // Added first, so that it lies behind the title, buttons and captions added after it.
  titleBackdropView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  titleBackdropView->setUserInteractionEnabled(false);
  addSubview(titleBackdropView);
  insightsForYouLabel = whiteLabel(22);
  addSubview(insightsForYouLabel);
  dailyButton = insightheaderview::frequencyButton();
  weeklyButton = insightheaderview::frequencyButton();
  monthlyButton = insightheaderview::frequencyButton();
  onButtonTap(*dailyButton, weakSelf, &Header::dailyButtonAction);
  onButtonTap(*weeklyButton, weakSelf, &Header::weeklyButtonAction);
  onButtonTap(*monthlyButton, weakSelf, &Header::monthlyButtonAction);
  for (const auto& button : {dailyButton, weeklyButton, monthlyButton})
    addSubview(button);
  monthLabel = whiteLabel(16);
  addSubview(monthLabel);

  calendarView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 64));
  calendarView->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  // Without spacing the cells touch, and the visible gap between periods comes from the insets
  // inside the cells. Day item n then starts at n times 50 points.
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  collectionView = std::make_shared<platform::ui::CollectionView>(Rect(0, 12, 10, 40), layout);
  collectionView->showsHorizontalScrollIndicator = false;
  collectionView->setDataSource(weakSelf);
  collectionView->setDelegate(weakSelf);
  collectionView->setScrollViewDelegate(weakSelf);
  calendarView->addSubview(collectionView);
  selectedDatesLabel = whiteLabel(15);
  calendarView->addSubview(selectedDatesLabel);
  addSubview(calendarView);

  insightDateStatusLabel = std::make_shared<platform::ui::Label>(Rect(0, 0, 10, 10));
  addSubview(insightDateStatusLabel);
  // Serves as the store for the status line's height: layoutSubviews() reads its constant when it
  // sets the label's frame, so a change of the constant needs a setNeedsLayout() to show.
  insightDateStatusLabelHeightConstraint = platform::ui::LayoutConstraint::constant(
      insightDateStatusLabel, platform::ui::LayoutAttribute::height,
      insightheaderview::statusLineHeight);
  setNeedsLayout();
}

void HistoricInsightTableHeaderView::layoutSubviews() {
  TableViewHeaderFooterView::layoutSubviews();
  using insightheaderview::sideMargin;
  const double width = bounds().size.width;
  const double inner = width - 2 * sideMargin;
  insightsForYouLabel->setFrame({sideMargin, 16, inner, 30});
  const double gap = 8;
  // Three equal buttons with two gaps between the margins. At a width of 375, inner is 343 and a
  // button (343 - 16) / 3 = 109 wide; they start at 16, 133 and 250, and the last ends at 359, one
  // margin from the edge.
  const double buttonWidth = (inner - 2 * gap) / 3;
  double x = sideMargin;
  // Daily, weekly, monthly from the leading side.
  for (const auto& button : {dailyButton, weeklyButton, monthlyButton}) {
    // x is counted from the leading side and mirrored afterwards: at width 375 the first button
    // moves from 16 to 250 in a right-to-left layout.
    button->setFrame(mirroredForLayoutDirection({x, 58, buttonWidth, 34}, width));
    x += buttonWidth + gap;
  }
  monthLabel->setFrame({sideMargin, 108, inner, 24});
  calendarView->setFrame({0, 142, width, 64});
  // The coloured backdrop ends where the strip begins, at 142, or fills the whole header when the
  // strip is hidden. Hiding or showing the strip therefore calls for a new layout.
  titleBackdropView->setFrame(
      {0, 0, width,
       calendarView->isHidden() ? bounds().size.height : calendarView->frame().minY()});
  collectionView->setFrame({0, 12, width, 40});
  // Right to left the strip runs from the right: the strip is drawn mirrored and each of its
  // cells mirrored back, so that the days read from right to left with readable numbers.
  collectionView->setTransform(insightheaderview::stripTransform());
  insightDateStatusLabel->setFrame(
      {sideMargin, 222, inner, insightDateStatusLabelHeightConstraint->constant()});
}

// Has to run before a frequency is selected, because the strip can create a cell only for an
// identifier registered here.
void HistoricInsightTableHeaderView::setupView() {
  collectionView->registerCell(HistoricInsightCalendarDateCell::reuseIdentifier,
                               [] { return std::make_shared<HistoricInsightCalendarDateCell>(); });
  collectionView->registerCell(HistoricInsightCalendarWeekCell::reuseIdentifier,
                               [] { return std::make_shared<HistoricInsightCalendarWeekCell>(); });
  collectionView->registerCell(HistoricInsightCalendarMonthCell::reuseIdentifier,
                               [] { return std::make_shared<HistoricInsightCalendarMonthCell>(); });
  insightsForYouLabel->setText(localized("historical_insights_title"));
  const std::pair<std::shared_ptr<platform::ui::Button>, const char*> titles[] = {
      {dailyButton, "daily_history_label"},
      {weeklyButton, "weekly_history_label"},
      {monthlyButton, "subscription_monthly"}};
  for (const auto& [button, key] : titles) {
    button->setTitle(platform::uppercased(localized(key)));
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    button->contentEdgeInsets = {0, 5, 0, 5};
  }
}

void HistoricInsightTableHeaderView::setupCalendarAppearance() {
  selectedDatesLabel->setHidden(true);
  // Without insights the whole strip area disappears, while the title and the frequency buttons
  // stay.
  calendarView->setHidden(!isInsightAvailable);
  titleBackdropView->setBackgroundColor(colorFromHexString(insightheaderview::blue, 1));
  setBackgroundColor(platform::graphics::Color::clear());
  setNeedsLayout();
  collectionView->setHidden(false);
  // Replaces the model's initial distance with one that suits the device: on a screen 375 points
  // wide it is 8 * 375 = 3000, so older weeks are loaded when about 23 cells of 128 points are
  // left before the strip's start.
  viewModel.contentOffsetToLoadMoreDates =
      viewModel.offsetToLoadMoreDates * platform::ui::Screen::main().bounds().size.width;
  collectionView->reloadData();
}

// Anything other than monthly or weekly becomes daily, none included, so this method cannot clear
// the selection.
void HistoricInsightTableHeaderView::selectFrequency(Frequency frequency) {
  setSelectedFrequency(frequency == Frequency::monthly  ? Frequency::monthly
                       : frequency == Frequency::weekly ? Frequency::weekly
                                                        : Frequency::daily);
}

// Goes back to a new model with today's dates and empty lists, keeping the region name and the
// local-time setting. The model's load distance is the default again until
// setupCalendarAppearance() computes it anew.
void HistoricInsightTableHeaderView::startAgain() {
  HistoricInsighHeaderViewModel fresh;
  fresh.regionName = viewModel.regionName;
  fresh.calculateLocalDateTime = viewModel.calculateLocalDateTime;
  viewModel = std::move(fresh);
  // Written directly, without the setter, so no delegate call follows. From none, the next
  // selection differs in every case and runs in full, even for the frequency that was shown
  // before.
  selectedFrequency_ = Frequency::none;
}

// The one path by which a frequency is chosen, from a button or from outside. Choosing the present
// one again does nothing: no reload and no delegate call.
void HistoricInsightTableHeaderView::setSelectedFrequency(Frequency frequency) {
  const Frequency old = selectedFrequency_;
  if (frequency == old)
    return;
  // Set before the reload further down, since the strip asks for its count, sizes and cells
  // according to this field.
  selectedFrequency_ = frequency;
  using platform::graphics::Color;
  // All three buttons get the unselected look first, so the former choice need not be known when
  // the new one is highlighted.
  for (const auto& button : {dailyButton, weeklyButton, monthlyButton}) {
    button->setTitleColor(Color::whiteColor());
    button->setBackgroundColor(Color::whiteColor().withAlpha(0.2));
  }
  std::shared_ptr<platform::ui::Button> chosen;
  switch (frequency) {
    case Frequency::none:
      return;
    case Frequency::daily: {
      // Each frequency has its own remembered date. Someone who picks a week, looks at the months
      // and returns finds the same week selected.
      viewModel.updateSelectedDate(viewModel.dailySelectedDate, Frequency::daily);
      chosen = dailyButton;
      break;
    }
    case Frequency::weekly: {
      viewModel.updateSelectedDate(viewModel.weeklySelectedDate, Frequency::weekly);
      monthLabel->setText(localized("historical_insights_week_of_label"));
      // Built on first use and kept afterwards, so older weeks that were loaded by scrolling
      // survive a change of frequency. The list starts five years back.
      if (viewModel.weeklyDateList.empty())
        if (auto from = viewModel.regionCalendar().dateByAdding(
                platform::Calendar::Component::year, viewModel.offsetForYears, Date::now()))
          viewModel.createWeeklyDateList(*from);
      chosen = weeklyButton;
      break;
    }
    case Frequency::monthly:
      viewModel.updateSelectedDate(viewModel.monthlySelectedDate, Frequency::monthly);
      // Like the weeks, the months are built once and keep what scrolling has added.
      if (viewModel.monthsYearList.empty())
        viewModel.createMonthlyDateList();
      chosen = monthlyButton;
      break;
  }
  chosen->setTitleColor(colorFromHexString(insightheaderview::blue, 1));
  chosen->setBackgroundColor(Color::whiteColor());
  // The strip must know the new items before one of them can be selected or centred.
  collectionView->reloadData();
  if (frequency == Frequency::daily) {
    // The first frequency: the strip takes its width before it moves to the day.
    if (old == Frequency::none)
      layoutIfNeeded();
    // The number of days since the strip's first day is also the item's index: 1095 for today on a
    // model created today. If it cannot be counted, the strip stays where it is.
    if (auto day =
            viewModel.wholeDays(viewModel.dailyCalendarStartDate, viewModel.dailySelectedDate)) {
      collectionView->selectItem(IndexPath{0, *day}, false);
      centreItemHorizontally(*collectionView, *day, false);
    }
  } else if (int index = firstIndexOfSelectedRange(); index >= 0) {
    // The cells have just changed width and number; the pending layout is done now, so that
    // centring works with the new positions.
    layoutIfNeeded();
    centreItemHorizontally(*collectionView, index, false);
  }
  // Told after the model and the strip agree, so the delegate may read either of them.
  if (auto receiver = delegate.lock())
    receiver->didSelectDateRange(viewModel.selectedDateRange, selectedFrequency_);
}

void HistoricInsightTableHeaderView::dailyButtonAction() {
  setSelectedFrequency(Frequency::daily);
}

void HistoricInsightTableHeaderView::weeklyButtonAction() {
  setSelectedFrequency(Frequency::weekly);
}

void HistoricInsightTableHeaderView::monthlyButtonAction() {
  setSelectedFrequency(Frequency::monthly);
}

// Returns the model's own list, not a copy, so the reference must not be held across a load, which
// inserts at the front. The day strip has no list and gets a shared empty one.
const std::vector<DateRangeComponents>& HistoricInsightTableHeaderView::periods() const {
  static const std::vector<DateRangeComponents> none;
  if (selectedFrequency_ == Frequency::weekly)
    return viewModel.weeklyDateList;
  if (selectedFrequency_ == Frequency::monthly)
    return viewModel.monthsYearList;
  return none;
}

// A match needs both ends of the range to be equal. The result is -1 when the range is not listed,
// and also for the daily frequency; the callers then leave the strip where it is.
int HistoricInsightTableHeaderView::firstIndexOfSelectedRange() const {
  const auto& list = periods();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == viewModel.selectedDateRange)
      return static_cast<int>(i);
  return -1;
}

// The animated counterpart of the positioning done when a frequency is chosen; it changes no
// selection and tells no one.
void HistoricInsightTableHeaderView::scrollToSelectedDate() {
  layoutIfNeeded();
  if (selectedFrequency_ == Frequency::daily) {
    auto day = viewModel.wholeDays(viewModel.dailyCalendarStartDate, viewModel.dailySelectedDate);
    // The selected day may lie past the cells the strip currently has, for instance before it was
    // reloaded, and centring a missing item has to be avoided.
    if (day && *day < collectionView->numberOfItemsInSection(0)) {
      collectionView->selectItem(IndexPath{0, *day}, true);
      centreItemHorizontally(*collectionView, *day, true);
    }
  } else if (int index = firstIndexOfSelectedRange(); index >= 0) {
    centreItemHorizontally(*collectionView, index, true);
  }
}

void HistoricInsightTableHeaderView::updateInsightDateStatus(bool hasInsightCards,
                                                             bool showsVitalTiles,
                                                             Frequency frequency) {
  auto& label = *insightDateStatusLabel;
  const char* key = frequency == Frequency::daily     ? "history_insight_last_yesterday"
                    : frequency == Frequency::weekly  ? "history_insight_last_week"
                    : frequency == Frequency::monthly ? "history_insight_last_month"
                                                      : nullptr;
  // Without cards or a frequency the line gives up its space as well as its text; the height of 0
  // reaches the label with the next layout.
  if (!hasInsightCards || !key) {
    label.setText("");
    insightDateStatusLabelHeightConstraint->setConstant(0);
    setNeedsLayout();
    return;
  }
  label.setTextAlignment(platform::ui::TextAlignment::center);
  // Zero means no limit on the number of lines.
  label.setNumberOfLines(0);
  label.setTextColor(colorFromHexString("#25221C", 1));
  label.setFont(WQFonts::latoRegular(18));
  label.setBackgroundColor(showsVitalTiles ? platform::graphics::Color::clear()
                                           : platform::graphics::Color::whiteColor());
  insightDateStatusLabelHeightConstraint->setConstant(insightheaderview::statusLineHeight);
  label.setText(localized(key));
  setNeedsLayout();
}

// Called while day cells are made and while the strip moves; the check keeps a late call from
// overwriting the caption of the week or month strip.
void HistoricInsightTableHeaderView::updateMonthLabel(Date date) {
  if (selectedFrequency_ == Frequency::daily)
    monthLabel->setText(monthYearText(date));
}

// Months show the year of the last item in the visible list, days the month of the middle one:
// with 8 visible days that is index 4. The week strip keeps its fixed caption.
void HistoricInsightTableHeaderView::updateMonthLabelForVisibleItems() {
  auto visible = collectionView->indexPathsForVisibleItems();
  if (visible.empty())
    return;
  if (selectedFrequency_ == Frequency::monthly) {
    const int item = visible.back().item();
    // The strip's visible items and the list can differ for a moment around a reload, so the index
    // is checked before use.
    if (item < static_cast<int>(viewModel.monthsYearList.size()))
      monthLabel->setText(yearString(viewModel.monthsYearList[item].startDate));
  } else if (selectedFrequency_ == Frequency::daily) {
    if (auto day = viewModel.dailyCalendarDate(visible[visible.size() / 2].item()))
      updateMonthLabel(*day);
  }
}

// Strip.

int HistoricInsightTableHeaderView::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  // Days are counted from the model's span; weeks and months come from the stored lists. With no
  // frequency the list is empty and so is the strip.
  if (selectedFrequency_ == Frequency::daily)
    return viewModel.numberOfDailyCalendarDays();
  return static_cast<int>(periods().size());
}

// Days are 50 by 40 points, weeks and months 128 by 40. The load distance and the centring depend
// on these widths.
platform::ui::Size HistoricInsightTableHeaderView::sizeForItemAt(platform::ui::CollectionView&,
                                                                 IndexPath) {
  const double height = viewModel.calendarCellHeight;
  switch (selectedFrequency_) {
    case Frequency::daily:
      return {static_cast<double>(viewModel.dailyCalendarCellWidth), height};
    case Frequency::weekly:
    case Frequency::monthly:
      return {static_cast<double>(viewModel.weeklyMonthlyCalendarCellWidth), height};
    case Frequency::none:
      break;
  }
  return {0, 0};
}

std::shared_ptr<platform::ui::CollectionViewCell> HistoricInsightTableHeaderView::cellForItemAt(
    platform::ui::CollectionView& view,
    IndexPath indexPath) {
  auto cell = stripCellForItemAt(view, indexPath);
  // Applied every time a cell is handed out, so a reused cell follows the present layout
  // direction.
  cell->contentView()->setTransform(insightheaderview::stripTransform());
  return cell;
}

// Besides filling the cell, this sets the caption above the strip when the cell for the selected
// day or month is made, and remembers the text of the selected week or month. Those values
// therefore change only when such a cell is asked for.
std::shared_ptr<platform::ui::CollectionViewCell>
HistoricInsightTableHeaderView::stripCellForItemAt(platform::ui::CollectionView& view,
                                                   IndexPath indexPath) {
  const int item = indexPath.item();
  const Date selectedStart = viewModel.selectedDateRange.startDate;
  const auto& regionName = viewModel.regionName;
  const auto& list = periods();
  if (selectedFrequency_ == Frequency::daily) {
    auto cell = std::dynamic_pointer_cast<HistoricInsightCalendarDateCell>(
        view.dequeueReusableCell(HistoricInsightCalendarDateCell::reuseIdentifier, indexPath));
    auto day = viewModel.dailyCalendarDate(item);
    if (cell && day) {
      // The start of the day is passed on, and the region decides which calendar day it counts as,
      // the same calendar that numbered the cell.
      cell->configure(startOfDay(*day), selectedStart, true, regionName);
      cell->dateLabel->setText(std::to_string(
          viewModel.regionCalendar().component(platform::Calendar::Component::day, *day)));
      cell->dateLabel->isAccessibilityElement = false;
      cell->isAccessibilityElement = false;
      view.isAccessibilityElement = false;
      // A count of 0 means the same calendar day. An empty result is not equal to 0, so a failed
      // count leaves the caption alone.
      if (viewModel.wholeDays(*day, selectedStart) == 0)
        updateMonthLabel(*day);
    }
    if (cell)
      return cell;
  } else if (selectedFrequency_ == Frequency::weekly && item < static_cast<int>(list.size())) {
    if (auto cell =
            std::dynamic_pointer_cast<HistoricInsightCalendarWeekCell>(view.dequeueReusableCell(
                HistoricInsightCalendarWeekCell::reuseIdentifier, indexPath))) {
      const Date start = list[item].startDate;
      const std::string text = formattedDate(start, "MMM dd") + ", " + yearString(start);
      // The week cell compares midnights, so the selected date is first taken back to the first
      // day of its week in the region's calendar.
      cell->configure(start, startOfWeek(selectedStart, regionName).value_or(selectedStart), true);
      cell->weekLabel->setText(text);
      // Read after configure(), which has just worked out the state.
      if (cell->weekState() == InsightWeekState::current)
        weekLabelStr = text;
      return cell;
    }
  } else if (selectedFrequency_ == Frequency::monthly && item < static_cast<int>(list.size())) {
    if (auto cell =
            std::dynamic_pointer_cast<HistoricInsightCalendarMonthCell>(view.dequeueReusableCell(
                HistoricInsightCalendarMonthCell::reuseIdentifier, indexPath))) {
      const Date start = list[item].startDate;
      using Component = platform::Calendar::Component;
      const auto current = platform::Calendar::current();
      if (current.dateComponents({Component::month, Component::year}, start) ==
          current.dateComponents({Component::month, Component::year}, selectedStart))
        monthLabel->setText(yearString(selectedStart));
      cell->monthLabel->setText(monthName(start));
      // The selected date is reduced to its month's start; the cell itself compares month and
      // year.
      cell->configure(start, startOfMonth(selectedStart).value_or(selectedStart), true);
      if (cell->monthState == InsightMonthState::current)
        monthLabelStr = monthName(selectedStart);
      return cell;
    }
  }
  // A plain cell stands in when no frequency is set or the item is past the list's end, because
  // the caller uses the result without a null check.
  return std::make_shared<platform::ui::CollectionViewCell>();
}

// Picks a period, but only when online; otherwise the alert appears and the selection stays. Taps
// on a future period or on the one already selected are dropped, so they cause neither a reload
// nor a delegate call.
void HistoricInsightTableHeaderView::didSelectItemAt(platform::ui::CollectionView&,
                                                     IndexPath indexPath) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // If no monitor can be created, the device is treated as offline.
  if (!monitor || !monitor->isReachable()) {
    showNoNetworkAlert();
    return;
  }
  const int item = indexPath.item();
  const Date now = Date::now();
  const Date selectedStart = viewModel.selectedDateRange.startDate;
  const auto& list = periods();
  switch (selectedFrequency_) {
    case Frequency::daily: {
      auto day = viewModel.dailyCalendarDate(item);
      // The strip's days are midnights, so today lies before now and can be chosen while tomorrow
      // cannot.
      if (!day || *day > now || viewModel.wholeDays(selectedStart, *day) == 0)
        return;
      select(startOfDay(*day), item);
      return;
    }
    case Frequency::weekly: {
      if (item >= static_cast<int>(list.size()))
        return;
      const Date start = list[item].startDate;
      // Less than 7 days apart in either direction counts as the selected week; the neighbouring
      // weeks are exactly 7 days away and pass. If the days cannot be counted, only the check
      // against now remains.
      auto days = viewModel.wholeDays(selectedStart, start);
      if ((days && std::abs(*days) < 7) || !(start < now))
        return;
      select(start, item);
      return;
    }
    case Frequency::monthly: {
      if (item >= static_cast<int>(list.size()))
        return;
      const Date start = list[item].startDate;
      if (start > now)
        return;
      using Component = platform::Calendar::Component;
      const auto current = platform::Calendar::current();
      // Compared by month and year instead of by exact date, so the selected month is recognised
      // from any moment within it.
      if (current.dateComponents({Component::month, Component::year}, start) ==
          current.dateComponents({Component::month, Component::year}, selectedStart))
        return;
      select(start, item);
      return;
    }
    case Frequency::none:
      return;
  }
}

// The shared last step of a tap. The reload comes after the model's update, so the old and the new
// cell both take their new look, and the strip then glides to the chosen item.
void HistoricInsightTableHeaderView::select(Date date, int item) {
  viewModel.updateSelectedDate(date, selectedFrequency_);
  collectionView->reloadData();
  centreItemHorizontally(*collectionView, item, true);
  if (auto receiver = delegate.lock())
    receiver->didSelectDateRange(viewModel.selectedDateRange, selectedFrequency_);
}

void HistoricInsightTableHeaderView::showNoNetworkAlert() {
  const auto codes = loadErrorCodeTable();
  auto code = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  const std::string text = localized(code == codes.end() ? "" : code->second);
  // Without a delegate there is no one to show the alert, so nothing is tracked either.
  auto receiver = delegate.lock();
  if (!receiver)
    return;
  WQAnalytics::shared().trackAction("HISTORIC_INSIGHT_ERROR_POP_UP", "HISTORIC_INSIGHT_SCREEN", {});
  receiver->showAlert(text);
}

// Loads older weeks or months once the strip is close to its start. The day strip has a fixed span
// and is left out.
void HistoricInsightTableHeaderView::scrollViewDidScroll(platform::ui::ScrollView& view) {
  const bool weekly = selectedFrequency_ == Frequency::weekly;
  if (!weekly && selectedFrequency_ != Frequency::monthly)
    return;
  if (view.contentOffset().x > viewModel.contentOffsetToLoadMoreDates)
    return;
  // The offset alone is not enough, since centring an early item by code also moves the strip
  // there; a drag to the right is required as well.
  if (!(view.panGestureRecognizer()->translationInView(view.superview().get()).x > 0))
    return;
  // Scroll events arrive in quick succession; the flag lets the first one load and holds off the
  // rest until the strip has been reloaded.
  if (isLoading)
    return;
  isLoading = true;
  // Taken before the load, because didLoadPreviousDates() subtracts it from the new count to learn
  // how many periods were added.
  viewModel.firstTimeCountOfItems = static_cast<int>(periods().size());
  if (weekly)
    viewModel.loadPreviousWeeks();
  else
    viewModel.loadPreviousMonths();
  // The reload waits for a later turn of the main queue and so does not happen inside the strip's
  // own scroll callback. The weak reference lets the header go away in the meantime.
  platform::DispatchQueue::main()->async([weakSelf = weakOf(*this)] {
    if (auto self = weakSelf.lock())
      self->didLoadPreviousDates();
  });
}

void HistoricInsightTableHeaderView::didLoadPreviousDates() {
  collectionView->reloadData();
  const int added = static_cast<int>(periods().size()) - viewModel.firstTimeCountOfItems;
  // The new periods sit in front, so the item that used to be first now has the index added: 20
  // more years of months move it from 0 to 240. Centring it keeps the user's place instead of
  // jumping to the oldest period.
  centreItemHorizontally(*collectionView, added, false);
  // Cleared after the centring, whose own scroll events would otherwise be able to start another
  // load.
  isLoading = false;
  if (auto receiver = delegate.lock())
    receiver->didLoadPreviousDates(selectedFrequency_, added);
}

// Covers a drag that stops without gliding on. After a fling the strip is still moving at this
// point, and scrollViewDidEndDecelerating() sets the caption again at the end.
void HistoricInsightTableHeaderView::scrollViewWillEndDragging(platform::ui::ScrollView&,
                                                               platform::ui::Point,
                                                               platform::ui::Point&) {
  // The caption follows the strip once it has come to rest.
  platform::DispatchQueue::main()->async([weakSelf = weakOf(*this)] {
    if (auto self = weakSelf.lock())
      self->updateMonthLabelForVisibleItems();
  });
}

void HistoricInsightTableHeaderView::scrollViewDidEndDecelerating(platform::ui::ScrollView&) {
  updateMonthLabelForVisibleItems();
}

}  // namespace vantaline
