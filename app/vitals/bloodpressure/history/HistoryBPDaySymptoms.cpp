#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"

#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace historybpdaysymptoms {

constexpr const char* kUnit = "HistoryBPDaySymptoms";

std::optional<HistorySymptom> fetchDay(platform::Date date) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         "day symptoms: " + database.error().description());
    return std::nullopt;
  }
  auto& db = **database;
  if (!db.configuration().records()->find("Symptoms"))
    return std::nullopt;
  const auto calendar = platform::Calendar::current();
  const platform::Date start = calendar.startOfDay(date);
  const auto from = static_cast<int64_t>(start.timeIntervalSince1970 * 1000);
  const auto to = from + 86'400'000 - 1;
  using platform::Value;
  using platform::db::field;
  auto found = db.objects("Symptoms")
                   .filter(field("createdDate") >= Value(from) && field("createdDate") <= Value(to))
                   .sorted("createdDate", true)
                   .toVector();
  if (found.empty())
    return std::nullopt;
  return HistorySymptom(std::move(found.front()));
}

}  // namespace historybpdaysymptoms

using historybpdaysymptoms::fetchDay;

int64_t HistoryBPDaySymptoms::symptomCount(const HistorySymptom& record) {
  int64_t count = 0;
  const platform::Value available = record.record.value("availableSymptoms");
  for (size_t i = 0; i < available.count() && available.isArray(); ++i)
    if (available[i]["selected"].boolValue())
      ++count;
  const platform::Value manual = record.record.value("manualSymptoms");
  if (manual.isArray())
    count += static_cast<int64_t>(manual.count());
  return count;
}

const HistoryBPDaySymptoms::Day& HistoryBPDaySymptoms::day(platform::Date date) {
  const auto key = HistoryBloodPressureViewModel::deviceDayKey(
      static_cast<int64_t>(date.timeIntervalSince1970 * 1000));
  auto found = days_.find(key);
  if (found != days_.end())
    return found->second;
  ++lookups_;
  Day made;
  made.record = fetchDay(date);
  if (made.record)
    made.count = symptomCount(*made.record);
  return days_.emplace(key, std::move(made)).first->second;
}

}  // namespace vantaline
