// MyMedicationHistory: the history page of the medication screen: the adherence calendar on the
// selected day's month (today at first), and the list of current and discontinued medications
// (hidden; the calendar is the face shown). A tapped day opens its day screen through the host; a
// change of month downloads the intakes (cloud users) and redraws the calendar and the list.
#pragma once

#include <memory>
#include <optional>

#include "medication/history/MedicationHistoryCalendarView.h"
#include "medication/history/MedicationHistoryView.h"
#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

namespace vantaline {

class MyMedicationHistoryDelegate {
 public:
  virtual ~MyMedicationHistoryDelegate() = default;
  virtual void openDayMedication(platform::Date day) = 0;
};

class MyMedicationHistory : public platform::ui::View,
                            public MedicationHistoryCalendarViewDelegate {
 public:
  explicit MyMedicationHistory(platform::ui::Rect frame = platform::ui::Rect());

  std::shared_ptr<MedicationHistoryCalendarView> calendarView;
  std::shared_ptr<MedicationHistoryView> medicationView;
  std::optional<platform::Date> selectedDate;
  std::weak_ptr<MyMedicationHistoryDelegate> delegate;

  // Shows the selected day's month and redraws its days.
  void showCalendar();
  void calendarMonthDidChange(std::optional<platform::Date> previousMonth) override;
  void layoutSubviews() override;

 private:
  void wire();
  bool wired_ = false;
};

}  // namespace vantaline
