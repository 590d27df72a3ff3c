// Weight: the stored record of one weight and body-composition reading, whatever its source (a
// scale transfer, manual entry, the cloud, the health store), keyed by its start (startDate): a
// reading stored again with the same start replaces every field of the stored one.
//
// The ten measured values use -1 for "not measured". measurementLocalDate is the reading's local
// wall-clock time (startDate + timeZone seconds x 1000; an offset that would overflow counts as
// 0) and every date query compares it. A reading waits for upload while its updatedTimestamp is
// newer than the last weight synchronisation and its syncTimestamp is 0 or older.
#pragma once

#include <cstdint>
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

struct WeightVitalDataModel;

class Weight : public platform::db::Object, public DeviceReadingFields<Weight> {
 public:
  enum Field : size_t {
    kMeasurement = 0,
    kWeightInLbs = 1,
    kBmi = 2,
    kRestingMetabolism = 3,
    kBodyFatLevel = 4,
    kVisceralFatLevel = 5,
    kBodyFatPercentage = 6,
    kSkeletalMuscleLevel = 7,
    kUserNumberInDevice = 8,
    kVisceralFatLevelClassification = 9,
    kSkeletalMusclePercentage = 10,
    kIsHealthAppSynced = 11,
    kLatitude = 12,
    kLongitude = 13,
    kZipCode = 14,
    kMetaData = 15,
    kTimeZone = 16,
    kStartDate = 17,
    kUpdatedTimestamp = 18,
    kSyncTimestamp = 19,
    kIsDeleted = 20,
    kIsDiscarded = 21,
    kIsManual = 22,
    kTransferDate = 23,
    kDeviceLocalName = 24,
    kDeviceModel = 25,
    kDeviceSerialID = 26,
    kMeasurementLocalDate = 27,
    kApp = 28,
    kIsHistoricData = 29,
    kSequenceNumber = 30,
    kCreatedDate = 31,
    kDataSource = 32,
    kAppData = 33,
    kNotes = 34,
  };

  static platform::db::SchemaPtr schema();
  // A new reading with the creation defaults: the values -1, user slot 1, the phone's current
  // offset, the start of today and updatedTimestamp now.
  Weight();
  explicit Weight(platform::db::Object object) : Object(std::move(object)) {}
  // A reading of the cloud or the health store. Values of another kind than expected leave their
  // field at its default; nothing fails. A dictionary holding "measurementLocalDate" counts as
  // uploaded (syncTimestamp = updatedTimestamp).
  explicit Weight(const platform::Dictionary& dictionary);
  // A reading of a scale transfer, with the transfer's device information. A start that does not
  // read gives startDate 0.
  Weight(const WeightVitalDataModel& vitalData,
         const std::optional<platform::Dictionary>& deviceInformation);

