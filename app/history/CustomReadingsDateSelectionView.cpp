/*
 * Lets the user enter a start and an end date, typed into two fields or picked from a pop-up
 * calendar, and hands the range to didSetDates when Set is tapped. startDate and endDate hold the
 * range that the fields are filled from and that the calendar opens on; valid typing and calendar
 * picks write back to them. Set reads the field texts again instead of those members, so the texts
 * decide what is delivered. Messages about bad input appear on Set, while typing can just clear
 * them. The child views are made in setupView(), which has to run before layout or any other use.
 */
#include "history/CustomReadingsDateSelectionView.h"

#include "base/CalendarDates.h"

#include "base/AnalyticsEvents.h"
#include "history/CalendarView.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"

namespace vantaline {

namespace readingsrange {

using platform::Date;

// Blank text has to return early, because substr() throws when its start is npos. Otherwise the
// length runs from the first to the last character that is not blank: "  ab " has them at 2 and 3,
// which gives 2 characters.
std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Goes back 100 calendar years from the given instant, so leap days need no count here. It is
// empty when the calendar cannot compute the date, and the callers then refuse the entry.
std::optional<Date> earliestAllowed(Date now) {
  return platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -100, now);
}

}  // namespace readingsrange

using readingsrange::Date;

// The names are sent with the analytics events of this entry. The return after the switch covers a
// value outside the listed cases and gives the same name as none.
std::string screenName(ScreenType type) {
  switch (type) {
    case ScreenType::none:
      return "CUSTOM_CALENDAR_SCREEN";
    case ScreenType::historyBP:
      return "HISTORY_BP";
    case ScreenType::historyActivity:
      return "HISTORY_ACTIVITY";
    case ScreenType::historySleep:
      return "HISTORY_SLEEP";
    case ScreenType::historyWeight:
      return "HISTORY_WEIGHT";
    case ScreenType::historyTemperature:
      return "HISTORY_TEMPERATURE_SCREEN";
    case ScreenType::historyOxygen:
      return "HISTORY_OXYGEN_SCREEN";
    case ScreenType::rewardsHistoryRedemption:
      return "REWARDS_HISTORY_REDEMPTION_CALENDAR_SCREEN";
    case ScreenType::rewardsHistoryDailyEarnings:
      return "REWARDS_HISTORY_DAILY_EARNINGS_CALENDAR_SCREEN";
  }
  return "CUSTOM_CALENDAR_SCREEN";
}

// Setup waits until a shared pointer owns the view, since it takes weak references to the view for
// the buttons, the tap and the fields.
std::shared_ptr<CustomReadingsDateSelectionView> CustomReadingsDateSelectionView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<CustomReadingsDateSelectionView>(frame);
  view->setupView();
  return view;
}

// Both dates are placeholders until setupView() calls setDateRange(). The start stays at now if
// the calendar cannot go back ten days.
CustomReadingsDateSelectionView::CustomReadingsDateSelectionView(platform::ui::Rect frame)
    : View(frame), startDate(Date::now()), endDate(Date::now()) {}

