// HistoryBPDaySymptoms: the symptom-diary record of a calendar day (the device's zone) and how many
// symptoms it records (selected catalogue entries plus typed ones). The first lookup after clear()
// reads every diary record once (one a day at most is kept, the day's first), so the row heights
// and cells of a long list ask the database once per reload. A database that cannot be opened is
// logged and answers no record. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Date.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

class HistoryBPDaySymptoms {
 public:
  struct Day {
    std::optional<HistorySymptom> record;
    int64_t count = 0;
  };

  // The day of `date` (seconds since 1970).
  const Day& day(platform::Date date);
  // True when the day's record holds at least one symptom.
  bool hasSymptoms(platform::Date date) { return day(date).count >= 1; }
  void clear() {
    days_.clear();
    loaded_ = false;
  }
  size_t lookups() const { return lookups_; }

  // A cell's lookup: the list's when it has one, else the cell's own, emptied for a fresh read.
  static HistoryBPDaySymptoms& shared(HistoryBPDaySymptoms* list,
                                      std::unique_ptr<HistoryBPDaySymptoms>& own) {
    if (list)
      return *list;
    if (!own)
      own = std::make_unique<HistoryBPDaySymptoms>();
    own->clear();
    return *own;
  }

  // Selected catalogue symptoms plus typed symptoms of a diary record.
  static int64_t symptomCount(const HistorySymptom& record);

 private:
  std::unordered_map<int64_t, Day> days_;
  size_t lookups_ = 0;
  bool loaded_ = false;
};

}  // namespace vantaline
