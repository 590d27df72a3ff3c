/*
 * Stores, queries and counts dose intakes, and converts them from and to the cloud's dictionaries.
 * A query runs in two steps: the database picks candidates by consumedTime, then each candidate is
 * tested on the wall clock of the zone it was recorded in. Two timestamps, last change and last
 * synchronisation, decide whether a reading still has to be sent, and so whether a download may
 * replace it. save() opens its own write, while stamp() and remove() must run inside one the
 * caller has opened.
 */
#include "medication/MedicationReading.h"

#include <algorithm>
#include <functional>
#include <set>

#include "base/Milliseconds.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::field;

// A value of another type becomes 0 instead of failing the whole reading.
int64_t integerOr0(const Value& value) {
  return value.isInteger() ? value.longLongValue() : 0;
}

}  // namespace

std::string_view rawValue(MedicationReadingStatus status) {
  switch (status) {
    case MedicationReadingStatus::consumed:
      return "consumed";
    case MedicationReadingStatus::unconsumed:
      return "unconsumed";
    case MedicationReadingStatus::skipped:
      return "skipped";
  }
  // Reached only by a value outside the enum, such as a cast integer; the answer equals the
  // schema's default status.
  return "unconsumed";
}

std::optional<MedicationReadingStatus> medicationReadingStatusFromRawValue(std::string_view text) {
  // Compares against rawValue(), so both directions share one set of texts. A new status must be
  // added to this list too, or its text will not be recognised. Case matters: "Consumed" gives
  // nullopt.
  for (auto status : {MedicationReadingStatus::consumed, MedicationReadingStatus::unconsumed,
                      MedicationReadingStatus::skipped})
    if (rawValue(status) == text)
      return status;
  return std::nullopt;
}

// "-18000" gives -18000 and "+3600" gives 3600, while "3600s", a lone "-" and an empty text give
// 0.
int64_t zoneOffsetSeconds(const std::string& text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == text.size())
    return 0;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9')
      return 0;
    // Offsets are hours of seconds; a longer text is no offset.
    if (value > 1'000'000)
      return 0;
    // The check above runs before this step, so the value can reach 10,000,009 at most, and
    // callers can multiply it by 1000 without overflow.
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

platform::db::SchemaPtr MedicationReading::schema() {
  using platform::db::FieldType;
  // Built once and shared by all readings. The fields must stay in the order of the Field enum,
  // since the getters and setters reach them by position. The index on consumedTime serves the
  // range test in readings().
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("MedicationReading")
                                   .field("readingId", FieldType::string)
                                   .field("medicationId", FieldType::string)
                                   .field("consumedTime", FieldType::integer)
                                   .field("originalConsumedTime", FieldType::integer)
                                   .field("transferTime", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("status", FieldType::string, Value("unconsumed"))
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("createdDate", FieldType::integer)
                                   .primaryKey("readingId")
                                   .index("consumedTime"));
  return schema;
}

MedicationReading::MedicationReading() : Object(schema()) {
  // With a change time and no synchronisation time, a new reading counts as changed since synced,
  // so a download does not delete it before it was sent.
  setUpdatedTimestamp(currentTimeMilliseconds());
  setTimeZone(currentOffsetText());
}

MedicationReading MedicationReading::fromDictionary(const Dictionary& d) {
  // The constructor's change time stays and no synchronisation time is set, so the result counts
  // as changed here until stamp() marks it as synced.
  MedicationReading r;
  r.setMedicationId(d["medicineId"].isString() ? *d["medicineId"].asString() : std::string());
  r.setConsumedTime(integerOr0(d["consumedTime"]));
  r.setOriginalConsumedTime(integerOr0(d["originalConsumedTime"]));
  r.setTransferTime(integerOr0(d["transferTime"]));
  r.setCreatedDate(integerOr0(d["createdDate"]));
  // A missing or non-text zone replaces the constructor's current zone with an empty text, which
  // later counts as offset 0, that is GMT.
  r.setTimeZone(d["timeZone"].isString() ? *d["timeZone"].asString() : std::string());
  r.setStatus(d["status"].isString() ? *d["status"].asString() : std::string());
  // Must follow the setters it reads from. Medication "m1" with original time 1700000000000 gives
  // "m1_1700000000000", so receiving the same intake again replaces the stored one.
  r.setReadingId(r.medicationId() + "_" + std::to_string(r.originalConsumedTime()));
  return r;
}

