/*
 * Switches between an adherence calendar and a medication list and redraws both from the stored
 * intakes. The constructor only builds the views; wire() hooks up the callbacks at the first
 * layout or refresh, once a shared_ptr holds the page. Day changes, refreshes and month changes
 * lead to the same two reloads, with a download before them when the server is asked. Delayed and
 * stored callbacks hold the page, its calendar or its host weakly and do nothing once that is
 * gone. Layout places both faces whether shown or not; the segment handler only changes which one
 * is hidden.
 */
#include "medication/history/MyMedicationHistory.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/DayChange.h"
#include "medication/history/MedicationHistoryCells.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace historypage {

constexpr double kSegmentHeight = 36;
constexpr double kGap = 8;

// Null when the screen on top is not a BaseViewController, since the cast then fails; callers test
// the result and go on without a banner or an indicator.
std::shared_ptr<BaseViewController> topBaseScreen() {
  return std::dynamic_pointer_cast<BaseViewController>(
      topViewController(keyWindowRootViewController()));
}

// A legend chip: the colour and edge of the day state it names.
std::shared_ptr<platform::ui::Label> legendChip(const char* key,
                                                const char* colour,
                                                DayState state) {
  auto chip = std::make_shared<platform::ui::Label>();
  chip->setText(localized(key));
  chip->setFont(fontNamed("Lato-Bold", 12));
  chip->setTextAlignment(platform::graphics::TextAlignment::center);
  chip->setBackgroundColor(colorFromHexString(colour, 1));
  chip->setClipsToBounds(true);
  chip->layer()->cornerRadius = 6;
  chip->layer()->borderColor = dayStateEdgeColour(state);
  chip->layer()->borderWidth = 1;
  return chip;
}

}  // namespace historypage

// No callback is set here: shared_from_this() has no owner to return while the constructor runs.
// The chips get their text colour later, in layoutSubviews().
MyMedicationHistory::MyMedicationHistory(platform::ui::Rect frame)
    : View(frame),
      segmentControl(std::make_shared<CustomSegmentedControl>()),
      calendarView(std::make_shared<MedicationHistoryCalendarView>()),
      medicationView(std::make_shared<MedicationHistoryView>()),
      percentageContainerView(std::make_shared<platform::ui::View>()),
      adherenceHundredPercentLabel(historypage::legendChip("medication_history_legend_all_taken",
                                                           "#009E6A",
                                                           DayState::complete)),
      adherenceHalfPercentLabel(historypage::legendChip("medication_history_legend_some_taken",
                                                        "#DBBF1F",
                                                        DayState::halfComplete)),
      adherenceZeroPercentLabel(historypage::legendChip("medication_history_legend_none_taken",
                                                        "#BF1919",
                                                        DayState::incomplete)),
      selectedDate(platform::Clock::now()) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  segmentControl->font = fontNamed("Lato-Bold", 14);
  segmentControl->setOptions(localized("medication_history_adherence_segment") + "|" +
                             localized("medication_history_details_segment"));
  segmentControl->setSelectorColor(colorFromHexString("#0168B5", 1));
  segmentControl->setBorderRadius(8);
  // Segments count from 1 here, as in segmentValueChanged(): 1 is the calendar. The handler is not
  // attached yet, so the list is hidden by hand below to match.
  segmentControl->setSelectedIndex(1);
  segmentControl->updateView();
  segmentControl->accessibilityIdentifier = "medicationHistorySegment";
  addSubview(segmentControl);
  addSubview(calendarView);
  for (const auto& chip :
       {adherenceHundredPercentLabel, adherenceHalfPercentLabel, adherenceZeroPercentLabel})
    percentageContainerView->addSubview(chip);
  addSubview(percentageContainerView);
  medicationView->setHidden(true);
  addSubview(medicationView);
}

// Called from each layout and refresh, but does its work once. While no shared_ptr owns the page
// it returns without setting the flag, so a later call can still succeed.
void MyMedicationHistory::wire() {
  if (wired_ || weak_from_this().expired())
    return;
  // Set before the steps below, so that a layout or refresh they might set off returns at the
  // check above instead of observing twice.
  wired_ = true;
  auto self = std::static_pointer_cast<MyMedicationHistory>(shared_from_this());
  // The page owns the observation and the control, so a strong pointer in their callbacks would
  // keep the page alive through itself.
  std::weak_ptr<MyMedicationHistory> weak = self;
  dayChangeObserver_ = DayChange::observe([weak] {
    if (auto page = weak.lock())
      page->refresh(false);
  });
  segmentControl->addTarget(
      platform::ui::ControlEvent::valueChanged,
      [weak](platform::ui::Control&) {
        if (auto page = weak.lock())
          page->segmentValueChanged();
      },
      "segmentValueChanged:");
  setupCalendar();
}

