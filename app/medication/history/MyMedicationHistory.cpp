#include "medication/history/MyMedicationHistory.h"

#include "medication/MedicationCloudServices.h"
#include "platform/dispatch/Clock.h"
#include "user/UserProfileManager.h"

namespace vantaline {

MyMedicationHistory::MyMedicationHistory(platform::ui::Rect frame)
    : View(frame),
      calendarView(std::make_shared<MedicationHistoryCalendarView>()),
      medicationView(std::make_shared<MedicationHistoryView>()) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  addSubview(calendarView);
  medicationView->setHidden(true);
  addSubview(medicationView);
}

void MyMedicationHistory::wire() {
  if (wired_ || weak_from_this().expired())
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<MyMedicationHistory>(shared_from_this());
  calendarView->delegate = std::weak_ptr<MedicationHistoryCalendarViewDelegate>(self);
  std::weak_ptr<MyMedicationHistory> weak = self;
  calendarView->didSelectDate = [weak](platform::Date day) {
    auto page = weak.lock();
    if (!page)
      return;
    if (auto host = page->delegate.lock())
      host->openDayMedication(day);
  };
}

void MyMedicationHistory::showCalendar() {
  wire();
  const platform::Date day = selectedDate.value_or(platform::Clock::now());
  calendarView->selectedDate = day;
  calendarView->calendarCollectionView->scrollToDate(day, true, false);
  calendarView->reloadCalendar();
}

void MyMedicationHistory::calendarMonthDidChange(std::optional<platform::Date>) {
  if (!UserProfileManager::isCloudFeatureEnabled())
    return;
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  MedicationCloudServices::shared()->downloadMedicationReadings(
      [weak](const platform::Dictionary&) {
        if (auto page = std::static_pointer_cast<MyMedicationHistory>(weak.lock())) {
          page->calendarView->reloadCalendar();
          page->medicationView->reloadMedications();
        }
      });
}

void MyMedicationHistory::layoutSubviews() {
  wire();
  View::layoutSubviews();
  const auto size = bounds().size;
  calendarView->setFrame({0, 0, size.width, std::min(size.height, 380.0)});
  medicationView->setFrame(bounds());
}

}  // namespace vantaline
