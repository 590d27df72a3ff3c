// Sleep: the stored record of one night measured by a sleep-tracking device, keyed by its start
// (startDate): a night stored again with the same start replaces every field of the stored one.
//
// Three clocks, never mixed: UTC milliseconds since 1970 (startDate, endDate, the in-bed, onset
// and wake times, the stamps); local wall-clock milliseconds (measurementLocalDateFrom/To: the
// UTC value plus the night's offset, so that read as UTC it shows the local clock), which every
// date-range query compares; and the offset itself (timeZone: signed seconds east of GMT as
// decimal text).
//
// Body motion is a list of ListInt slots, each [time offset, time length, level] for 5 minutes
// (level 0 asleep, 1 low movement, 2 high movement); a slot of another length stays stored and
// the summaries skip it.
//
// The queries answer plain copies; the record belongs to the thread of the handle it was read
// with. A database that cannot be opened is logged and answered as nothing (empty, absent,
// false); it never stops the app.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

struct SleepVitalDataModel;

class Sleep : public platform::db::Object, public DeviceReadingFields<Sleep> {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kEndDate,
    kUserNumberInDevice,
    kTimeInBed,
    kOnSetTime,
    kWakeTime,
    kTotalSleepTime,
    kEfficiency,
    kArousalDuringSleepTime,
    kBodyMotionLevel,
    kWakeupMode,
    kAchievementRate,
    kTargetSleepTime,
    kTimeZoneDevice,
    kSequenceNumber,
    kDeviceLocalName,
    kDeviceModel,
    kDeviceSerialID,
    kTransferDate,
    kIsHealthAppSynced,
    kUpdatedTimestamp,
    kSyncTimestamp,
    kAppleHealthSleepUpdatedTimestamp,
    kAppleHealthSleepSyncTimestamp,
    kTimeZone,
    kMetaData,
    kMeasurementLocalDateFrom,
    kMeasurementLocalDateTo,
    kCreatedDate,
  };

  static platform::db::SchemaPtr schema();
  // An empty night: zeros and empty texts, updatedTimestamp and the health change stamp now,
  // timeZone the phone's offset now.
  Sleep();
  explicit Sleep(platform::db::Object object) : Object(std::move(object)) {}
  // A night of a device transfer with the transfer's device information (none: empty device
  // texts). Its offset is the one in force when the night began (daylight saving then).
  Sleep(const SleepVitalDataModel& vitalData,
        const std::optional<platform::Dictionary>& deviceInformation);
  // A night of a cloud download (not stored; syncTimestamp 0, updatedTimestamp now).
  explicit Sleep(const platform::Dictionary& cloudRecord);

  // The upload dictionary of the cloud service.
  platform::Dictionary toCloudRecord() const;
  // measurementLocalDateFrom/To from startDate, endDate and timeZone; a sum beyond the 64-bit
  // range gives 0.
  void updateMeasurementLocalDates();
  // Inside the caller's write transaction: the health-store mark, updatedTimestamp now, stored
  // with every field.
  void setHealthAppSynced(bool synced, platform::db::Database& database);
  // Inside the caller's write transaction: updatedTimestamp now, syncTimestamp 0 when
  // `resetSync`, stored with every field.
  void markUpdated(bool resetSync, platform::db::Database& database);

  // The nights not yet written to the health store that began before tomorrow (default
  // database; empty when it does not open).
  static std::vector<Sleep> fetchHealthAppUnsynced();
  // The nights that began before tomorrow, by local start; absent when none.
  static std::optional<std::vector<Sleep>> fetchUpToToday(bool ascending,
                                                          platform::db::Database& database);
  // The non-empty nights that end between the two UTC bounds (compared in local wall-clock
  // time) and began at most a day before `from` and before tomorrow, by local start; absent when
  // no night is stored at all.
  static std::optional<std::vector<Sleep>> fetch(int64_t from,
                                                 int64_t to,
                                                 bool ascending,
                                                 platform::db::Database& database);
  // The latest non-empty night that began before tomorrow.
  static std::optional<Sleep> fetchLatest(platform::db::Database& database);
  static std::optional<Sleep> fetch(int64_t startDate, platform::db::Database& database);

  // The default database of this thread, or none (logged with `purpose`).
  static std::shared_ptr<platform::db::Database> openDefaultDatabase(const char* purpose);

  // The third value of every slot that holds exactly three values, in stored order.
  std::vector<int64_t> motionLevels() const;
  std::vector<std::vector<int64_t>> bodyMotionSlots() const;
  void setBodyMotionSlots(const std::vector<std::vector<int64_t>>& slots);

  int64_t endDate() const { return integer(kEndDate); }
  void setEndDate(int64_t v) { set(kEndDate, platform::Value(v)); }
  int64_t timeInBed() const { return integer(kTimeInBed); }
  void setTimeInBed(int64_t v) { set(kTimeInBed, platform::Value(v)); }
  int64_t onSetTime() const { return integer(kOnSetTime); }
  void setOnSetTime(int64_t v) { set(kOnSetTime, platform::Value(v)); }
  int64_t wakeTime() const { return integer(kWakeTime); }
  void setWakeTime(int64_t v) { set(kWakeTime, platform::Value(v)); }
  // Minutes; 0 is an empty night that the screens skip.
  int64_t totalSleepTime() const { return integer(kTotalSleepTime); }
  void setTotalSleepTime(int64_t v) { set(kTotalSleepTime, platform::Value(v)); }
  double efficiency() const { return real(kEfficiency); }
  void setEfficiency(double v) { set(kEfficiency, platform::Value(v)); }
  int64_t arousalDuringSleepTime() const { return integer(kArousalDuringSleepTime); }
  void setArousalDuringSleepTime(int64_t v) { set(kArousalDuringSleepTime, platform::Value(v)); }
  std::vector<platform::db::Object> bodyMotionLevel() const {
    return embeddedObjects(kBodyMotionLevel);
  }
  void setBodyMotionLevel(const std::vector<platform::db::Object>& v) {
    setEmbedded(kBodyMotionLevel, v);
  }
  int64_t wakeupMode() const { return integer(kWakeupMode); }
  void setWakeupMode(int64_t v) { set(kWakeupMode, platform::Value(v)); }
  double achievementRate() const { return real(kAchievementRate); }
  void setAchievementRate(double v) { set(kAchievementRate, platform::Value(v)); }
  int64_t targetSleepTime() const { return integer(kTargetSleepTime); }
  void setTargetSleepTime(int64_t v) { set(kTargetSleepTime, platform::Value(v)); }
  int64_t timeZoneDevice() const { return integer(kTimeZoneDevice); }
  void setTimeZoneDevice(int64_t v) { set(kTimeZoneDevice, platform::Value(v)); }
  int64_t appleHealthSleepUpdatedTimestamp() const {
    return integer(kAppleHealthSleepUpdatedTimestamp);
  }
  void setAppleHealthSleepUpdatedTimestamp(int64_t v) {
    set(kAppleHealthSleepUpdatedTimestamp, platform::Value(v));
  }
  int64_t appleHealthSleepSyncTimestamp() const { return integer(kAppleHealthSleepSyncTimestamp); }
  void setAppleHealthSleepSyncTimestamp(int64_t v) {
    set(kAppleHealthSleepSyncTimestamp, platform::Value(v));
  }
  std::string metaData() const { return string(kMetaData); }
  int64_t measurementLocalDateFrom() const { return integer(kMeasurementLocalDateFrom); }
  void setMeasurementLocalDateFrom(int64_t v) {
    set(kMeasurementLocalDateFrom, platform::Value(v));
  }
  int64_t measurementLocalDateTo() const { return integer(kMeasurementLocalDateTo); }
  void setMeasurementLocalDateTo(int64_t v) { set(kMeasurementLocalDateTo, platform::Value(v)); }
};

}  // namespace vantaline
