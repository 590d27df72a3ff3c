/*
 * Draws the history's filter row and, below it, a line for a custom range or a strip of weeks or
 * months to pick from. A tap on a filter goes through select(), which reloads the strip, tells the
 * delegate and repaints the buttons; the period filters then centre the current period and send
 * its range. dateSelectionType decides which list the strip reads, so an item index has a meaning
 * for the filter in force and no other. The lists are built when first needed, grow backwards as
 * the user drags towards older periods, and are built again after a change of time zone.
 */
#include "history/CustomHistoryDateSelectionView.h"

#include <algorithm>
#include <cmath>

#include "base/DayChange.h"
#include "history/HistoryUserPreferences.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace datebar {

using platform::Date;
using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Rect;

// Used both to register the cell in setUp() and to dequeue it in cellForItemAt(); the two must
// match, or the dequeued cell is not the expected type and cellForItemAt() throws.
constexpr const char* cellIdentifier = "CustomHistoryDateSelectionCell";
constexpr double headerHeight = 40;
// One row of two-line cells.
constexpr double stripHeight = 50;
// The page's side margin, which the filter row keeps on a phone.
constexpr double pageMargin = 16;
// The calendar button's side: a finger's size, about its picture at the range line's end.
constexpr double calendarSide = 44;
// The room a filter's title keeps on either side: at most in a centred row, at least before
// the titles are set smaller.
constexpr double widestTitleMargin = 16;
constexpr double narrowestTitleMargin = 6;
// The filters' title size, and the smallest one a long translation is set in.
constexpr double titleSize = 15;
constexpr double smallestTitleSize = 11;

platform::graphics::Color unselectedColour() {
  return colorFromHexString("#B2BECB", 1);
}

std::shared_ptr<Button> filterButton(const char* key) {
  auto button = std::make_shared<Button>(Rect(0, 0, 60, headerHeight));
  button->setTitle(localized(key));
  return button;
}

// A period cell: its label on the second of two lines of the strip's font, as wide as the label
// with four spaces either side.
platform::ui::Size periodCellSize(const std::string& label) {
  // The height covers both lines even when the label is empty, which is what lets
  // rangeLineHeight() measure a cell with no text.
  platform::graphics::AttributedString text(
      "\n    " + label + "    ",
      {appFont(FontStyle::bold, 15), platform::graphics::Color::black()});
  return text.size();
}

// The custom range line takes the strip's place under the filters as high as a period cell, so
// that its text stands on the line a period's label stands on.
double rangeLineHeight() {
  return periodCellSize("").height;
}

// Moves a date back by an amount of a calendar unit; a negative amount moves it forward, which the
// list builders use to reach past today. When the calendar has no answer, `ok` turns false and the
// date comes back unchanged, so a caller that does not look at `ok` goes on with the date it
// passed in.
Date minus(Date date, platform::Calendar::Component unit, int amount, bool& ok) {
  auto moved = platform::Calendar::current().dateByAdding(unit, -amount, date);
  ok = moved.has_value();
  return moved.value_or(date);
}

}  // namespace datebar

using datebar::Date;
using platform::ui::IndexPath;

CustomHistoryDateSelectionCell::CustomHistoryDateSelectionCell() {
  dateLabel = std::make_shared<platform::ui::Label>(bounds());
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  dateLabel->setNumberOfLines(2);
  // periodCellSize() measures with this same font. The two have to change together, or the cells
  // no longer fit their labels.
  dateLabel->setFont(appFont(FontStyle::bold, 15));
  contentView()->addSubview(dateLabel);
}

// A reused cell can get a different width with its new period, so the label takes the cell's
// bounds again at each layout.
void CustomHistoryDateSelectionCell::layoutSubviews() {
  platform::ui::CollectionViewCell::layoutSubviews();
  dateLabel->setFrame(bounds());
}

// The way to make a working bar. setUp() calls shared_from_this(), which needs a shared_ptr to own
// the view already, so it cannot run in the constructor; a bar made by the constructor alone has
// no buttons, no strip and no day change observer.
std::shared_ptr<CustomHistoryDateSelectionView> CustomHistoryDateSelectionView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<CustomHistoryDateSelectionView>(frame);
  view->setUp();
  std::weak_ptr<CustomHistoryDateSelectionView> weak = view;
  // The observer holds the bar weakly, so it neither keeps the bar alive nor reaches it once it is
  // gone.
  view->dayChangeObserver_ = DayChange::observe([weak] {
    if (auto bar = weak.lock())
      bar->followToday();
  });
  return view;
}

// lastDateToFetchList starts at now: it is the date loadMoreWeeks() and loadMoreMonths() count
// back from while their own list is empty.
CustomHistoryDateSelectionView::CustomHistoryDateSelectionView(platform::ui::Rect frame)
    : View(frame), lastDateToFetchList(Date::now()) {}

// The order is that of the row on screen. select() pairs these buttons with its list of titles by
// index, so a filter added or moved here has to be added or moved there too.
std::vector<std::shared_ptr<platform::ui::Button>> CustomHistoryDateSelectionView::filterButtons()
    const {
  return {allButton, weeklyButton, monthlyButton, halfYearlyButton, yearlyButton, customButton};
}