Dictionary MedicationReading::toDictionary() const {
  UploadDictionaryBuilder out(11);
  out.add("readingId", Value(readingId()));
  out.add("medicineId", Value(medicationId()));
  out.add("consumedTime", Value(consumedTime()));
  out.add("originalConsumedTime", Value(originalConsumedTime()));
  out.add("transferTime", Value(transferTime()));
  out.add("createdDate", Value(createdDate()));
  out.add("timeZone", Value(timeZone()));
  out.add("status", Value(status()));
  out.add("platform", Value("ios"));
  addPhoneFields(out);
  return out.take();
}

std::vector<MedicationReading> MedicationReading::readings(int64_t from,
                                                           int64_t to,
                                                           const std::string& medicationId,
                                                           bool onlyConsumed,
                                                           bool onlySkipped,
                                                           std::optional<int64_t> updatedBefore,
                                                           platform::db::Database& database) {
  // The stored zone is text, so the wall clock cannot be part of the database filter. This range
  // only has to be wide enough, and the loop below removes what does not belong.
  const auto [lower, upper] = candidateRange(from, to);
  auto predicate = field("consumedTime") >= Value(lower) && field("consumedTime") <= Value(upper);
  if (!medicationId.empty())
    predicate = predicate && field("medicationId") == Value(medicationId);
  if (onlyConsumed)
    predicate = predicate && field("status") == Value("consumed");
  // The two status flags are joined with "and": setting both asks for two different statuses at
  // once and finds nothing.
  if (onlySkipped)
    predicate = predicate && field("status") == Value("skipped");
  // Strictly before, so a reading changed in that very millisecond is left out.
  if (updatedBefore)
    predicate = predicate && field("updatedTimestamp") < Value(*updatedBefore);
  std::vector<MedicationReading> out;
  for (MedicationReading& reading :
       database.objects<MedicationReading>().filter(predicate).toVector())
    if (reading.isWithinLocalWindow(from, to))
      out.push_back(std::move(reading));
  return out;
}

std::pair<int64_t, int64_t> MedicationReading::candidateRange(int64_t from, int64_t to) {
  // A day wider on each side (the later one only in the past), so that every reading of another
  // zone is a candidate; the exact test follows.
  const platform::Calendar calendar = platform::Calendar::current();
  // Whole seconds: dropping the milliseconds moves the lower bound slightly earlier for times
  // after 1970, which only widens the range. The upper end below keeps its fraction.
  const platform::Date fromDate(static_cast<double>(from / 1000));
  const int64_t lower = milliseconds(
      calendar.dateByAdding(platform::Calendar::Component::day, -1, fromDate).value_or(fromDate));
  const platform::Date toDate(static_cast<double>(to) / 1000);
  // Up to a day later, but no later than now: a reading of a zone behind this one can lie after
  // the window's end, none lies in the future. The window's own end is always in.
  platform::Date upperDate =
      calendar.dateByAdding(platform::Calendar::Component::day, 1, toDate).value_or(toDate);
  // A window that ended two hours ago reaches up to now, one that ended three days ago reaches a
  // day past its end, and one that ends tonight keeps its own end.
  upperDate = std::max(toDate, std::min(upperDate, platform::Clock::now()));
  return {lower, milliseconds(upperDate)};
}

std::vector<int64_t> MedicationReading::countInWindows(
    const std::vector<MedicationReading>& readings,
    const std::vector<std::pair<int64_t, int64_t>>& windows,
    const std::function<bool(const MedicationReading&)>& keep) {
  // The tests of readings() and isWithinLocalWindow(), with each reading's wall clock, each
  // window's range and the current zone's offset worked out once.
  std::vector<std::pair<int64_t, int64_t>> times;  // consumedTime, wall clock
  // The filter runs once per reading here, not once per window.
  for (const MedicationReading& reading : readings)
    if (!keep || keep(reading))
      times.emplace_back(
          reading.consumedTime(),
          saturatingAdd(reading.consumedTime(), 1000 * zoneOffsetSeconds(reading.timeZone())));
  std::vector<int64_t> counts;
  counts.reserve(windows.size());
  for (const auto& [from, to] : windows) {
    const auto [lower, upper] = candidateRange(from, to);
    const auto [first, end] = wallClockWindow(from, to);
    // Both tests are needed to agree with readings(): the candidate range includes both of its
    // ends, the wall clock window excludes its later one. Counts keep the order of the windows,
    // and a reading inside two overlapping windows counts in both.
    counts.push_back(std::count_if(times.begin(), times.end(), [&](const auto& time) {
      return lower <= time.first && time.first <= upper && first <= time.second &&
             time.second < end;
    }));
  }
  return counts;
}

