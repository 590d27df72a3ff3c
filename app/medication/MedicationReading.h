// MedicationReading: the stored record of one dose intake of a medication schedule (taken, not
// taken or skipped). Keyed by readingId: the schedule's id + "_" + the time the intake was first
// recorded, which never changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

enum class MedicationReadingStatus { consumed, unconsumed, skipped };
std::string_view rawValue(MedicationReadingStatus status);
// Exactly "consumed", "unconsumed" and "skipped".
std::optional<MedicationReadingStatus> medicationReadingStatusFromRawValue(std::string_view text);

class MedicationReading : public platform::db::Object {
 public:
  enum Field : size_t {
    kReadingId = 0,
    kMedicationId = 1,
    kConsumedTime = 2,
    kOriginalConsumedTime = 3,
    kTransferTime = 4,
    kTimeZone = 5,
    kStatus = 6,
    kUpdatedTimestamp = 7,
    kSyncTimestamp = 8,
    kCreatedDate = 9,
  };

  static platform::db::SchemaPtr schema();
  // "unconsumed", changed now, in the current zone, never synchronised.
  MedicationReading();
  explicit MedicationReading(platform::db::Object object) : Object(std::move(object)) {}

  // A reading received from the cloud; its readingId is always made from "medicineId" and
  // "originalConsumedTime" (a received "readingId" is not read).
  static MedicationReading fromDictionary(const platform::Dictionary& dictionary);
  platform::Dictionary toDictionary() const;

  // The readings of the local days [from, to) of the current zone (ms): each reading counts on
  // the wall clock of the zone it was recorded in. An empty id: every medication; a bound: only
  // readings changed before it.
  static std::vector<MedicationReading> readings(int64_t from,
                                                 int64_t to,
                                                 const std::string& medicationId,
                                                 bool onlyConsumed,
                                                 bool onlySkipped,
                                                 std::optional<int64_t> updatedBefore,
                                                 platform::db::Database& database);
  // The exact test of that query: on the wall clock of its own zone the reading falls in
  // [from, to) as the current zone's wall clock shows the window's ends (each at the offset of
  // its own moment, so that a day across a change of summer time is the day the clock showed).
  bool isWithinLocalWindow(int64_t from, int64_t to) const;
  // The window's ends [from, to) on the current zone's wall clock, ms.
  static std::pair<int64_t, int64_t> wallClockWindow(int64_t from, int64_t to);
  // How many of the readings (those `keep` accepts, all without it) each window [from, to)
  // takes as readings(from, to, ...) would, its medication, status and change filters apart: a
  // longer window's readings split by day this way as each day's query would.
  static std::vector<int64_t> countInWindows(
      const std::vector<MedicationReading>& readings,
      const std::vector<std::pair<int64_t, int64_t>>& windows,
      const std::function<bool(const MedicationReading&)>& keep = nullptr);
  // The consumedTime range the query pre-selects for [from, to) (ms, both ends in).
  static std::pair<int64_t, int64_t> candidateRange(int64_t from, int64_t to);
  static std::optional<MedicationReading> reading(const std::string& readingId,
                                                  platform::db::Database& database);
  // Changed now, added or replacing the stored one; false (logged) when the write fails.
  static bool save(MedicationReading& reading, platform::db::Database& database);
  // Inside the caller's write: synchronised now (or else changed now), added or replaced.
  static void stamp(MedicationReading& reading, bool asSynced, platform::db::Database& database);
  // Inside the caller's write.
  static void remove(const std::vector<MedicationReading>& readings,
                     platform::db::Database& database);
  // Changed here after it was last sent (or never sent).
  bool isChangedSinceSynced() const { return updatedTimestamp() > syncTimestamp(); }
  // Deletes the stored readings of [from, to) that a download replaces: with `allRecords` every
  // one, else those of each medication the downloaded dictionaries name ("medicineId"), each
  // medication once. Readings changed since the call began, or changed here and not yet sent,
  // stay.
  static void deleteReplacedReadings(const platform::Array& downloaded,
                                     int64_t from,
                                     int64_t to,
                                     bool allRecords);

  std::string readingId() const { return string(kReadingId); }
  void setReadingId(const std::string& v) { set(kReadingId, platform::Value(v)); }
  // The id of the schedule ("medicineId" on the wire).
  std::string medicationId() const { return string(kMedicationId); }
  void setMedicationId(const std::string& v) { set(kMedicationId, platform::Value(v)); }
  // When the dose was last marked; 0 not yet.
  int64_t consumedTime() const { return integer(kConsumedTime); }
  void setConsumedTime(int64_t v) { set(kConsumedTime, platform::Value(v)); }
  int64_t originalConsumedTime() const { return integer(kOriginalConsumedTime); }
  void setOriginalConsumedTime(int64_t v) { set(kOriginalConsumedTime, platform::Value(v)); }
  int64_t transferTime() const { return integer(kTransferTime); }
  void setTransferTime(int64_t v) { set(kTransferTime, platform::Value(v)); }
  // Offset from GMT in seconds when recorded, decimal.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  // The raw value of a MedicationReadingStatus (or what the cloud sent).
  std::string status() const { return string(kStatus); }
  void setStatus(const std::string& v) { set(kStatus, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
};

// A zone offset as stored: an optional sign and decimal digits; any other text counts as 0.
int64_t zoneOffsetSeconds(const std::string& text);

}  // namespace vantaline
