// MedicationReportViewModel: the period of the medication report (from the first of the current
// month to 30 days later at creation; the screen sets it), the medications scheduled in it, each
// once in the order of its first day, the period as the screen shows it, and the text of a failed
// web-service answer. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MedicationReportViewModel {
 public:
  static constexpr int maxDateRange = 30;

  MedicationReportViewModel();

  std::vector<platform::Dictionary> medicationList;
  platform::Date readingEndDate;
  platform::Date readingStartDate;
  std::vector<UserMedication> medicationsForSelectedPeriod;
  std::vector<MedicationReading> medicationReadings;

  // Rebuilds medicationsForSelectedPeriod day by day from readingStartDate through the day of
  // readingEndDate, with deleted medications and the day's intakes counted. Stops early when a day
  // cannot be read or the calendar has no later day (its last day).
  void collectMedicationsForPeriod();
  // Both dates in the app language's "MMM dd, yyyy" template, joined by " - ".
  std::string periodText() const;
  // Later on the main queue: the user's text of a refused answer when a base screen is on top of
  // the key window, none otherwise (and for an accepted answer).
  void errorMessage(const platform::Dictionary& response,
                    std::function<void(std::optional<std::string>)> completion) const;
};

}  // namespace vantaline
