// Symptoms: the symptom diary of one day, keyed by the time it was made (createdDate). It holds
// the standard symptoms (normalSymptoms, each with its flag) and the symptoms the user typed in
// (manualSymptoms, keyed title + "_MANUAL_" + creation time in milliseconds). A record is changed
// one tapped item at a time (update), which marks it for upload; it travels to and from the cloud
// as a dictionary whose "symptom" map names each symptom with 1 or 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class Symptoms : public platform::db::Object {
 public:
  enum Field : size_t {
    kCreatedDate = 0,
    kTimeZone = 1,
    kNormalSymptoms = 2,
    kManualSymptoms = 3,
    kDeviceType = 4,
    kUpdatedTimestamp = 5,
    kSyncTimestamp = 6,
  };

  // The six standard symptoms, in the order the diary offers them.
  static const std::array<const char*, 6>& standardKeys();
  static bool isStandardKey(const std::string& key);

  static platform::db::SchemaPtr schema();
  static const char* primaryKey() { return "createdDate"; }
  // A new record: created at 0, in the phone's zone now, no entries, changed now, not uploaded.
  Symptoms();
  explicit Symptoms(platform::db::Object object) : Object(std::move(object)) {}
  // A new record from a downloaded dictionary: "symptomDate", "timeZone", "deviceType" and the
  // "symptom" map (standard keys as standard entries, completed with the missing ones unticked;
  // every other key as a typed entry); changed now, not uploaded. Never fails.
  explicit Symptoms(const platform::Dictionary& dictionary);

  // The record as the symptom upload sends it.
  platform::Dictionary uploadDictionary() const;
  // Applies one tapped item (inside a write of the record's database): a typed item ("MANUAL")
  // removes the typed entry of its title or else adds one; a standard item sets its entry's flag or
  // adds the entry. The record becomes changed now and not uploaded.
  void update(const SymptomInfo& item);

  // The first standard entry whose key is exactly `key`.
  std::optional<size_t> indexOfNormalSymptom(const std::string& key) const;
  // The first typed entry whose title (its key before "_MANUAL_") equals `title`, letter case
  // aside.
  std::optional<size_t> indexOfManualSymptom(const std::string& title) const;

  // The record of the calendar day (current calendar) holding `date`: created in [start of that
  // day, start of the next day). None when there is none or the table is empty.
  static std::optional<Symptoms> symptoms(platform::Date forDayOf, platform::db::Database& in);
  // Every record ordered by createdDate; none when the table is empty.
  static std::optional<std::vector<Symptoms>> allSymptoms(bool ascending,
                                                          platform::db::Database& in);
  // The records with from <= createdDate <= to, ordered by createdDate; none when the table holds
  // no record at all, empty when none is in the range.
  static std::optional<std::vector<Symptoms>> symptoms(int64_t from,
                                                       int64_t to,
                                                       bool ascending,
                                                       platform::db::Database& in);

  // When the day's record was made, milliseconds since 1970; primary key.
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
  // The phone's offset from GMT in seconds, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  std::vector<NormalSymptom> normalSymptoms() const;
  void setNormalSymptoms(const std::vector<NormalSymptom>& v);
  std::vector<ManualSymptom> manualSymptoms() const;
  void setManualSymptoms(const std::vector<ManualSymptom>& v);
  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }
  // Last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last upload, milliseconds since 1970; 0: not uploaded since the last change.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }

  // How many symptoms the record notes: ticked standard entries and typed entries.
  size_t noted() const;
};

// A typed entry's title: its key before the first "_MANUAL_" (the whole key without it).
std::string manualEntryTitle(const std::string& key);

}  // namespace vantaline
