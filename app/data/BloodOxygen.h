// BloodOxygen: the stored record of one blood-oxygen reading (oxygen saturation and pulse rate),
// whatever its source (a pulse-oximeter transfer, manual entry, the cloud, the health store),
// keyed by its start (startDate): a reading stored again with the same start replaces every
// field of the stored one.
//
// measurementLocalDate is the reading's local wall-clock time (startDate + timeZone seconds x
// 1000). A reading is valid for display when it is not deleted and its measurementLocalDate is
// not later than the wall-clock start of tomorrow (tomorrowBound()). Deleting a reading only
// marks it; the next upload sends the mark.
//
// The type-level queries run on the database handle the caller gives and answer records of that
// handle's thread; the asynchronous operations open the default database on the background queue
// and hand unmanaged copies and answers to the main queue. A database that cannot be opened is
// logged and answered as "nothing" (an empty list, false); it never stops the app. The writes are
// silent: screens learn of them through their completions.
#pragma once

#include <cstdint>
#include <functional>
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

struct OxygenVitalDataModel;

class BloodOxygen : public platform::db::Object, public DeviceReadingFields<BloodOxygen> {
 public:
  enum Field : size_t {
    kOxygenLevel = 0,
    kPulse = 1,
    kTimeZoneDevice = 2,
    kStartDate = 3,
    kSequenceNumber = 4,
    kUserNumberInDevice = 5,
    kDeviceLocalName = 6,
    kDeviceModel = 7,
    kDeviceSerialID = 8,
    kTransferDate = 9,
    kLatitude = 10,
    kLongitude = 11,
    kZipCode = 12,
    kTimeZone = 13,
    kIsDeleted = 14,
    kIsManual = 15,
    kIsHealthAppSynced = 16,
    kUpdatedTimestamp = 17,
    kSyncTimestamp = 18,
    kApp = 19,
    kMeasurementLocalDate = 20,
    kErrorDetails = 21,
    kErrorCode = 22,
    kDataSource = 23,
    kAppData = 24,
    kAmplitudeIndex = 25,
    kMeasurementSupportField = 26,
    kSensorStatus = 27,
    kCreatedDate = 28,
  };

  static platform::db::SchemaPtr schema();
  // A new reading with the creation defaults: startDate and updatedTimestamp now, the phone's
  // current offset as timeZone, user slot 1, everything else empty or 0.
  BloodOxygen();
  explicit BloodOxygen(platform::db::Object object) : Object(std::move(object)) {}
  // A reading of the cloud. Values of another kind than expected leave their field at its
  // default; nothing fails. A dictionary holding "measurementLocalDate" counts as uploaded
  // (syncTimestamp = updatedTimestamp = now), one without it waits for upload.
  explicit BloodOxygen(const platform::Dictionary& dictionary);
  // A reading of a pulse-oximeter transfer, with the transfer's device information (none: the
  // device texts stay empty). A start that does not read gives startDate 0.
  BloodOxygen(const OxygenVitalDataModel& vitalData,
              const std::optional<platform::Dictionary>& deviceInformation);

  int64_t oxygenLevel() const { return integer(kOxygenLevel); }
  void setOxygenLevel(int64_t v) { set(kOxygenLevel, platform::Value(v)); }
  int64_t pulse() const { return integer(kPulse); }
  void setPulse(int64_t v) { set(kPulse, platform::Value(v)); }
  int64_t timeZoneDevice() const { return integer(kTimeZoneDevice); }
  void setTimeZoneDevice(int64_t v) { set(kTimeZoneDevice, platform::Value(v)); }
  std::optional<std::string> latitude() const { return optionalText(kLatitude); }
  void setLatitude(const std::optional<std::string>& v) { setOptionalText(kLatitude, v); }
  std::optional<std::string> longitude() const { return optionalText(kLongitude); }
  void setLongitude(const std::optional<std::string>& v) { setOptionalText(kLongitude, v); }
  std::optional<std::string> zipCode() const { return optionalText(kZipCode); }
  void setZipCode(const std::optional<std::string>& v) { setOptionalText(kZipCode, v); }
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  bool isManual() const { return boolean(kIsManual); }
  void setIsManual(bool v) { set(kIsManual, platform::Value(v)); }
  std::optional<std::string> app() const { return optionalText(kApp); }
  void setApp(const std::optional<std::string>& v) { setOptionalText(kApp, v); }
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  int64_t errorDetails() const { return integer(kErrorDetails); }
  void setErrorDetails(int64_t v) { set(kErrorDetails, platform::Value(v)); }
  int64_t errorCode() const { return integer(kErrorCode); }
  void setErrorCode(int64_t v) { set(kErrorCode, platform::Value(v)); }
  std::string dataSource() const { return string(kDataSource); }
  void setDataSource(const std::string& v) { set(kDataSource, platform::Value(v)); }
  std::string appData() const { return string(kAppData); }
  void setAppData(const std::string& v) { set(kAppData, platform::Value(v)); }
  int64_t amplitudeIndex() const { return integer(kAmplitudeIndex); }
  void setAmplitudeIndex(int64_t v) { set(kAmplitudeIndex, platform::Value(v)); }
  int64_t measurementSupportField() const { return integer(kMeasurementSupportField); }
  void setMeasurementSupportField(int64_t v) { set(kMeasurementSupportField, platform::Value(v)); }
  int64_t sensorStatus() const { return integer(kSensorStatus); }
  void setSensorStatus(int64_t v) { set(kSensorStatus, platform::Value(v)); }