// Builds the subviews first and chooses the first filter last, because select() reloads the strip
// and colours the buttons, and setCustomDateRangeVisible() hides the range line and the calendar
// button. Through create() no delegate can be set yet, so this first choice is not reported to
// one.
void CustomHistoryDateSelectionView::setUp() {
  using platform::ui::Rect;
  allButton = datebar::filterButton("ekg_filter_options_item_0_title");
  weeklyButton = datebar::filterButton("week_history_label");
  monthlyButton = datebar::filterButton("month_history_label");
  halfYearlyButton = datebar::filterButton("six_months_history_label");
  yearlyButton = datebar::filterButton("year_history_label");
  customButton = datebar::filterButton("custom_history_label");
  dateFilterStackView = std::make_shared<platform::ui::StackView>(Rect(0, 0, 10, 10));
  // Each filter is as wide as its title with its margins (set in layoutSubviews).
  dateFilterStackView->distribution = platform::ui::StackViewDistribution::equalSpacing;
  for (auto& button : filterButtons())
    dateFilterStackView->addArrangedSubview(button);
  addSubview(dateFilterStackView);
  // layoutSubviews() and fittingHeight() both read the row's height from this constraint, so a
  // change of its constant reaches the two of them.
  dateFilterStackViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      dateFilterStackView, platform::ui::LayoutAttribute::height, datebar::headerHeight);
  auto weakSelf = weakOf(*this);
  using Bar = CustomHistoryDateSelectionView;
  onButtonTap(*allButton, weakSelf, &Bar::selectAll);
  onButtonTap(*weeklyButton, weakSelf, &Bar::selectWeekly);
  onButtonTap(*monthlyButton, weakSelf, &Bar::selectMonthly);
  onButtonTap(*halfYearlyButton, weakSelf, &Bar::selectHalfYearly);
  onButtonTap(*yearlyButton, weakSelf, &Bar::yearlyAction);
  onButtonTap(*customButton, weakSelf, &Bar::customAction);

  customDateRangeView = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
  customDateRangeLabel = std::make_shared<platform::ui::Label>(Rect(0, 0, 10, 10));
  customDateRangeLabel->setFont(appFont(FontStyle::regular, 13));
  calendarButton = std::make_shared<platform::ui::Button>(
      Rect(0, 0, datebar::calendarSide, datebar::calendarSide));
  // A picture: the range line leaves the button no room for a word.
  calendarButton->setImage(platform::ui::imageNamed("HistoryCalendar"));
  calendarButton->accessibilityLabel = localized("def_calendar");
  onButtonTap(*calendarButton, weakSelf, &Bar::showCustomDateSelection);
  customDateRangeView->addSubview(customDateRangeLabel);
  addSubview(customDateRangeView);

  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  calendarCollectionView =
      std::make_shared<platform::ui::CollectionView>(Rect(0, 0, 10, 50), layout);
  calendarCollectionView->registerCell(
      datebar::cellIdentifier, [] { return std::make_shared<CustomHistoryDateSelectionCell>(); });
  // The bar owns the strip and so hands itself over weakly; a strong reference back would keep
  // both alive.
  calendarCollectionView->setDataSource(weakSelf);
  calendarCollectionView->setDelegate(weakSelf);
  calendarCollectionView->setScrollViewDelegate(weakSelf);
  addSubview(calendarCollectionView);
  // Over the range line and the rows beside it, so that a finger's whole size takes it there.
  addSubview(calendarButton);
  calendarCollectionView->reloadData();

  stackView = dateFilterStackView;
  // layoutSubviews() switches this on for a centred row and off for one that spans the page.
  centerXConstraint = platform::ui::LayoutConstraint::create(
      stackView, platform::ui::LayoutAttribute::centerX, platform::ui::LayoutRelation::equal,
      shared_from_this(), platform::ui::LayoutAttribute::centerX);

  select(DateSelectionType::all);
  setCustomDateRangeVisible(false, std::nullopt, std::nullopt);
  // Older periods are loaded once the strip's offset is within eight screen widths of its left
  // end, so loading begins well before the oldest item is reached. On a screen 390 points wide
  // that is 3120 points. The width is read once, here, and does not follow a later turn of the
  // screen.
  contentOffsetToLoadMoreDates = 8 * platform::ui::Screen::main().bounds().size.width;
  accessibilityElements = {allButton,    weeklyButton, monthlyButton,        halfYearlyButton,
                           yearlyButton, customButton, customDateRangeLabel, calendarButton};
  setNeedsLayout();
}