  double measurement() const { return real(kMeasurement); }
  void setMeasurement(double v) { set(kMeasurement, platform::Value(v)); }
  double weightInLbs() const { return real(kWeightInLbs); }
  void setWeightInLbs(double v) { set(kWeightInLbs, platform::Value(v)); }
  double bmi() const { return real(kBmi); }
  void setBmi(double v) { set(kBmi, platform::Value(v)); }
  double restingMetabolism() const { return real(kRestingMetabolism); }
  void setRestingMetabolism(double v) { set(kRestingMetabolism, platform::Value(v)); }
  double bodyFatLevel() const { return real(kBodyFatLevel); }
  void setBodyFatLevel(double v) { set(kBodyFatLevel, platform::Value(v)); }
  double visceralFatLevel() const { return real(kVisceralFatLevel); }
  void setVisceralFatLevel(double v) { set(kVisceralFatLevel, platform::Value(v)); }
  double bodyFatPercentage() const { return real(kBodyFatPercentage); }
  void setBodyFatPercentage(double v) { set(kBodyFatPercentage, platform::Value(v)); }
  double skeletalMuscleLevel() const { return real(kSkeletalMuscleLevel); }
  void setSkeletalMuscleLevel(double v) { set(kSkeletalMuscleLevel, platform::Value(v)); }
  double visceralFatLevelClassification() const { return real(kVisceralFatLevelClassification); }
  void setVisceralFatLevelClassification(double v) {
    set(kVisceralFatLevelClassification, platform::Value(v));
  }
  double skeletalMusclePercentage() const { return real(kSkeletalMusclePercentage); }
  void setSkeletalMusclePercentage(double v) { set(kSkeletalMusclePercentage, platform::Value(v)); }
  std::optional<std::string> latitude() const { return optionalText(kLatitude); }
  void setLatitude(const std::optional<std::string>& v) { setOptionalText(kLatitude, v); }
  std::optional<std::string> longitude() const { return optionalText(kLongitude); }
  void setLongitude(const std::optional<std::string>& v) { setOptionalText(kLongitude, v); }
  std::optional<std::string> zipCode() const { return optionalText(kZipCode); }
  void setZipCode(const std::optional<std::string>& v) { setOptionalText(kZipCode, v); }
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  bool isDiscarded() const { return boolean(kIsDiscarded); }
  void setIsDiscarded(bool v) { set(kIsDiscarded, platform::Value(v)); }
  bool isManual() const { return boolean(kIsManual); }
  void setIsManual(bool v) { set(kIsManual, platform::Value(v)); }
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  std::string app() const { return string(kApp); }
  void setApp(const std::string& v) { set(kApp, platform::Value(v)); }
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  std::string dataSource() const { return string(kDataSource); }
  void setDataSource(const std::string& v) { set(kDataSource, platform::Value(v)); }
  std::string appData() const { return string(kAppData); }
  void setAppData(const std::string& v) { set(kAppData, platform::Value(v)); }
  std::string notes() const { return string(kNotes); }
  void setNotes(const std::string& v) { set(kNotes, platform::Value(v)); }

  // startDate + offset x 1000 for an offset text read leniently (leading blanks, sign, digits);
  // an offset whose milliseconds would overflow the sum counts as 0.
  static int64_t localDate(int64_t startDate, const std::string& timeZone);
  // Sets measurementLocalDate from startDate and timeZone.
  void updateMeasurementLocalDate();

  // The dictionary sent to the cloud for this reading: whole floats carry ".0", flags are "1" or
  // "0", the location only when known.
  platform::Dictionary uploadDictionary() const;
  // The BMI of a weight in kilograms for the signed-in user's height (two decimals); -1 without
  // a profile, or when its height does not read as a number above 0.
  static double calculateBMI(double weightInKg);
  // The shortest decimal text that reads back as the same double, ".0" after a whole number.
  static std::string decimalText(double value);

  // --- Record-level writes; those taking a database store the reading (inside the caller's
  // write transaction) ---
  // With markSynced, updatedTimestamp and syncTimestamp first become now.
  void save(platform::db::Database& database, bool markSynced);
  // Marks the reading deleted and for upload.
  void markDeleted();
  // Holds the reading back (true) or keeps it (false) and marks it for upload; the reading keeps
  // its own time zone and local time.
  void setDiscarded(bool discarded);
  // Inside a write: puts the note on the reading as it is stored now, so that what was written or
  // came down since the caller read it (another phone's change) stays, and marks it for upload.
  // False, with nothing written, when the reading was deleted meanwhile: writing the caller's
  // copy would bring it back.
  bool updateNotes(const std::string& notes, platform::db::Database& database);
  // Sets the health-store mark and stores the reading; its change time and sync state stay.
  void setHealthAppSynced(bool synced, platform::db::Database& database);
  // The same in its own write transaction on the default database; whether it committed.
  bool updateHealthAppSynced(bool synced);

  // The stored reading that starts at `startDate` (ms), none when there is none.
  static std::optional<Weight> reading(int64_t startDate, platform::db::Database& database);

  // The readings of the default database (opened for this thread) still to be written to the
  // health store: not isHealthAppSynced, measured not after the start of tomorrow, not historic;
  // in the database's order. Empty when there are none or the database does not open.
  static std::vector<Weight> readingsPendingHealthExport();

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