// Needs a page already owned by a shared_ptr, which wire() has checked by the time it calls this.
void MyMedicationHistory::setupCalendar() {
  auto self = std::static_pointer_cast<MyMedicationHistory>(shared_from_this());
  // The scroll reads the calendar's own selection, before the page's date is written to it below;
  // a calendar without one opens on the present month.
  calendarView->calendarCollectionView->scrollToDate(
      calendarView->selectedDate.value_or(platform::Clock::now()), true, false);
  calendarView->selectedDate = selectedDate;
  calendarView->delegate = std::weak_ptr<MedicationHistoryCalendarViewDelegate>(self);
  std::weak_ptr<MyMedicationHistory> weak = self;
  calendarView->didSelectDate = [weak](platform::Date day) {
    if (auto page = weak.lock())
      page->didSelectDay(day);
  };
}

// Opens the day once, by one of two paths: at once, or 0.2 s later when a banner has to be hidden
// first. The return after the delayed call keeps the second path from opening it again.
void MyMedicationHistory::didSelectDay(platform::Date day) {
  WQAnalytics::shared().trackAction("ADHERENCE_DAY_SELECTION_ACTION",
                                    MedicationHistoryCalendarView::kScreen, {});
  calendarView->selectedDate = day;
  // The delayed block needs only the host and the day, so it holds a weak copy of the delegate and
  // works even if this page has gone by then.
  std::weak_ptr<MyHistoryViewDelegate> host = delegate;
  auto top = historypage::topBaseScreen();
  if (top && top->notificationBannerView) {
    top->hideNotificationBanner();
    platform::DispatchQueue::main()->asyncAfter(0.2, [host, day] {
      if (auto screen = host.lock())
        screen->openDay(day);
    });
    return;
  }
  if (auto screen = host.lock())
    screen->openDay(day);
}

// The indicator is put away before done runs, on failure as on success, so a banner or redraw from
// done comes after it. The top screen is looked up again at the end because it may be gone or
// replaced during the download.
void MyMedicationHistory::syncUnderIndicator(
    std::function<void(const std::optional<std::string>&)> done) {
  if (auto top = historypage::topBaseScreen())
    top->startLoadingIndicator();
  viewModel.syncMedicationHistory([done](const std::optional<std::string>& error) {
    if (auto top = historypage::topBaseScreen())
      platform::ui::ActivityIndicatorOverlay::hide(top->view());
    done(error);
  });
}

// Wiring comes before the cloud check, so taps and the segment work for a user without the cloud
// feature too; for such a user nothing else happens here.
void MyMedicationHistory::refresh(bool fromServer) {
  wire();
  if (!UserProfileManager::isCloudFeatureEnabled())
    return;
  calendarView->setBackgroundColor(platform::graphics::Color::whiteColor());
  medicationView->setBackgroundColor(platform::graphics::Color::whiteColor());
  // Without a download the reload is immediate and the month is restored; the path below reloads
  // only after the server has answered and does not scroll.
  if (!fromServer) {
    reloadCalendarKeepingMonth();
    medicationView->reloadMedications();
    return;
  }
  std::weak_ptr<MyMedicationHistory> weak =
      std::static_pointer_cast<MyMedicationHistory>(shared_from_this());
  syncUnderIndicator([weak](const std::optional<std::string>& error) {
    auto page = weak.lock();
    if (!page)
      return;
    if (error) {
      if (auto host = page->delegate.lock())
        host->showNoNetworkBanner(*error);
      return;
    }
    page->calendarView->reloadCalendar();
    page->medicationView->reloadMedications();
  });
}