// Works out title size, margins and row width without touching the views, so that
// filterRowFittingWidth() and layoutSubviews() get the same answer for the same width. Hidden
// buttons take no room, and with none visible the layout keeps its default values.
CustomHistoryDateSelectionView::FilterRowLayout CustomHistoryDateSelectionView::filterRowLayout(
    double width) const {
  FilterRowLayout layout;
  double titles = 0;
  int shown = 0;
  for (const auto& button : filterButtons()) {
    if (button->isHidden())
      continue;
    auto label = button->titleLabel();
    // Titles are measured at full size, not at the size the labels have now. Otherwise a row made
    // smaller by one layout would measure as narrower in the next, and its size would depend on
    // the layouts before it.
    const platform::graphics::TextAttributes full(label->font().withSize(datebar::titleSize));
    titles += std::ceil(platform::graphics::AttributedString(label->text(), full).size().width);
    ++shown;
  }
  if (shown == 0)
    return layout;
  // Example for a bar 390 points wide: 358 are available. Four titles of 200 points in all leave
  // 158, or 19.75 for each of eight margins, rounded down to a half point: 19.5. That is over 16,
  // so the row is centred with margins of 16 and a width of 200 + 128 = 328.
  const double available = width - 2 * datebar::pageMargin;
  // The room left over is shared evenly: the same margin on either side of every title, so the
  // titles stand equally far apart and the row ends at the page's margins.
  double margin = std::floor((available - titles) / (2.0 * shown) * 2) / 2;
  if (margin > datebar::widestTitleMargin) {
    layout.titleMargin = datebar::widestTitleMargin;
    layout.width = titles + 2 * layout.titleMargin * shown;
    layout.centred = true;
    return layout;
  }
  // Here the row fills the page between its margins. Six titles of 250 points in the same 358
  // leave 108 for twelve margins, so each is 9 points and the titles keep their full size.
  layout.titleMargin = std::max(margin, datebar::narrowestTitleMargin);
  layout.width = available;
  if (margin < datebar::narrowestTitleMargin && titles > 0) {
    // Long titles are set smaller, all alike, until they fit with their narrowest margins.
    // (A point a title for the rounding up of its width.)
    const double room = available - (2 * datebar::narrowestTitleMargin + 1) * shown;
    // Six titles of 330 points leave too little for margins of 6, so room is 358 - 13 * 6 = 280
    // and the size 15 * 280 / 330 = 12.7, rounded down to 12.5. The size does not go below the
    // smallest one, even where the titles would then need more room.
    layout.titleSize = std::max(datebar::smallestTitleSize,
                                std::floor(datebar::titleSize * room / titles * 2) / 2);
  }
  return layout;
}

double CustomHistoryDateSelectionView::filterRowFittingWidth() const {
  return filterRowLayout(bounds().size.width).width;
}

// Stacks the parts from the top: the filter row, the range line if it shows, then the strip. The
// range line gets its frame even while hidden, but y moves past it just when it is visible, so the
// strip closes up under the filters.
void CustomHistoryDateSelectionView::layoutSubviews() {
  View::layoutSubviews();
  double width = bounds().size.width;
  double y = dateFilterStackViewHeightConstraint->constant();
  // A row with room to spare is centred at its compact width; one without spans the page
  // between its margins.
  const auto row = filterRowLayout(width);
  for (const auto& button : filterButtons()) {
    auto label = button->titleLabel();
    label->setFont(label->font().withSize(row.titleSize));
    button->contentEdgeInsets.left = row.titleMargin;
    button->contentEdgeInsets.right = row.titleMargin;
    // The font and the insets change the size the button asks for, and the stack view goes by that
    // size, so the old one has to be dropped before the row is laid out.
    button->invalidateIntrinsicContentSize();
  }
  centerXConstraint->setActive(row.centred);
  // One formula serves both cases: a spanning row is 32 points narrower than the bar and so starts
  // at 16, the page margin, while a compact one gets equal room on both sides.
  dateFilterStackView->setFrame({(width - row.width) / 2, 0, row.width, y});
  dateFilterStackView->setNeedsLayout();
  const double rangeLine = datebar::rangeLineHeight();
  customDateRangeView->setFrame({0, y, width, rangeLine});
  customDateRangeLabel->setFrame({16, 0, width - 62, rangeLine});
  // The button's centre lies 31 points from the right edge, at the middle of the range line's
  // height. On a bar 390 points wide it reaches from 337 to 381.
  calendarButton->setFrame({width - 31 - datebar::calendarSide / 2,
                            y + (rangeLine - datebar::calendarSide) / 2, datebar::calendarSide,
                            datebar::calendarSide});
  if (!customDateRangeView->isHidden())
    y += rangeLine;
  // Read before the new frame is set, since afterwards there would be no old width left to compare
  // with.
  const double stripWidth = calendarCollectionView->frame().width();
  calendarCollectionView->setFrame({0, y, width, datebar::stripHeight});
  // A period chosen before the bar had its width (as the screen opens on a saved filter) or
  // before a turn was centred in the old width: it is centred again in the new one.
  if (stripWidth != width)
    for (int item = 0; item < numberOfItemsInSection(*calendarCollectionView, 0); ++item)
      if (dateString(item) == selectedDateStringInFilter) {
        // The delegate is not called: the chosen period is the same, and just its place in the
        // strip has changed.
        centre(item, false);
        break;
      }
}

// Adds up the parts layoutSubviews() stacks, so a new part has to be counted in both. With the
// weekly filter and its list built this gives 40 + 50 = 90. A list that is still empty adds
// nothing, and neither does the strip under the all, yearly and custom filters.
double CustomHistoryDateSelectionView::fittingHeight() const {
  double height = dateFilterStackViewHeightConstraint->constant();
  if (!customDateRangeView->isHidden())
    height += datebar::rangeLineHeight();
  const bool periods = dateSelectionType == DateSelectionType::weekly
                           ? !weeklyDateList.empty()
                           : (dateSelectionType == DateSelectionType::monthly ||
                              dateSelectionType == DateSelectionType::halfYearly) &&
                                 !monthsYearList.empty();
  if (periods)
    height += datebar::stripHeight;
  return height;
}