void CustomReadingsDateSelectionView::setupView() {
  using platform::ui::Rect;
  setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>(Rect());
  startDateLabel = std::make_shared<platform::ui::Label>(Rect());
  endDateLabel = std::make_shared<platform::ui::Label>(Rect());
  startDateTextField = std::make_shared<DateTextField>(Rect(0, 0, 200, 40));
  endDateTextField = std::make_shared<DateTextField>(Rect(0, 0, 200, 40));
  startDateTextField->configure();
  endDateTextField->configure();
  // Each date is typed into a framed box, the look of the app's other date fields; its calendar
  // stands inside the box's trailing end.
  for (const auto& field : {startDateTextField, endDateTextField}) {
    field->layer()->borderWidth = 1;
    field->layer()->borderColor =
        platform::graphics::Color::fromHex("#B2BECB").value_or(platform::graphics::Color::black());
    field->layer()->cornerRadius = 4;
  }
  errorView = ErrorView::createInFrame(Rect(0, 0, 300, 40));
  cancelButton = std::make_shared<platform::ui::Button>(Rect());
  setButton = std::make_shared<platform::ui::Button>(Rect());
  startCalendarButton = std::make_shared<platform::ui::Button>(Rect());
  endCalendarButton = std::make_shared<platform::ui::Button>(Rect());
  // The order matters: each calendar button is added after its field and so lies above the field's
  // trailing end, where the two frames overlap. The list type is spelled out because the elements
  // are pointers to different view classes.
  for (std::shared_ptr<platform::ui::View> view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           titleLabel, startDateLabel, startDateTextField, startCalendarButton, endDateLabel,
           endDateTextField, endCalendarButton, errorView, cancelButton, setButton})
    addSubview(view);
  cancelButton->setTitle(localized("def_cancel"));
  setButton->setTitle(localized("def_set"));
  setButton->setBackgroundColor(
      platform::graphics::Color::fromHex("#0168B5").value_or(platform::graphics::Color::black()));
  setButton->setTitleColor(platform::graphics::Color::whiteColor());
  cancelButton->setTitleColor(platform::graphics::Color::black());
  // Each field's calendar is the date bar's calendar picture, named for a screen reader: the word
  // does not fit beside the field.
  for (const auto& calendar : {startCalendarButton, endCalendarButton}) {
    calendar->setImage(platform::ui::imageNamed("HistoryCalendar"));
    calendar->accessibilityLabel = localized("def_calendar");
  }
  // The actions hold the view weakly; the view owns the buttons, so a strong reference in an
  // action would keep both alive for good.
  auto weakSelf = weakOf(*this);
  onButtonTap(*cancelButton, weakSelf, &CustomReadingsDateSelectionView::cancelAction);
  onButtonTap(*setButton, weakSelf, &CustomReadingsDateSelectionView::setAction);
  onButtonTap(*startCalendarButton, weakSelf, &CustomReadingsDateSelectionView::startDateAction);
  onButtonTap(*endCalendarButton, weakSelf, &CustomReadingsDateSelectionView::endDateAction);
  // Fills in the default range. It writes to both fields and hides the error view, so those must
  // exist by now.
  setDateRange(std::nullopt, std::nullopt);
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weakSelf](platform::ui::GestureRecognizer&) {
        if (auto self = weakSelf.lock())
          self->dismissKeyboard();
      });
  // Lets a touch that closes the keyboard still reach the button or field under it.
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);
  refreshDateFields();
  // The view starts listening to its fields after their first texts are in, so setup does not
  // count as typing.
  startDateTextField->customDelegate = weakSelf;
  endDateTextField->customDelegate = weakSelf;
}

// Stacks the parts downwards with y as the running top edge. On a phone 375 wide, with the view as
// wide, the content is 343 wide from x 16: the title is at 16, the captions at 50 and 122, the
// fields at 72 and 144. The buttons follow at 194, each 166.5 wide with 10 between them.
void CustomReadingsDateSelectionView::layoutSubviews() {
  View::layoutSubviews();
  bool pad = mainScreenIsPad();
  double top = pad ? 90 : 16;
  double width =
      pad ? 320 : std::max(0.0, platform::ui::Screen::main().bounds().size.width - 2 * 16);
  const double container = bounds().size.width;
  // The width comes from the screen but the centring from this view's own bounds, so a view
  // narrower than the content starts at 0 instead of a negative x.
  double x = std::max(0.0, (container - width) / 2);
  double y = top;
  // Frames are worked out from the left and mirrored under right to left, where Cancel leads at
  // the right and each calendar stands at its field's left end.
  auto place = [container](platform::ui::View& view, const platform::ui::Rect& frame) {
    view.setFrame(mirroredForLayoutDirection(frame, container));
  };
  place(*titleLabel, {x, y, width, 24});
  y += 34;
  for (auto [caption, field, button] :
       {std::tuple{startDateLabel, startDateTextField, startCalendarButton},
        std::tuple{endDateLabel, endDateTextField, endCalendarButton}}) {
    place(*caption, {x, y, width, 20});
    y += 22;
    place(*field, {x, y, width, 40});
    place(*button, {x + width - 44, y, 44, 40});
    y += 50;
  }
  // A hidden error view takes no height and the buttons close up; a shown one pushes them down by
  // its height and 8 points. Whoever shows or hides it therefore needs a new layout pass for the
  // buttons to move.
  const double errorHeight = errorView->isHidden() ? 0.0 : errorView->heightFitting(width, 36);
  place(*errorView, {x, y, width, errorHeight});
  if (!errorView->isHidden())
    y += errorHeight + 8;
  place(*cancelButton, {x, y, width / 2 - 5, 40});
  place(*setButton, {x + width / 2 + 5, y, width / 2 - 5, 40});
}

// A given date is stored as it is, without rounding. A missing start becomes the beginning of the
// day ten days ago and a missing end the last second of today: on 20 May the range runs from 10
// May to 20 May, 11 days counting both ends.
void CustomReadingsDateSelectionView::setDateRange(std::optional<platform::Date> start,
                                                   std::optional<platform::Date> end) {
  if (start) {
    startDate = *start;
  } else if (auto tenDaysAgo = platform::Calendar::current().dateByAdding(
                 platform::Calendar::Component::day, -10, Date::now())) {
    startDate = vantaline::startOfDay(*tenDaysAgo);
  }
  if (end)
    endDate = *end;
  else
    setEndDate(Date::now());
  refreshDateFields();
}

