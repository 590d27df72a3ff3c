// MedicationHistoryCalendarView: the adherence calendar of the medication history: one month of
// six weeks (neighbouring days dimmed), each past day of the month coloured by its DayState, the
// previous and next month buttons, the weekday initials (the grid starts on the weekday they start
// on). The range is the last 100 years up to today. A tap on a past day of the month goes to
// didSelectDate; the delegate hears each change of the month shown, with the month shown before.
// MedicationHistoryHeaderView: the section header of the history's medication list. Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class MedicationHistoryCalendarViewDelegate {
 public:
  virtual ~MedicationHistoryCalendarViewDelegate() = default;
  // The first day of the month shown before the change; none when none was shown.
  virtual void calendarMonthDidChange(std::optional<platform::Date> previousMonth) = 0;
};

class MedicationHistoryCalendarView : public platform::ui::View,
                                      public platform::ui::CalendarMonthViewDataSource,
                                      public platform::ui::CalendarMonthViewDelegate {
 public:
  static constexpr const char* kScreen = "MEDICATION_HISTORY_ADHERENCE_SCREEN";
  static constexpr const char* kCellIdentifier = "MedicationHistoryCalendarView";

  explicit MedicationHistoryCalendarView(platform::ui::Rect frame = platform::ui::Rect());

  std::shared_ptr<platform::ui::CalendarMonthView> calendarCollectionView;
  std::shared_ptr<platform::ui::Label> monthLabel;
  std::vector<std::shared_ptr<platform::ui::Label>> weekDaysLabels;
  std::shared_ptr<platform::ui::Button> previousMonthButton;
  std::shared_ptr<platform::ui::Button> nextMonthButton;
  std::optional<platform::Date> selectedDate;
  std::function<void(platform::Date)> didSelectDate;
  std::optional<platform::Date> lastMonthScrolledDate;
  std::weak_ptr<MedicationHistoryCalendarViewDelegate> delegate;

  void reloadCalendar();
  void nextMonthAction();
  void previousMonthAction();
  void backgroundAction();
  void layoutSubviews() override;

  std::optional<platform::ui::CalendarConfiguration> configureCalendar(
      platform::ui::CalendarMonthView&) override;
  std::shared_ptr<platform::ui::CalendarDayCell> cellForDate(
      platform::ui::CalendarMonthView& view,
      platform::Date date,
      const platform::ui::CalendarCellState& state) override;
  void didSelectDay(platform::ui::CalendarMonthView&,
                    platform::Date date,
                    const platform::ui::CalendarCellState& state) override;
  void didScrollToDateSegment(platform::ui::CalendarMonthView&,
                              const platform::ui::CalendarVisibleDates& visibleDates) override;
  // The month label and lastMonthScrolledDate from the month's days.
  void handleVisibleDates(const platform::ui::CalendarVisibleDates& visibleDates);

 private:
  void setUpView();
  void wire();
  void page(bool forward);
  std::weak_ptr<MedicationHistoryCalendarView> weakOfThis();
  void updateMonthButtons();
  bool wired_ = false;
};

class MedicationHistoryHeaderView : public platform::ui::TableViewHeaderFooterView {
 public:
  MedicationHistoryHeaderView();
  std::shared_ptr<platform::ui::Label> headerLabel;
  void layoutSubviews() override;
};

void registerMedicationHistoryCalendarView();

}  // namespace vantaline