// The first filter's title depends on viewType. updateAllButtonTitle() and select() both ask here,
// so the title on screen and the spoken one agree.
std::string CustomHistoryDateSelectionView::allButtonTitle() const {
  return localized(viewType == ViewType::other ? "ekg_filter_options_item_0_title"
                                               : "day_history_label");
}

void CustomHistoryDateSelectionView::updateAllButtonTitle() {
  allButton->setTitle(allButtonTitle());
  // The row's segments are sized by their titles.
  setNeedsLayout();
  // Choosing the filter already in force renews the spoken labels. It also reloads the strip and
  // calls the delegate, as a real change of filter would. With custom in force, the filter
  // remembered for cancelCustomChoice() is left as it was.
  select(dateSelectionType);
}

// Blood pressure has all six filters, `other` has custom but no yearly or half-yearly, and the
// remaining types have yearly but neither half-yearly nor custom. The first filter, weekly and
// monthly are not touched here. The layout is asked for again because the row shares its room
// among the visible buttons.
void CustomHistoryDateSelectionView::configureFilterButtons() {
  bool custom = viewType == ViewType::bloodPressure || viewType == ViewType::other;
  bool year = viewType != ViewType::other;
  bool sixMonths = viewType == ViewType::bloodPressure;
  customButton->setHidden(!custom);
  yearlyButton->setHidden(!year);
  halfYearlyButton->setHidden(!sixMonths);
  setNeedsLayout();
}

// The one place that changes dateSelectionType. It does not choose a period or send a range;
// selectPeriods() and cancelCustomChoice() do that after it returns.
void CustomHistoryDateSelectionView::select(DateSelectionType type) {
  // Entering custom notes the filter and period it was entered from, for cancelCustomChoice(); any
  // other filter drops that note. Choosing custom while it is already in force changes nothing, so
  // custom is not recorded as the filter to go back to.
  if (type != DateSelectionType::custom) {
    filterBeforeCustom_.reset();
  } else if (dateSelectionType != DateSelectionType::custom) {
    filterBeforeCustom_ = dateSelectionType;
    periodBeforeCustom_ = selectedDateStringInFilter;
  }
  // Set before the reload and the delegate call: the strip's item count and labels are read
  // through it, and a delegate that asks the bar for its height gets the new filter's.
  dateSelectionType = type;
  calendarCollectionView->reloadData();
  // The delegate hears of the filter first and of a period's range afterwards, in a separate call
  // to didSelectDateRange.
  if (auto receiver = delegate.lock())
    receiver->didChangeDateSelectionType(type);
  std::shared_ptr<platform::ui::Button> current;
  switch (type) {
    case DateSelectionType::all:
      current = allButton;
      break;
    case DateSelectionType::weekly:
      current = weeklyButton;
      break;
    case DateSelectionType::monthly:
      current = monthlyButton;
      break;
    case DateSelectionType::yearly:
      current = yearlyButton;
      break;
    case DateSelectionType::custom:
      current = customButton;
      break;
    case DateSelectionType::halfYearly:
      current = halfYearlyButton;
      break;
  }
  const std::vector<std::string> titles = {allButtonTitle(),
                                           localized("week_history_label"),
                                           localized("month_history_label"),
                                           localized("six_months_history_label"),
                                           localized("year_history_label"),
                                           localized("custom_history_label")};
  auto buttons = filterButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool selected = buttons[i] == current;
    buttons[i]->setBackgroundColor(selected ? colorFromHexString("#3C4249", 1)
                                            : platform::graphics::Color::whiteColor());
    buttons[i]->setTitleColor(selected ? platform::graphics::Color::whiteColor()
                                       : platform::graphics::Color::black());
    // The colours mean nothing to a screen reader, so whether the filter is chosen is added to the
    // spoken label.
    buttons[i]->accessibilityLabel =
        titles[i] + localized(selected ? "def_button_selected" : "def_button");
  }
  // The screen reader reads the bar again with the new filter.
  platform::ui::Accessibility::postLayoutChanged(shared_from_this());
}

// In the compact display this bar builds no period list and sends no period range of its own:
// selectPeriods(), cancelCustomChoice() and followToday() all ask here first. View types other
// than the two below are not compact.
bool CustomHistoryDateSelectionView::isCompact() const {
  // The region's history display types (blood pressure and weight read the same settings).
  const auto& history = RegionAppDisplaySettingsConfiguration::selected()->historyFeatures;
  if (viewType == ViewType::bloodPressure)
    return history.bloodPressure == FeatureType::COMPRESSED;
  if (viewType == ViewType::weight)
    return history.weight == FeatureType::COMPRESSED;
  return false;
}

void CustomHistoryDateSelectionView::selectAll() {
  if (dateSelectionType == DateSelectionType::all)
    return;
  select(DateSelectionType::all);
  setCustomDateRangeVisible(false, std::nullopt, std::nullopt);
}

