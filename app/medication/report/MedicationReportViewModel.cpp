/*
 * Holds the report's period, collects the medicines scheduled in it and words the period and a
 * failed download for the screen. The two dates are plain fields: whoever changes them has to call
 * collectMedicationsForPeriod afterwards, or the list still belongs to the old period.
 */
#include "medication/report/MedicationReportViewModel.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "base/CalendarDates.h"
#include "base/Milliseconds.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "screen/BaseViewController.h"
#include "ui/HistoryDates.h"
#include "ui/TopViewController.h"

namespace vantaline {

MedicationReportViewModel::MedicationReportViewModel()
    : readingEndDate(thirtyDaysAfterMonthStart(platform::Clock::now())),
      readingStartDate(firstDayOfMonth(platform::Clock::now())) {}

// The list is emptied first, so an unreadable end date leaves it empty rather than stale. A day
// that fails later ends the walk but keeps what was found so far.
void MedicationReportViewModel::collectMedicationsForPeriod() {
  medicationsForSelectedPeriod.clear();
  const auto lastDay = dayBounds(readingEndDate);
  if (!lastDay)
    return;
  const int64_t periodEnd = milliseconds(lastDay->second);
  const platform::Calendar calendar = platform::Calendar::current();
  auto& manager = MedicationManager::shared();
  for (platform::Date day = readingStartDate;;) {
    const auto bounds = dayBounds(day);
    // Compares the ends of days, so times of day do not matter: from 1 March 9:00 to 3 March 8:00,
    // the third day ends exactly at periodEnd and is still taken, the fourth is not. A start after
    // the end gives no medicines.
    if (!bounds || milliseconds(bounds->second) > periodEnd)
      return;
    const auto scheduled = manager.scheduledMedications(day, true, true);
    if (!scheduled)
      return;
    for (const UserMedication& medication : *scheduled) {
      // A medicine due on several days is listed once, as the entry found on its first day.
      const bool listed =
          std::any_of(medicationsForSelectedPeriod.begin(), medicationsForSelectedPeriod.end(),
                      [&](const UserMedication& known) { return known.id() == medication.id(); });
      if (!listed)
        medicationsForSelectedPeriod.push_back(medication);
    }
    // The calendar's last day has no later one: a step from it gives none, or stays on it. The
    // walk ends there instead of going round forever (or starting over from an earlier day).
    const auto next = calendar.dateByAdding(platform::Calendar::Component::day, 1, day);
    if (!next || !(day < *next))
      return;
    day = *next;
  }
}

std::string MedicationReportViewModel::periodText() const {
  const std::string language = appLocalizedLanguage();
  auto text = [&](platform::Date date) {
    return reformatDateString(templateDateString(date, language), language, false, false, false,
                              false);
  };
  return text(readingStartDate) + " - " + text(readingEndDate);
}

// The top screen is looked up when the queued block runs, not at the call. The block owns copies
// of the answer and the completion and does not use this object. The completion is called once on
// either path, which loadReadings needs to hide its indicator; it must not be empty.
void MedicationReportViewModel::errorMessage(
    const platform::Dictionary& response,
    std::function<void(std::optional<std::string>)> completion) const {
  platform::DispatchQueue::main()->async([response, completion = std::move(completion)] {
    const auto top = topViewController(keyWindowRootViewController());
    if (std::dynamic_pointer_cast<BaseViewController>(top))
      completion(MedicationCloudServices::shared()->localizedErrorMessage(response));
    else
      completion(std::nullopt);
  });
}

}  // namespace vantaline