// Takes any instant of the wanted day. endDate keeps its old value when the day's bounds cannot be
// worked out.
void CustomReadingsDateSelectionView::setEndDate(platform::Date toEndOfDay) {
  // The day's last second, also on a day that starts at 01:00 because the clocks skip midnight.
  if (auto bounds = dayBounds(toEndOfDay))
    endDate = bounds->second;
}

// Uses the same formatter settings as parse(), so a date written here can be read back when Set is
// tapped. Change the two together.
void CustomReadingsDateSelectionView::display(platform::Date date, DateTextField& field) {
  field.setText(
      DateTextField::entryFormatter(isNorthAmericaRegion(), userLocaleIdentifier())->string(date));
}

// Empty when the text cannot be read as a day; both callers treat that as a refused entry.
std::optional<platform::Date> CustomReadingsDateSelectionView::parse(
    const std::string& text) const {
  return DateTextField::readEntryDay(
      *DateTextField::entryFormatter(isNorthAmericaRegion(), userLocaleIdentifier()), text);
}

// Writes the stored dates over whatever the fields hold, so typed text that was not yet accepted
// is lost. Any message is hidden as well, and the layout pass asked for at the end closes the gap
// it leaves.
void CustomReadingsDateSelectionView::refreshDateFields() {
  // The text starts 12 points inside each field, after a spacer that is always there.
  for (const auto& field : {startDateTextField, endDateTextField})
    field->leftView = std::make_shared<platform::ui::View>(
        platform::ui::Rect(0, 0, 12, field->frame().size.height));
  display(startDate, *startDateTextField);
  display(endDate, *endDateTextField);
  errorView->setHidden(true);
  bool pad = mainScreenIsPad();
  titleLabel->setFont(appFont(FontStyle::regular, pad ? 19 : 16));
  startDateLabel->setText(localized("share_report_start_date"));
  endDateLabel->setText(localized("share_report_end_date"));
  titleLabel->setText(localized("def_custom_date_range"));
  bool rightToLeft = themedviews::appearanceIsRightToLeft();
  auto alignment =
      rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
  startDateTextField->textAlignment = alignment;
  endDateTextField->textAlignment = alignment;
  setNeedsLayout();
}

// Takes a localization key, not a finished text. The layout pass makes room for the message above
// the buttons.
void CustomReadingsDateSelectionView::showMessage(const std::string& key) {
  errorView->errorLabel->setText(localized(key));
  errorView->setHidden(false);
  setNeedsLayout();
}

// Despite its name, the argument is looked up as a localization key, as in showMessage().
void CustomReadingsDateSelectionView::showError(const std::string& text) {
  showMessage(text);
}

void CustomReadingsDateSelectionView::useBlackTextColors() {
  auto black = platform::graphics::Color::black();
  titleLabel->setTextColor(black);
  startDateLabel->setTextColor(black);
  endDateLabel->setTextColor(black);
  startDateTextField->textColor = black;
  endDateTextField->textColor = black;
}

void CustomReadingsDateSelectionView::startDateAction() {
  analyticsEvents().trackAction("HISTORY_CUSTOM_START_DATE_ACTION", screenName(screenType));
  errorView->setHidden(true);
  showCalendar(false);
}

void CustomReadingsDateSelectionView::endDateAction() {
  analyticsEvents().trackAction("HISTORY_CUSTOM_END_DATE_ACTION", screenName(screenType));
  errorView->setHidden(true);
  showCalendar(true);
}

// Opens on the stored date, which follows the typed text as long as that is valid. A pick is
// stored for one side without comparing it with the other; the order of the two dates is checked
// on Set.
void CustomReadingsDateSelectionView::showCalendar(bool forEndDate) {
  auto calendar = CalendarView::create();
  calendar->selectedDate = forEndDate ? endDate : startDate;
  SwiftCustomMessage::show(calendar, 360.0, nullptr);
  calendar->calendarCollectionView->scrollToDate(calendar->selectedDate.value_or(Date::now()), true,
                                                 false);
  auto weakSelf = weakOf(*this);
  // The calendar may outlive this entry, so the closure holds it weakly and does nothing once it
  // is gone.
  calendar->didSelectDate = [weakSelf, forEndDate](platform::Date picked) {
    auto self = weakSelf.lock();
    if (!self)
      return;
    analyticsEvents().trackAction("SET_ACTION", screenName(self->screenType));
    // The end is stored as the last second of the picked day and the start as its beginning, so a
    // range with the same day on both sides covers that whole day. The fields show the picked day
    // itself.
    if (forEndDate) {
      self->setEndDate(picked);
      self->display(picked, *self->endDateTextField);
    } else {
      self->display(picked, *self->startDateTextField);
      self->startDate = vantaline::startOfDay(picked);
    }
    SwiftCustomMessage::dismissCurrent();
  };
}