// Shared by the weekly, monthly and half-yearly filters. The list must be there before select()
// reloads the strip, and the strip must be reloaded before scrollToCurrentPeriod() compares its
// index with the item count. A tap on the filter already in force does nothing, so a period the
// user went back to stays chosen.
void CustomHistoryDateSelectionView::selectPeriods(DateSelectionType type) {
  if (dateSelectionType == type)
    return;
  bool compact = isCompact();
  // A list is built the first time its filter needs it and then kept. Weeks start five years back.
  // Monthly and half-yearly share monthsYearList, so going from one to the other builds nothing.
  if (!compact && type == DateSelectionType::weekly && weeklyDateList.empty()) {
    bool ok = false;
    buildWeeklyDateList(datebar::minus(Date::now(), platform::Calendar::Component::year, 5, ok));
  } else if (!compact && type != DateSelectionType::weekly && monthsYearList.empty()) {
    buildMonthlyDateList();
  }
  select(type);
  setCustomDateRangeVisible(false, std::nullopt, std::nullopt);
  if (!compact)
    scrollToCurrentPeriod(type);
}

void CustomHistoryDateSelectionView::selectWeekly() {
  selectPeriods(DateSelectionType::weekly);
}

void CustomHistoryDateSelectionView::selectMonthly() {
  selectPeriods(DateSelectionType::monthly);
}

void CustomHistoryDateSelectionView::selectHalfYearly() {
  selectPeriods(DateSelectionType::halfYearly);
}

void CustomHistoryDateSelectionView::yearlyAction() {
  if (dateSelectionType != DateSelectionType::yearly)
    select(DateSelectionType::yearly);
}

void CustomHistoryDateSelectionView::customAction() {
  if (dateSelectionType != DateSelectionType::custom)
    select(DateSelectionType::custom);
}

// Passes no dates, so the line shows the text it had before and the filter noted by select() is
// kept: the choice can still be cancelled while the dates are being picked.
void CustomHistoryDateSelectionView::showCustomDateSelection() {
  setCustomDateRangeVisible(true, std::nullopt, std::nullopt);
  if (auto receiver = delegate.lock())
    receiver->didTapCalendarButton();
}

// Both dates together complete a custom choice: the noted filter is dropped, and
// cancelCustomChoice() then returns false. With either date missing just the visibility changes
// and the label keeps its text.
void CustomHistoryDateSelectionView::setCustomDateRangeVisible(
    bool visible,
    std::optional<platform::Date> startDate,
    std::optional<platform::Date> endDate) {
  if (visible && startDate && endDate)
    filterBeforeCustom_.reset();
  customDateRangeView->setHidden(!visible);
  // The button is a subview of the bar, not of the range line, so hiding the line does not hide
  // it.
  calendarButton->setHidden(!visible);
  customDateRangeLabel->isAccessibilityElement = visible;
  if (visible && startDate && endDate)
    customDateRangeLabel->setText(customDateRangeString(*startDate, *endDate));
  setNeedsLayout();
}

// Returns to the filter and period in force before custom was chosen. False means there was
// nothing to undo: custom is not in force, or its range has already been set.
bool CustomHistoryDateSelectionView::cancelCustomChoice() {
  if (dateSelectionType != DateSelectionType::custom || !filterBeforeCustom_)
    return false;
  // Copied before select(), which resets filterBeforeCustom_ for any filter but custom.
  const DateSelectionType previous = *filterBeforeCustom_;
  const std::string period = periodBeforeCustom_;
  select(previous);
  setCustomDateRangeVisible(false, std::nullopt, std::nullopt);
  const bool periods = previous == DateSelectionType::weekly ||
                       previous == DateSelectionType::monthly ||
                       previous == DateSelectionType::halfYearly;
  // These cases have no period in the strip to restore; select() has already told the delegate of
  // the filter.
  if (!periods || isCompact())
    return true;
  // The period is looked up by its label rather than by an index, because a change of time zone
  // may have made followToday() build the lists again while custom was in force.
  for (int item = 0; item < numberOfItemsInSection(*calendarCollectionView, 0); ++item) {
    if (dateString(item) != period)
      continue;
    const auto range = rangeOfItem(item);
    if (!range)
      break;
    // Set before the reload, since cellForItemAt() picks out the chosen cell by this text.
    selectedDateStringInFilter = period;
    calendarCollectionView->reloadData();
    centre(item, false);
    if (auto receiver = delegate.lock())
      receiver->didSelectDateRange(range->first, range->second);
    return true;
  }
  // The earlier period is no longer in the list, or no range can be worked out for it, so the
  // current period is chosen instead.
  scrollToCurrentPeriod(previous);
  return true;
}

// Period lists.

void CustomHistoryDateSelectionView::buildWeeklyDateList(platform::Date from) {
  lastDateToFetchList = from;
  weeklyDateList.clear();
  bool ok = false;
  // The negative amount moves forward: on 10 March the list is built up to 10 May. The weeks that
  // have not begun are shown but cannot be picked, see canSelectDate().
  Date to = datebar::minus(Date::now(), platform::Calendar::Component::month, -2, ok);
  weeklyDateList = weeklyDateComponents(from, to, weekDayMonthPattern(preferredDateFormat()));
  listZone_ = platform::TimeZone::current().identifier();
}

