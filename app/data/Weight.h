// Weight: the stored record of one weight reading, keyed by its start
// (startDate): a reading stored again with the same start replaces the stored one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class Weight : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kTimeZone = 1,
    kMeasurement = 2,
    kMeasurementLocalDate = 3,
    kIsHistoricData = 4,
    kUpdatedTimestamp = 5,
    kSyncTimestamp = 6,
    kUserId = 7,
    kIsDiscarded = 8,
    kIsDeleted = 9,
    kIsHealthAppSynced = 10,
    kBmi = 11,
    kBodyFatPercentage = 12,
    kSequenceNumber = 13,
  };

  static platform::db::SchemaPtr schema();
  Weight() : Object(schema()) {}
  explicit Weight(platform::db::Object object) : Object(std::move(object)) {}

  // Time of the reading, milliseconds since 1970.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Offset from GMT in seconds, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  // The weight in kilograms.
  double measurement() const { return real(kMeasurement); }
  void setMeasurement(double v) { set(kMeasurement, platform::Value(v)); }
  // Local wall-clock time of the reading, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // Read from the device's memory by a read-all transfer.
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // The device user the reading belongs to.
  int64_t userId() const { return integer(kUserId); }
  void setUserId(int64_t v) { set(kUserId, platform::Value(v)); }
  // Held back by the weight filter (kept apart from the kept readings).
  bool isDiscarded() const { return boolean(kIsDiscarded); }
  void setIsDiscarded(bool v) { set(kIsDiscarded, platform::Value(v)); }
  // Marked deleted; the deletion still has to reach the cloud.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  bool isHealthAppSynced() const { return boolean(kIsHealthAppSynced); }
  void setIsHealthAppSynced(bool v) { set(kIsHealthAppSynced, platform::Value(v)); }

  // Inside a write transaction. Holds the reading back (true) or keeps it (false) and marks it for
  // upload; the reading keeps its own time zone.
  void setDiscarded(bool discarded);
  // Inside a write transaction. Marks the reading deleted and for upload.
  void markDeleted();

  // --- Body composition and the health-store export ---
  // Body-mass index (kg/m²); -1 when not measured.
  double bmi() const { return real(kBmi); }
  void setBmi(double v) { set(kBmi, platform::Value(v)); }
  // Body fat in percent; -1 when not measured.
  double bodyFatPercentage() const { return real(kBodyFatPercentage); }
  void setBodyFatPercentage(double v) { set(kBodyFatPercentage, platform::Value(v)); }
  // The scale's record sequence number.
  int64_t sequenceNumber() const { return integer(kSequenceNumber); }
  void setSequenceNumber(int64_t v) { set(kSequenceNumber, platform::Value(v)); }
  // The readings of the default database (opened for this thread) still to be written to the
  // health store: not isHealthAppSynced, measured not after the start of tomorrow, not historic;
  // in the database's order. Empty when there are none or the database does not open.
  static std::vector<Weight> healthAppPendingReadings();
};

}  // namespace vantaline
