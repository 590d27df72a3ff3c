#include "vitals/bloodpressure/afib/AfibReportViewController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::ui::Rect;
using platform::ui::Size;

// The re-scroll after a refresh waits this long on the main queue.
constexpr double rescrollDelay = 0.1;
// The row the legend stands in, and the corners of its chips: those of the day squares.
constexpr double kLegendHeight = 40;
constexpr double kLegendCornerRadius = 8;

}  // namespace

AfibReportViewController::AfibReportViewController() : selectedDate(Date::now()) {}

void AfibReportViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buildViews();
}

double AfibReportViewController::countHeight() const {
  // The count's two lines, however long the month's numbers make it: as tall as its text is laid
  // out (a line of Arabic runs taller than the font's own line height).
  const double lines = std::ceil(2 * numberOfAfibDetection->font().lineHeight());
  const double width = numberOfAfibDetection->frame().size.width;
  if (!(width > 0))
    return lines;
  return std::max(lines, numberOfAfibDetection->sizeThatFits({width, 0}).height);
}

void AfibReportViewController::buildViews() {
  auto root = view();
  double width = root->bounds().size.width > 0 ? root->bounds().size.width : 375;
  numberOfAfibDetection = std::make_shared<DefaultLabel>();
  numberOfAfibDetection->setNumberOfLines(2);
  numberOfAfibDetection->setFrame({16, 8, width - 32, countHeight()});
  numberOfAfibDetection->setTextAlignment(platform::ui::TextAlignment::center);
  root->addSubview(numberOfAfibDetection);
  afibReportCalendarView = AfibReportCalendarView::create({8, 8 + countHeight(), width - 16, 380});
  root->addSubview(afibReportCalendarView);
  possibleAfibLabel = std::make_shared<DefaultLabel>();
  noPossibleAfibLabel = std::make_shared<DefaultLabel>();
  possibleAfibLabel->setText(localized("bp_dashboard_possible_afib_detected_text"));
  noPossibleAfibLabel->setText(localized("cardiogram_no_afib_detected"));
  // Each legend is a key to the day squares: its white text on the colour of the days it names,
  // in a chip with the squares' rounded corners that hugs the text (layOutLegend).
  for (const auto& [legend, colour] :
       {std::pair{possibleAfibLabel, "#BF1919"}, std::pair{noPossibleAfibLabel, "#009E6A"}}) {
    auto box = std::make_shared<platform::ui::View>();
    box->setBackgroundColor(colorFromHexString(colour, 1));
    box->layer()->cornerRadius = kLegendCornerRadius;
    box->setClipsToBounds(true);
    legend->setTextAlignment(platform::ui::TextAlignment::center);
    legend->setNumberOfLines(2);
    legend->setFont(appFont(FontStyle::regular, 13));
    box->addSubview(legend);
    root->addSubview(box);
    legendBoxes_.push_back(box);
  }
  layOutLegend(width, 440);
  learnMoreButton = std::make_shared<CustomAddOrEditButton>(Rect(16, 480, width - 32, 32));
  learnMoreButton->setIsAdd(false);
  learnMoreButton->setShowUnderline(true);
  shareReportButton = std::make_shared<DayGreenNightBlueButton>(Rect(16, 524, width - 32, 44));
  auto weakSelf = weakOf(*this);
  onButtonTap(*learnMoreButton, weakSelf, &AfibReportViewController::learnMoreButtonAction);
  onButtonTap(*shareReportButton, weakSelf, &AfibReportViewController::shareReportButtonAction);
  root->addSubview(learnMoreButton);
  root->addSubview(shareReportButton);
}

void AfibReportViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  if (!shareReportButton)
    return;
  const auto root = view();
  const double width = root->bounds().size.width;
  const double bottom = root->bounds().size.height - root->safeAreaInsets().bottom;
  const double top = root->safeAreaInsets().top;
  // From the bottom up: 16 points of margin, the button, the link and the legend.
  const double shareTop = bottom - 16 - 44;
  const double learnTop = shareTop - 12 - 32;
  const double legendTop = learnTop - legendRowHeight(width);
  shareReportButton->setFrame({16, shareTop, width - 32, 44});
  learnMoreButton->setFrame({16, learnTop, width - 32, 32});
  layOutLegend(width, legendTop);
  // The count is measured at its new width (a rotation changes it), then the calendar follows it.
  numberOfAfibDetection->setFrame(
      {16, top + 8, width - 32, numberOfAfibDetection->frame().size.height});
  const double count = countHeight();
  numberOfAfibDetection->setFrame({16, top + 8, width - 32, count});
  // The calendar's six weeks need about 300 points; it never grows over the legend.
  const double calendarTop = top + 8 + count;
  afibReportCalendarView->setFrame(
      {8, calendarTop, width - 16, std::max(0.0, std::min(380.0, legendTop - 12 - calendarTop))});
}