std::pair<int64_t, int64_t> MedicationReading::wallClockWindow(int64_t from, int64_t to) {
  // Each end at the offset the current zone has at that moment, not at the present one: a winter
  // day read in summer still begins at its own midnight.
  const platform::TimeZone zone = platform::TimeZone::current();
  // In a zone at +3600, the moment 0 becomes 3,600,000. On a spring day of only 23 hours the
  // offset grows by an hour between the ends, so the two results still lie 24 hours apart.
  auto wall = [&zone](int64_t at) {
    const platform::Date moment(static_cast<double>(at) / 1000);
    return saturatingAdd(at, 1000 * static_cast<int64_t>(zone.secondsFromGMT(moment)));
  };
  return {wall(from), wall(to)};
}

// A dose marked at 23:30 in a zone at -18000 has a consumedTime of 04:30 GMT the next day. Seen
// from GMT it still counts on the day it was marked, because its wall clock reads 23:30. Such
// readings are why candidateRange() looks beyond the window.
bool MedicationReading::isWithinLocalWindow(int64_t from, int64_t to) const {
  const auto [first, end] = wallClockWindow(from, to);
  const int64_t wall = saturatingAdd(consumedTime(), 1000 * zoneOffsetSeconds(timeZone()));
  // Half open: a day ends where the next begins, so no moment falls between two days.
  return first <= wall && wall < end;
}

std::optional<MedicationReading> MedicationReading::reading(const std::string& readingId,
                                                            platform::db::Database& database) {
  // readingId is the primary key, so at most one reading can match.
  return database.objects<MedicationReading>()
      .filter(field("readingId") == Value(readingId))
      .first();
}

bool MedicationReading::save(MedicationReading& reading, platform::db::Database& database) {
  // Set on the caller's object before the write, so it keeps the new time even when the write
  // fails. A saved reading counts as unsent until it is stamped as synced.
  reading.setUpdatedTimestamp(currentTimeMilliseconds());
  auto written = database.write([&] { database.add(reading, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "Medication: an intake was not stored");
    return false;
  }
  return true;
}

void MedicationReading::stamp(MedicationReading& reading,
                              bool asSynced,
                              platform::db::Database& database) {
  // Only one of the two times moves. A synchronisation time of now is no earlier than the last
  // change, so the reading stops counting as changed; the other branch makes it count again.
  if (asSynced)
    reading.setSyncTimestamp(currentTimeMilliseconds());
  else
    reading.setUpdatedTimestamp(currentTimeMilliseconds());
  database.add(reading, platform::db::UpdatePolicy::all);
}

// Opens no write of its own, so all the deletions fall into the caller's single one.
void MedicationReading::remove(const std::vector<MedicationReading>& readings,
                               platform::db::Database& database) {
  for (const MedicationReading& reading : readings)
    database.remove(reading);
}

void MedicationReading::deleteReplacedReadings(const platform::Array& downloaded,
                                               int64_t from,
                                               int64_t to,
                                               bool allRecords) {
  // Taken before the database is opened. Readings saved while this runs carry this time or a later
  // one, and the strict comparison in readings() leaves them out.
  const int64_t now = currentTimeMilliseconds();
  auto opened = platform::db::Database::open();
  if (!opened) {
    LogManager::addError(opened.error(), "Medication: the replaced intakes were not cleared");
    return;
  }
  platform::db::Database& database = **opened;
  auto clear = [&](const std::string& medicationId) {
    auto found = readings(from, to, medicationId, false, false, now, database);
    // An intake changed here and not yet sent is not replaced: it goes up first.
    std::erase_if(found, [](const MedicationReading& r) { return r.isChangedSinceSynced(); });
    // Nothing to delete, so no write is opened.
    if (found.empty())
      return;
    auto written = database.writeSilently([&] { remove(found, database); });
    // A failed write is logged and the loop below goes on with the next medication.
    if (!written)
      LogManager::addError(written.error(), "Medication: the replaced intakes were not cleared");
  };
  if (allRecords) {
    // The empty id stands for every medication in readings().
    clear("");
    return;
  }
  std::set<std::string> handled;
  for (const Value& item : downloaded) {
    const Dictionary* values = item.asDictionary();
    if (!values || values->empty())
      continue;
    const std::string* id = (*values)["medicineId"].asString();
    // An empty id has to be skipped, because clear() would take it as every medication and empty
    // the whole window. insert() reports false for an id already seen, so "a", "b", "a" clears
    // twice, not three times.
    if (!id || id->empty() || !handled.insert(*id).second)
      continue;
    clear(*id);
  }
}

}  // namespace vantaline