void CustomHistoryDateSelectionView::buildMonthlyDateList() {
  bool ok = false;
  // The list covers thirty years that end eight months ahead. On 15 June 2024 `last` is 15
  // February 2025 and `first` is 15 February 1995.
  Date last = datebar::minus(Date::now(), platform::Calendar::Component::month, -8, ok);
  Date first = datebar::minus(last, platform::Calendar::Component::year, 30, ok);
  lastDateToFetchList = first;
  monthsYearList.clear();
  monthsYearList = monthlyDateComponents(first, last);
  listZone_ = platform::TimeZone::current().identifier();
}

// Returns whether the zone has changed since a list was last built; an empty listZone_ means none
// has been built yet. followToday() needs the answer because a period can keep its label while its
// first and last instants move. A list that is still empty is left so, to be built when its filter
// is chosen.
bool CustomHistoryDateSelectionView::rebuildListsInCurrentZone() {
  if (listZone_.empty() || listZone_ == platform::TimeZone::current().identifier())
    return false;
  // The periods begin at midnights of the zone they were built in: after a change of zone they
  // are built again from the oldest week, so the weeks loaded so far stay.
  if (!weeklyDateList.empty())
    buildWeeklyDateList(weeklyDateList.front().startDate);
  if (!monthsYearList.empty())
    buildMonthlyDateList();
  return true;
}

void CustomHistoryDateSelectionView::loadMoreWeeks() {
  // Each list continues from its own oldest period, whichever list was built or extended last.
  Date oldest = weeklyDateList.empty() ? lastDateToFetchList : weeklyDateList.front().startDate;
  bool ok = false;
  // Goes back five years at a time. If the calendar cannot go that far, the list stays as it is.
  Date from = datebar::minus(oldest, platform::Calendar::Component::year, 5, ok);
  if (!ok)
    return;
  auto earlier =
      weeklyDateComponentsBefore(from, oldest, weekDayMonthPattern(preferredDateFormat()));
  // Put in front so the list stays oldest first, which front() above and the backward search in
  // currentPeriodItem() rely on. The index of each week already loaded grows by the number added,
  // and scrollViewDidScroll() allows for that.
  weeklyDateList.insert(weeklyDateList.begin(), earlier.begin(), earlier.end());
  lastDateToFetchList = from;
}

// Works as loadMoreWeeks() does, but twenty years at a time and on the list that monthly and
// half-yearly share.
void CustomHistoryDateSelectionView::loadMoreMonths() {
  Date oldest = monthsYearList.empty() ? lastDateToFetchList : monthsYearList.front().dateValue;
  bool ok = false;
  Date from = datebar::minus(oldest, platform::Calendar::Component::year, 20, ok);
  if (!ok)
    return;
  auto earlier = monthlyDateComponentsBefore(from, oldest);
  monthsYearList.insert(monthsYearList.begin(), earlier.begin(), earlier.end());
  lastDateToFetchList = from;
}

// The label of an item, which also serves as the period's identity: the choice is kept and
// compared as this text, so it survives a shift of indexes. An index outside the list, or a filter
// without periods, gives an empty string.
std::string CustomHistoryDateSelectionView::dateString(int item) const {
  if (item < 0)
    return "";
  if (dateSelectionType == DateSelectionType::weekly)
    return item < static_cast<int>(weeklyDateList.size()) ? weeklyDateList[item].dateString : "";
  if (dateSelectionType == DateSelectionType::monthly ||
      dateSelectionType == DateSelectionType::halfYearly)
    return item < static_cast<int>(monthsYearList.size()) ? monthsYearList[item].dateString : "";
  return "";
}

// A period can be picked from the moment it begins: on 15 June the month of June can, July cannot.
// A month whose start cannot be worked out is allowed here, but rangeOfItem() then has no range
// for it and the delegate is not called.
bool CustomHistoryDateSelectionView::canSelectDate(int item) const {
  Date now = Date::now();
  if (dateSelectionType == DateSelectionType::weekly) {
    if (item < 0 || item >= static_cast<int>(weeklyDateList.size()))
      return false;
    return !(weeklyDateList[item].startDate > now);
  }
  if (dateSelectionType == DateSelectionType::monthly ||
      dateSelectionType == DateSelectionType::halfYearly) {
    if (item < 0 || item >= static_cast<int>(monthsYearList.size()))
      return false;
    auto start = startOfMonth(monthsYearList[item].dateValue);
    return !start || !(*start > now);
  }
  return true;
}

// The range sent to the delegate for an item. A week carries its own two instants; a month's are
// worked out, for June from the start of the 1st to one second before July. The half-yearly filter
// gives the range of the single month picked, as monthly does.
std::optional<std::pair<platform::Date, platform::Date>>
CustomHistoryDateSelectionView::rangeOfItem(int item) const {
  if (item < 0)
    return std::nullopt;
  if (dateSelectionType == DateSelectionType::weekly) {
    if (item >= static_cast<int>(weeklyDateList.size()))
      return std::nullopt;
    return std::make_pair(weeklyDateList[item].startDate, weeklyDateList[item].endDate);
  }
  if (dateSelectionType == DateSelectionType::monthly ||
      dateSelectionType == DateSelectionType::halfYearly) {
    if (item >= static_cast<int>(monthsYearList.size()))
      return std::nullopt;
    auto start = startOfMonth(monthsYearList[item].dateValue);
    auto end = start ? plusOneMonthMinusOneSecond(*start) : std::nullopt;
    if (!start || !end)
      return std::nullopt;
    return std::make_pair(*start, *end);
  }
  return std::nullopt;
}

