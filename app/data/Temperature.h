// Temperature: the stored record of one body-temperature reading, whatever its source (a
// thermometer transfer, manual entry, the cloud, the older app, the health store), keyed by its
// start (startDate): a reading stored again with the same start replaces every field of the
// stored one. The value is kept twice: in degrees Celsius (temperatureInCelsius, unrounded, what
// every comparison and graph uses) and as shown or typed (temperature, in temperatureUnit:
// 0 Celsius, 1 Fahrenheit).
//
// measurementLocalDate is the reading's local wall-clock time (startDate + timeZone seconds x
// 1000). A reading is valid for display when it is not deleted, its levelKey is -1 (in range) and
// its measurementLocalDate is not later than the wall-clock start of tomorrow. Deleting a reading
// only marks it; the next upload sends the mark. A reading with startDate 0 is stored deleted.
//
// The type-level queries run on the database handle the caller gives; the asynchronous
// operations open the default database on the background queue and hand unmanaged copies and
// answers to the main queue. A database that cannot be opened is logged and answered as
// "nothing" (none, an empty list, false); it never stops the app. The writes are silent.
#pragma once

#include <cstdint>
#include <functional>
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

struct TemperatureVitalDataModel;

class Temperature : public platform::db::Object, public DeviceReadingFields<Temperature> {
 public:
  enum Field : size_t {
    kTransferDate = 0,
    kTemperatureInCelsius = 1,
    kTemperature = 2,
    kTemperatureUnit = 3,
    kSequenceNumber = 4,
    kIsManual = 5,
    kTimeZone = 6,
    kUserNumberInDevice = 7,
    kApp = 8,
    kDeviceModel = 9,
    kDeviceSerialID = 10,
    kDeviceLocalName = 11,
    kMeasurementLocalDate = 12,
    kTimeZoneDevice = 13,
    kIsDelete = 14,
    kIsHealthAppSynced = 15,
    kIsHistoricData = 16,
    kLevelKey = 17,
    kStartDate = 18,
    kDataSource = 19,
    kAppData = 20,
    kCreatedDate = 21,
    kUpdatedTimestamp = 22,
    kSyncTimestamp = 23,
  };

  static platform::db::SchemaPtr schema();
  // A new reading with the creation defaults: startDate and updatedTimestamp now, the phone's
  // current offset as timeZone, user slot 1, levelKey -1, everything else empty or 0.
  Temperature();
  explicit Temperature(platform::db::Object object) : Object(std::move(object)) {}
  // A reading of the cloud's download. Values of another kind than expected leave their field at
  // its default; nothing fails.
  explicit Temperature(const platform::Dictionary& dictionary);
  // A reading of a thermometer transfer, with the transfer's device information (none: the
  // device texts stay empty). A model without a start gives startDate 0.
  Temperature(const TemperatureVitalDataModel& model,
              const std::optional<platform::Dictionary>& deviceInfo);

  double temperatureInCelsius() const { return real(kTemperatureInCelsius); }
  void setTemperatureInCelsius(double v) { set(kTemperatureInCelsius, platform::Value(v)); }
  double temperature() const { return real(kTemperature); }
  void setTemperature(double v) { set(kTemperature, platform::Value(v)); }
  int64_t temperatureUnit() const { return integer(kTemperatureUnit); }
  void setTemperatureUnit(int64_t v) { set(kTemperatureUnit, platform::Value(v)); }
  bool isManual() const { return boolean(kIsManual); }
  void setIsManual(bool v) { set(kIsManual, platform::Value(v)); }
  std::string app() const { return string(kApp); }
  void setApp(const std::string& v) { set(kApp, platform::Value(v)); }
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  int64_t timeZoneDevice() const { return integer(kTimeZoneDevice); }
  void setTimeZoneDevice(int64_t v) { set(kTimeZoneDevice, platform::Value(v)); }
  bool isDelete() const { return boolean(kIsDelete); }
  void setIsDelete(bool v) { set(kIsDelete, platform::Value(v)); }
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  // -1 in range, 0 below the thermometer's range, 1 above it.
  int64_t levelKey() const { return integer(kLevelKey); }
  void setLevelKey(int64_t v) { set(kLevelKey, platform::Value(v)); }
  std::string dataSource() const { return string(kDataSource); }
  void setDataSource(const std::string& v) { set(kDataSource, platform::Value(v)); }
  std::string appData() const { return string(kAppData); }
  void setAppData(const std::string& v) { set(kAppData, platform::Value(v)); }

  // Celsius of a value in the given unit ((F - 32) x 5 / 9 for Fahrenheit, unrounded).
  static double celsius(double value, int64_t unit);
  // Sets measurementLocalDate from startDate and timeZone.
  void updateMeasurementLocalDate();
  // Sets timeZone and measurementLocalDate for a reading taken on this phone: the offset in force
  // at startDate.
  void stampLocalTime();

  // The dictionary sent to the cloud for this reading.
  platform::Dictionary uploadDictionary() const;
  static std::vector<Temperature> unmanagedCopies(const std::vector<Temperature>& readings);

  // --- Queries on the caller's database handle ---
  // The valid reading with the latest measurementLocalDate.
  static std::optional<Temperature> fetchValidReadings(platform::db::Database& database);
  // The valid readings between two UTC times (turned into local wall-clock times, both bounds
  // included), by measurementLocalDate; none when no reading is stored at all.
  static std::optional<std::vector<Temperature>> readings(int64_t fromMilliseconds,
                                                          int64_t toMilliseconds,
                                                          bool ascending,
                                                          platform::db::Database& database);
  // Every reading, deleted ones too, by startDate; none when there is none.
  static std::optional<std::vector<Temperature>> allReadings(bool ascending,
                                                             platform::db::Database& database);
  // The first reading of that local time, whatever its state.
  static std::optional<Temperature> fetch(int64_t measurementLocalDate,
                                          platform::db::Database& database);
  // With exactMatch the reading of that start; otherwise the first reading (stored order) whose
  // start written in decimal begins with the digits of the value. None when none is stored.
  static std::optional<Temperature> fetch(int64_t startDate,
                                          bool exactMatch,
                                          platform::db::Database& database);
  // The reading of that start, whatever its state.
  static std::optional<Temperature> first(int64_t startDate, platform::db::Database& database);

  // --- Writes inside the caller's write transaction ---
  // Stamps syncTimestamp now when markSynced, marks a reading of start 0 deleted, and adds it.
  static void upsert(Temperature& reading, bool markSynced, platform::db::Database& database);
  // Marks the reading deleted and for upload, and adds it.
  static void markDeleted(Temperature& reading, platform::db::Database& database);

  // --- Asynchronous operations on the default database ---
  // Stores the reading in one silent write transaction on the background queue (replacing the
  // stored reading of its start); `completion` (if any) gets on the main queue whether it
  // committed.
  static void saveAsync(const Temperature& reading, std::function<void(bool)> completion = nullptr);
  // Sets isHealthAppSynced of the stored reading with the start of `reading`. `completion` (if
  // any) gets false at once when no such reading is stored, otherwise on the main queue whether
  // the write committed and found the reading.
  static void setHealthAppSyncedAsync(const Temperature& reading,
                                      bool synced,
                                      std::function<void(bool)> completion = nullptr);
  // The valid readings by startDate, as unmanaged copies, to `completion` on the main queue.
  static void fetchValidReadingsAsync(bool ascending,
                                      std::function<void(std::vector<Temperature>)> completion);
};

}  // namespace vantaline