  // The reading's own offset: timeZone read as an integer (0 when it holds no number).
  int64_t offsetSeconds() const;
  // Sets measurementLocalDate from startDate and timeZone.
  void updateMeasurementLocalDate();

  // The dictionary sent to the cloud for this reading.
  platform::Dictionary uploadDictionary() const;
  static std::vector<BloodOxygen> unmanagedCopies(const std::vector<BloodOxygen>& readings);

  // The default database opened on this thread; nullptr (logged with the purpose) when it does
  // not open.
  static std::shared_ptr<platform::db::Database> openDefaultDatabase(const char* purpose);

  // --- Queries on the caller's database handle ---
  // T, the wall-clock start of tomorrow (the bound of every valid reading), taken at each call.
  static int64_t tomorrowBound();
  // The valid reading with the latest measurementLocalDate.
  static std::optional<BloodOxygen> latestReading(platform::db::Database& database);
  // The reading of that start.
  static std::optional<BloodOxygen> readingWithStartDate(int64_t startDate,
                                                         platform::db::Database& database);
  // With exactMatch the reading of that start; otherwise the first reading (stored order) whose
  // start written in decimal begins with the digits of the value (a time in whole seconds finds
  // the reading taken within that second).
  static std::optional<BloodOxygen> reading(int64_t startDate,
                                            bool exactMatch,
                                            platform::db::Database& database);
  // The first reading of that local time.
  static std::optional<BloodOxygen> readingMeasurementLocalDate(int64_t measurementLocalDate,
                                                                platform::db::Database& database);
  // The valid readings between two UTC times (turned into local wall-clock times, both bounds
  // included), by measurementLocalDate; none when no reading is stored at all.
  static std::optional<std::vector<BloodOxygen>> readings(int64_t fromMilliseconds,
                                                          int64_t toMilliseconds,
                                                          bool ascending,
                                                          platform::db::Database& database);
  // Every reading, deleted ones too, by startDate; none when there is none.
  static std::optional<std::vector<BloodOxygen>> allReadings(bool ascending,
                                                             platform::db::Database& database);
  // On the default database: the readings not yet written to the health store, measured not
  // after T, without an error code.
  static std::vector<BloodOxygen> fetchReadingsPendingHealthApp();

  // --- Asynchronous operations on the default database ---
  // The valid readings by startDate, as unmanaged copies, to `completion` on the main queue.
  static void fetchValidReadingsAsync(bool ascending,
                                      std::function<void(std::vector<BloodOxygen>)> completion);
  // Stores the reading in one silent write transaction on the background queue (replacing the
  // stored reading of its start); `completion` (if any) gets on the main queue whether it
  // committed.
  static void save(const BloodOxygen& reading, std::function<void(bool)> completion = nullptr);
  // Marks the reading deleted and for upload, and adds it (inside the caller's write
  // transaction on `database`).
  static void markDeleted(BloodOxygen& reading, platform::db::Database& database);
  // Sets isHealthAppSynced of the stored reading with the start of `reading`. `completion` (if
  // any) gets false at once when no such reading is stored, otherwise on the main queue whether
  // the write committed.
  static void setHealthAppSyncedAsync(const BloodOxygen& reading,
                                      bool synced,
                                      std::function<void(bool)> completion = nullptr);

 private:
  std::optional<std::string> optionalText(size_t index) const {
    const std::string* s = value(index).asString();
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }
  void setOptionalText(size_t index, const std::optional<std::string>& v) {
    set(index, v ? platform::Value(*v) : platform::Value());
  }
};

}  // namespace vantaline