// Runs while the user types. A half-typed date brings up no message; one already shown goes away
// when both fields together form a valid range.
void CustomReadingsDateSelectionView::dateTextFieldDidChange(DateTextField& field) {
  if (!readingsrange::trimmed(field.text()).empty() && applyTypedDatesIfValid())
    errorView->setHidden(true);
}

// Applies both dates or neither: the members are written after every check has passed, so a failed
// check leaves the last valid range in place. It makes the same checks as validateSelectedDates()
// but reports nothing to the user.
bool CustomReadingsDateSelectionView::applyTypedDatesIfValid() {
  Date now = Date::now();
  auto earliest = readingsrange::earliestAllowed(now);
  if (!earliest)
    return false;
  if (startDateTextField->text().empty() || endDateTextField->text().empty())
    return false;
  auto start = parse(startDateTextField->text());
  auto end = parse(endDateTextField->text());
  if (!start || !end || *start > *end)
    return false;
  // Both limits are included: a date equal to now or to the earliest instant passes.
  auto within = [&](Date date) { return !(date < *earliest) && !(date > now); };
  if (!within(*start) || !within(*end))
    return false;
  startDate = *start;
  endDate = *end;
  return true;
}

// Checks in a fixed order, empty, unreadable, out of range, reversed, and shows one message for
// the first that fails. If the earliest date cannot be computed it returns false without a
// message. On success the range goes to didSetDates, when that is set, before this returns true.
bool CustomReadingsDateSelectionView::validateSelectedDates() {
  Date now = Date::now();
  auto earliest = readingsrange::earliestAllowed(now);
  if (!earliest)
    return false;
  if (startDateTextField->text().empty() || endDateTextField->text().empty()) {
    showMessage("add_reading_enter_date_validation_message");
    return false;
  }
  auto start = parse(startDateTextField->text());
  auto end = parse(endDateTextField->text());
  if (!start || !end) {
    showMessage("add_reading_re_enter_date_validation_message");
    return false;
  }
  // The end is tested as parsed, before it is extended to the end of its day; for today that last
  // second lies after now and would be refused.
  auto within = [&](Date date) { return !(date < *earliest) && !(date > now); };
  bool allowed = within(*start) && within(*end);
  if (allowed && !(*start > *end)) {
    // The end day's last second on the local clock: a day the clocks change on has 23 or 25
    // hours, so a fixed count of seconds after its midnight misses an hour or takes one of the
    // next day.
    if (didSetDates)
      didSetDates(*start, vantaline::endOfDay(*end));
    return true;
  }
  // The end date message is for two dates that are each allowed but reversed, such as 12 May to 10
  // May of a past year. If either lies in the future or too far back, the user is asked to enter
  // the date again, whatever the order.
  showMessage(allowed ? "def_end_date_validation_message"
                      : "add_reading_re_enter_date_validation_message");
  return false;
}

// A refused entry leaves the keyboard up, so the user can correct the text, and sends no event.
// For an accepted one, didSetDates has already run when the keyboard closes.
void CustomReadingsDateSelectionView::setAction() {
  if (!validateSelectedDates())
    return;
  startDateTextField->resignFirstResponder();
  endDateTextField->resignFirstResponder();
  analyticsEvents().trackAction("HISTORY_CUSTOM_SET_DATE_ACTION", screenName(screenType));
}

// Leaves the typed texts and the stored dates as they are; the hook runs last, after the keyboard
// is closed and the event sent.
void CustomReadingsDateSelectionView::cancelAction() {
  startDateTextField->resignFirstResponder();
  endDateTextField->resignFirstResponder();
  analyticsEvents().trackAction("CANCEL_ACTION", screenName(screenType));
  // A copy runs: the hook may set the entry's hooks again while it runs.
  if (auto cancel = didCancelDateSetView)
    cancel();
}

// Called for a tap on the view through the recogniser added in setupView(); it ends editing in
// whichever field has it.
void CustomReadingsDateSelectionView::dismissKeyboard() {
  endEditing(true);
}

}  // namespace vantaline
