/*
 * Answers which diary record and symptom count belong to a day, from a cache filled by one read of
 * all records. The first lookup loads the records oldest first and files them under their device
 * day; later lookups only search the map.
 */
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"

#include "data/Symptoms.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace historybpdaysymptoms {

constexpr const char* kUnit = "HistoryBPDaySymptoms";

// Every diary record, oldest first; none when the database cannot be opened (logged).
std::vector<HistorySymptom> fetchAll() {
  std::vector<HistorySymptom> records;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         "day symptoms: " + database.error().description());
    return records;
  }
  auto& db = **database;
  // A database without this table counts as having no records and is not logged.
  if (!db.configuration().records()->find("Symptoms"))
    return records;
  // The ascending order matters: day() keeps the first record it meets, which is thus the earliest
  // of its day.
  for (auto& record : db.objects("Symptoms").sorted("createdDate", true).toVector())
    records.emplace_back(std::move(record));
  return records;
}

}  // namespace historybpdaysymptoms

using historybpdaysymptoms::fetchAll;

int64_t HistoryBPDaySymptoms::symptomCount(const HistorySymptom& record) {
  return static_cast<int64_t>(Symptoms(record.record).noted());
}

// The reference points into the cache, or to one shared empty Day when the date has no record;
// copy it if it must outlive the cached days.
const HistoryBPDaySymptoms::Day& HistoryBPDaySymptoms::day(platform::Date date) {
  static const Day none;
  if (!loaded_) {
    // One read of every record serves all days until clear(): the first record of a day counts.
    ++lookups_;
    // Set before the read, so an empty or failed read is also remembered and not repeated on the
    // next call.
    loaded_ = true;
    for (auto& record : fetchAll()) {
      const auto key = HistoryBloodPressureViewModel::deviceDayKey(record.createdDate());
      if (days_.count(key))
        continue;
      Day made{record, symptomCount(record)};
      days_.emplace(key, std::move(made));
    }
  }
  // Seconds become milliseconds, 1.5 to 1500, and go through the same key function as the records.
  const auto found = days_.find(HistoryBloodPressureViewModel::deviceDayKey(
      static_cast<int64_t>(date.timeIntervalSince1970 * 1000)));
  return found == days_.end() ? none : found->second;
}

}  // namespace vantaline