// Walks back from the newest entry to the first one that has begun. The lists reach past today, so
// on 15 June it passes the later months and stops at June. No answer means the list is empty or
// nothing in it has begun.
std::optional<int> CustomHistoryDateSelectionView::currentPeriodItem(DateSelectionType type) const {
  const Date now = Date::now();
  if (type == DateSelectionType::weekly) {
    for (auto entry = weeklyDateList.rbegin(); entry != weeklyDateList.rend(); ++entry)
      if (entry->startDate < now) {
        // The backward walk finds the entry, and this search turns it into an index counted from
        // the front, the way the strip counts.
        auto first = std::find_if(weeklyDateList.begin(), weeklyDateList.end(),
                                  [&](const auto& w) { return w.startDate == entry->startDate; });
        return static_cast<int>(first - weeklyDateList.begin());
      }
  } else if (type == DateSelectionType::monthly || type == DateSelectionType::halfYearly) {
    for (auto entry = monthsYearList.rbegin(); entry != monthsYearList.rend(); ++entry) {
      auto monthStart = startOfMonth(entry->dateValue);
      if (monthStart && *monthStart < now) {
        auto first = std::find_if(monthsYearList.begin(), monthsYearList.end(),
                                  [&](const auto& m) { return m.dateValue == entry->dateValue; });
        return static_cast<int>(first - monthsYearList.begin());
      }
    }
  }
  return std::nullopt;
}

// Chooses the period that holds now, centres it and sends its range. `type` has to be the filter
// in force with the strip already reloaded, because the item count comes from dateSelectionType;
// if the index is past that count, nothing is centred or sent.
void CustomHistoryDateSelectionView::scrollToCurrentPeriod(DateSelectionType type) {
  Date now = Date::now();
  int index = 0;
  Date start = now, end = now;
  if (auto item = currentPeriodItem(type)) {
    index = *item;
    if (type == DateSelectionType::weekly) {
      const auto& week = weeklyDateList[static_cast<size_t>(index)];
      start = week.startDate;
      end = week.endDate;
      selectedDateStringInFilter = week.dateString;
    } else {
      const auto& month = monthsYearList[static_cast<size_t>(index)];
      auto monthStart = startOfMonth(month.dateValue);
      if (auto monthEnd = monthStart ? plusOneMonthMinusOneSecond(*monthStart) : std::nullopt) {
        start = *monthStart;
        end = *monthEnd;
      }
      selectedDateStringInFilter = month.dateString;
    }
    // Kept apart from the chosen text, so that followToday() can later tell whether the user is
    // still on the period that was current.
    currentPeriodText_ = selectedDateStringInFilter;
  }
  if (index >= calendarCollectionView->numberOfItemsInSection(0))
    return;
  centre(index, false);
  std::weak_ptr<platform::ui::CollectionView> strip = calendarCollectionView;
  // Left to the next turn of the main queue, when the strip has had a chance to make the cell
  // after the reload and scroll. A cell that is not there is skipped; it gets its colour in
  // cellForItemAt() when it comes into view.
  platform::DispatchQueue::main()->async([strip, index] {
    auto view = strip.lock();
    if (!view)
      return;
    if (auto cell = std::dynamic_pointer_cast<CustomHistoryDateSelectionCell>(
            view->cellForItem({0, index})))
      cell->dateLabel->setTextColor(platform::graphics::Color::black());
  });
  if (auto receiver = delegate.lock())
    receiver->didSelectDateRange(start, end);
}

// Runs at each day change and moves the choice to the new current period if the user was on the
// old one. In the compact display there is nothing to move.
void CustomHistoryDateSelectionView::followToday() {
  const DateSelectionType type = dateSelectionType;
  if (isCompact())
    return;
  // Done before the filter is looked at, so lists built earlier are renewed even while a filter
  // without periods is in force.
  const bool rebuilt = rebuildListsInCurrentZone();
  if (type != DateSelectionType::weekly && type != DateSelectionType::monthly &&
      type != DateSelectionType::halfYearly)
    return;
  const auto item = currentPeriodItem(type);
  if (!item)
    return;
  const std::string current = dateString(*item);
  // Only the period that was current moves on (or, in a new zone, is told again from the zone's
  // midnights); one the user went back to stays.
  if ((current == currentPeriodText_ && !rebuilt) ||
      selectedDateStringInFilter != currentPeriodText_) {
    // The current period is noted even though the choice stays. Say the user is on February when
    // March turns into April: February stays and April is noted. If the user then picks April, the
    // texts match again, and the first day change in May moves the choice on.
    currentPeriodText_ = current;
    return;
  }
  scrollToCurrentPeriod(type);
  // After the scroll, which sets selectedDateStringInFilter, so the reloaded cells are coloured
  // for the new period.
  calendarCollectionView->reloadData();
}

void CustomHistoryDateSelectionView::centre(int item, bool animated) {
  centreItemHorizontally(*calendarCollectionView, item, animated);
}

// Strip.