Size AfibReportViewController::legendTextSize(const platform::ui::View& legend, double width) {
  // Two lines at most, as tall as they are laid out (a line of Arabic runs taller than the font's
  // own line height).
  const double half = (width - 40) / 2;
  const double room = std::max(0.0, half - 16);
  const Size text = legend.sizeThatFits({room, 0});
  return {std::min(std::ceil(text.width), room), std::ceil(text.height)};
}

double AfibReportViewController::legendRowHeight(double width) const {
  double height = kLegendHeight;
  for (const auto& box : legendBoxes_)
    if (!box->subviews().empty())
      height = std::max(height, legendTextSize(*box->subviews().front(), width).height + 8);
  return height;
}

void AfibReportViewController::layOutLegend(double width, double top) {
  // Two halves of the row, 8 points apart; each chip is centred in its half, as wide as its text
  // (two lines at most) with 8 points of colour at the sides and 4 above and below.
  const double half = (width - 40) / 2;
  const double row = legendRowHeight(width);
  for (size_t i = 0; i < legendBoxes_.size(); ++i) {
    const auto& box = legendBoxes_[i];
    if (box->subviews().empty())
      continue;
    const auto& legend = box->subviews().front();
    const Size text = legendTextSize(*legend, width);
    const Size chip{text.width + 16, text.height + 8};
    const double left = (i == 0 ? 16.0 : 24 + half) + (half - chip.width) / 2;
    box->setFrame({left, top + (row - chip.height) / 2, chip.width, chip.height});
    legend->setFrame({8, 4, text.width, text.height});
  }
}

void AfibReportViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  possibleAfibLabel->setTextColor(platform::graphics::Color::whiteColor());
  noPossibleAfibLabel->setTextColor(platform::graphics::Color::whiteColor());
  configureView();
}

void AfibReportViewController::configureView() {
  setUpCalendar();
  navigationItem().title = localized("monthly_overview_title");
  afibReportCalendarView->reloadCalendar();
  updateAfibCount();
  learnMoreButton->setEditTitle("learn_more_atrial_fibrillation");
  shareReportButton->setTitle(localized("def_share_report"));
}

void AfibReportViewController::setUpCalendar() {
  auto& calendar = *afibReportCalendarView;
  calendar.calendarCollectionView->scrollToDate(calendar.selectedDate.value_or(Date::now()), true,
                                                false);
  calendar.selectedDate = selectedDate;
  calendar.delegate = std::static_pointer_cast<AfibReportViewController>(shared_from_this());
  auto weakSelf = weakOf(*this);
  calendar.didSelectDate = callWhileAlive(weakSelf, &AfibReportViewController::showHistory);
}

void AfibReportViewController::updateAfibCount() {
  Date month = afibReportCalendarView->lastMonthScrolledDate.value_or(Date::now());
  auto counts = viewModel.monthCounts(month);
  numberOfAfibDetection->setText(
      Utilities::formatted(localized("afib_detection_in_month"),
                           {std::to_string(counts.afibReadings), std::to_string(counts.readings)}));
  // A longer text may need its second line: the calendar moves down for it.
  view()->setNeedsLayout();
}

void AfibReportViewController::refreshCalendar() {
  afibReportCalendarView->reloadCalendar();
  Date target = Date::now();
  if (auto shown = afibReportCalendarView->lastMonthScrolledDate; shown && !(target < *shown))
    target = platform::Calendar::current()
                 .dateByAdding(platform::Calendar::Component::day, 1, *shown)
                 .value_or(target);
  auto weakSelf = weakOf(*this);
  platform::DispatchQueue::main()->asyncAfter(
      rescrollDelay, callWhileAlive(weakSelf, &AfibReportViewController::scrollCalendar, target));
}

void AfibReportViewController::scrollCalendar(Date date) {
  afibReportCalendarView->calendarCollectionView->scrollToDate(date, true, false);
}

void AfibReportViewController::calendarMonthDidChange() {
  refreshCalendar();
  updateAfibCount();
}

void AfibReportViewController::showHistory(Date date) {
  afibReportCalendarView->selectedDate = date;
  auto screen = platform::ui::Storyboard::named("HistoryBPExtended")
                    ->instantiate<HistoryBPExtendedViewController>(
                        HistoryBPExtendedViewController::identifier);
  if (!screen)
    return;
  Date start = startOfDay(date);
  screen->navigationFrom = HistoryBPExtendedViewController::Navigation::monthlyOverview;
  screen->customReadingStartDate = start;
  screen->customReadingEndDate = endOfDay(date);
  if (auto navigation = navigationController())
    navigation->pushViewController(screen, true);
}

void AfibReportViewController::shareReportButtonAction() {
  Date now = Date::now();
  if (UserProfileManager::isCloudFeatureEnabled())
    showReportOptions(now, now, ShareType::BP);
  else
    showShareReport(now, now, ShareType::BP, false);
}

void AfibReportViewController::learnMoreButtonAction() {
  auto screen = platform::ui::Storyboard::named("HeartEducation")
                    ->instantiateViewController("AfibLearnMoreViewController");
  if (!screen)
    return;
  if (auto navigation = navigationController())
    navigation->pushViewController(screen, true);
}

}  // namespace vantaline