// The target is one day after the last month date scrolled to, or now if there is none or it lies
// in the future. With now at 20 May, a shown date of 1 April gives 2 April, while 1 June gives 20
// May.
void MyMedicationHistory::reloadCalendarKeepingMonth() {
  calendarView->reloadCalendar();
  const platform::Date now = platform::Clock::now();
  platform::Date target = now;
  if (const auto& shown = calendarView->lastMonthScrolledDate; shown && !(now < *shown))
    target = platform::Calendar::current()
                 .dateByAdding(platform::Calendar::Component::day, 1, *shown)
                 .value_or(now);
  std::weak_ptr<MedicationHistoryCalendarView> weak = calendarView;
  // The scroll waits until after the reload, and it holds the calendar alone, not the page.
  platform::DispatchQueue::main()->asyncAfter(0.1, [weak, target] {
    if (auto calendar = weak.lock())
      calendar->calendarCollectionView->scrollToDate(target, true, false);
  });
}

// The previous month is ignored because the download takes no month: whichever way the user
// scrolls, the same sync runs.
void MyMedicationHistory::calendarMonthDidChange(std::optional<platform::Date>) {
  if (!UserProfileManager::isCloudFeatureEnabled())
    return;
  std::weak_ptr<MyMedicationHistory> weak =
      std::static_pointer_cast<MyMedicationHistory>(shared_from_this());
  // A failed download is not shown here: the store's intakes are drawn anyway.
  syncUnderIndicator([weak](const std::optional<std::string>&) {
    if (auto page = weak.lock()) {
      page->calendarView->reloadCalendar();
      page->medicationView->reloadMedications();
    }
  });
}

// The list is hidden first, so the calendar's case only has to show its own views; an index other
// than 1 or 2 leaves the list hidden and the calendar as it was.
void MyMedicationHistory::segmentValueChanged() {
  medicationView->setHidden(true);
  auto& analytics = WQAnalytics::shared();
  switch (segmentControl->selectedSegmentIndex) {
    case 1:
      calendarView->setHidden(false);
      percentageContainerView->setHidden(false);
      analytics.trackAction("MEDICATION_HISTORY_ADHERENCE_SEGMENT_SELECTION", kScreen, {});
      break;
    case 2:
      calendarView->setHidden(true);
      percentageContainerView->setHidden(true);
      medicationView->setHidden(false);
      // Reloaded each time the list is opened, so changes made while it was hidden appear.
      medicationView->reloadMedications();
      analytics.trackAction("HISTORY_MEDICATION_DETAILS_SEGMENT_SELECTION", kScreen, {});
      analytics.trackScreen(kScreen);
      break;
    default:
      break;
  }
}

// Every size is held at zero or above, so a view not yet sized gets no negative frames. At 390 by
// 700 the faces start at 44 with 656 free, the calendar takes its limit of 420 and the legend
// stands at 464. At a height of 400 the calendar shrinks to 312 and the legend ends exactly at the
// bottom.
void MyMedicationHistory::layoutSubviews() {
  wire();
  View::layoutSubviews();
  const auto size = bounds().size;
  segmentControl->setFrame({16, 0, std::max(0.0, size.width - 32), historypage::kSegmentHeight});
  const double top = historypage::kSegmentHeight + historypage::kGap;
  const double free = std::max(0.0, size.height - top);
  const double calendarHeight = std::max(0.0, std::min(free - kLegendHeight, 420.0));
  calendarView->setFrame({0, top, size.width, calendarHeight});
  percentageContainerView->setFrame({0, top + calendarHeight, size.width, kLegendHeight});
  // The sides take 16 each and the two gaps 8 each: at a width of 390 a chip is (390 - 32 - 16) /
  // 3 = 114 wide, and the chips start at 16, 138 and 260.
  const double chipWidth = std::max(0.0, (size.width - 32 - 2 * historypage::kGap) / 3);
  double x = 16;
  for (const auto& chip :
       {adherenceHundredPercentLabel, adherenceHalfPercentLabel, adherenceZeroPercentLabel}) {
    // Derived from the chip's own fill, so a changed legend colour needs no second change for its
    // text.
    chip->setTextColor(textColourOnFill(
        chip->backgroundColor().value_or(platform::graphics::Color::whiteColor())));
    chip->setFrame({x, 8, chipWidth, kLegendHeight - 16});
    x += chipWidth + historypage::kGap;
  }
  // Covers the legend's strip as well, which is possible because the calendar and the legend are
  // hidden while the list shows.
  medicationView->setFrame({0, top, size.width, free});
}

}  // namespace vantaline