int CustomHistoryDateSelectionView::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  // Filters without periods have no items, so the loops that look for a label in the strip end at
  // once for them.
  switch (dateSelectionType) {
    case DateSelectionType::weekly:
      return static_cast<int>(weeklyDateList.size());
    case DateSelectionType::monthly:
    case DateSelectionType::halfYearly:
      return static_cast<int>(monthsYearList.size());
    default:
      return 0;
  }
}

std::shared_ptr<platform::ui::CollectionViewCell> CustomHistoryDateSelectionView::cellForItemAt(
    platform::ui::CollectionView& view,
    IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<CustomHistoryDateSelectionCell>(
      view.dequeueReusableCell(datebar::cellIdentifier, indexPath));
  if (!cell)
    throw std::logic_error("CustomHistoryDateSelectionCell is not registered");
  std::string text = dateString(indexPath.item());
  cell->dateLabel->setText(text);
  // The colour is set in both cases because cells are reused: one that last showed the chosen
  // period would otherwise stay black for another.
  cell->dateLabel->setTextColor(text == selectedDateStringInFilter
                                    ? platform::graphics::Color::black()
                                    : datebar::unselectedColour());
  return cell;
}

// An item refused here does not reach didSelectItemAt(), which is what keeps future periods from
// being chosen by a tap.
bool CustomHistoryDateSelectionView::shouldSelectItemAt(platform::ui::CollectionView&,
                                                        IndexPath indexPath) {
  return canSelectDate(indexPath.item());
}

void CustomHistoryDateSelectionView::didSelectItemAt(platform::ui::CollectionView& view,
                                                     IndexPath indexPath) {
  indexPathToScrollAtCenter = indexPath;
  if (indexPath.item() >= view.numberOfItemsInSection(indexPath.section))
    return;
  centre(indexPath.item(), true);
  // Cells in view are recoloured directly, without a reload: first all of them to the unselected
  // colour, then the tapped one to black.
  for (auto& visible : view.visibleCells())
    if (auto cell = std::dynamic_pointer_cast<CustomHistoryDateSelectionCell>(visible))
      cell->dateLabel->setTextColor(datebar::unselectedColour());
  if (auto cell =
          std::dynamic_pointer_cast<CustomHistoryDateSelectionCell>(view.cellForItem(indexPath)))
    cell->dateLabel->setTextColor(platform::graphics::Color::black());
  bool periods = dateSelectionType == DateSelectionType::weekly ||
                 dateSelectionType == DateSelectionType::monthly ||
                 dateSelectionType == DateSelectionType::halfYearly;
  if (!periods)
    return;
  if (auto range = rangeOfItem(indexPath.item()))
    if (auto receiver = delegate.lock())
      receiver->didSelectDateRange(range->first, range->second);
  // From now on cells that scroll into view are coloured by this text, and a new layout width
  // centres this period again.
  selectedDateStringInFilter = dateString(indexPath.item());
}

// Each item is measured by its own label, so the strip's cells differ in width.
platform::ui::Size CustomHistoryDateSelectionView::sizeForItemAt(platform::ui::CollectionView&,
                                                                 IndexPath indexPath) {
  return datebar::periodCellSize(dateString(indexPath.item()));
}

// Loads older periods when the strip nears its left end under the user's finger. Filters without
// periods have nothing to load.
void CustomHistoryDateSelectionView::scrollViewDidScroll(platform::ui::ScrollView& view) {
  bool weekly = dateSelectionType == DateSelectionType::weekly;
  if (!weekly && dateSelectionType != DateSelectionType::monthly &&
      dateSelectionType != DateSelectionType::halfYearly)
    return;
  if (view.contentOffset().x > contentOffsetToLoadMoreDates)
    return;
  // A drag to the right, with positive x, brings older periods into view; a drag the other way
  // loads nothing. isLoading holds off further loads, since this method is called many times
  // during one drag.
  if (!(view.panGestureRecognizer()->translationInView(view.superview().get()).x > 0) || isLoading)
    return;
  isLoading = true;
  if (weekly) {
    // The count before the load. The block below takes it from the new count to learn how many
    // items were put in front.
    firstTimeCountOfItems = static_cast<int>(weeklyDateList.size());
    loadMoreWeeks();
  } else {
    firstTimeCountOfItems = static_cast<int>(monthsYearList.size());
    loadMoreMonths();
  }
  auto weakSelf = weakOf(*this);
  // The reload waits for the next turn of the main queue, so it does not happen inside the strip's
  // own scroll callback. The bar may be gone by then, hence the weak pointer.
  platform::DispatchQueue::main()->async([weakSelf] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    self->calendarCollectionView->reloadData();
    int length = self->dateSelectionType == DateSelectionType::weekly
                     ? static_cast<int>(self->weeklyDateList.size())
                     : static_cast<int>(self->monthsYearList.size());
    // The place where the item that used to be first now stands. With 260 weeks before and 520
    // after, index is 260. Centring it without animation keeps the strip near where the user was,
    // instead of at the start of the older periods.
    int index = length - self->firstTimeCountOfItems;
    if (index < self->calendarCollectionView->numberOfItemsInSection(0)) {
      self->centre(index, false);
      self->isLoading = false;
    }
  });
}

}  // namespace vantaline
