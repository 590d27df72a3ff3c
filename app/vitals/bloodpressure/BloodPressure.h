// BloodPressure: the stored record of one blood-pressure reading, whatever its source (a device
// transfer, manual entry, the cloud or the health store), keyed by its measurement time
// (startDate): at most one record is stored per measurement time.
//
// Beside the measured values a record carries what the monitor reported about the measurement,
// the device's identity, where and in which time zone it was taken, the user's diary entries, the
// single measurements of a Quorel averaged reading (quorel) and the upload and health-store
// bookkeeping. measurementLocalDate is startDate plus the timeZone offset: the local wall-clock
// time written as if it were UTC, on which days, duplicates and morning and evening windows are
// computed.
//
// A new record has the defaults of its schema, timeZone = the phone's present offset from GMT and
// updatedTimestamp = now. The conversions from a device reading and from the cloud's reading object
// and back (toDictionary) are in BloodPressureConversions.cpp; the class-level queries and writes
// in BloodPressureQueries.cpp. toDictionary() is the cloud form of the reading; the field values by
// name stay available as platform::db::Object::toDictionary().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BloodPressureVitalDataModel.h"
#include "data/DiaryEntries.h"
#include "data/RecordFields.h"
#include "data/SymptomInfo.h"
#include "platform/db/Object.h"
#include "platform/db/Predicate.h"
#include "platform/db/Results.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class BloodPressureWithQuorel;
class BloodPressureSyncTimeModifierCase;

class BloodPressure : public platform::db::Object, public DeviceReadingFields<BloodPressure> {
 public:
  enum Field : size_t {
    kSystolic = 0,
    kDiastolic = 1,
    kPulse = 2,
    kMeanArterialPressure = 3,
    kPositioningIndicator = 4,
    kRoomTemperature = 5,
    kIrregularFlag = 6,
    kMovementFlag = 7,
    kCuffFlag = 8,
    kConsecutiveMeasurement = 9,
    kCountArtificatDetection = 10,
    kCountIrregularHB = 11,
    kCountIrregularHeartBeat = 12,
    kIrregularPulseDetection = 13,
    kMovementDetection = 14,
    kCuffWrapDetection = 15,
    kPositionDetection = 16,
    kInternalDeviceTemperature = 17,
    kMeasurementStartingMethod = 18,
    kMets = 19,
    kDateEnable = 20,
    kErrorDetails = 21,
    kErrorCode = 22,
    kAtrialFibrillationDetection = 23,
    kTimeZoneDevice = 24,
    kStartDate = 25,
    kSequenceNumber = 26,
    kUserNumberInDevice = 27,
    kDeviceLocalName = 28,
    kDeviceModel = 29,
    kDeviceSerialID = 30,
    kTransferDate = 31,
    kLatitude = 32,
    kLongitude = 33,
    kZipCode = 34,
    kTimeZone = 35,
    kNotes = 36,
    kIsDeleted = 37,
    kIsManual = 38,
    kIsHealthAppSynced = 39,
    kIsHealthAppHistoricData = 40,
    kUpdatedTimestamp = 41,
    kSyncTimestamp = 42,
    kMetaData = 43,
    kApp = 44,
    kEkgID = 45,
    kQuorel = 46,
    kNormalConsumed = 47,
    kManualConsumed = 48,
    kNormalSymptoms = 49,
    kManualSymptoms = 50,
    kMeasurementLocalDate = 51,
    kIsHistoricData = 52,
    kErrorCodeNightMode = 53,
    kMeasurementMode = 54,
    kAtrialFibrillationMode = 55,
    kMeasurementKindNightMode = 56,
    kCountMeasurementSuccessNightMode = 57,
    kCountMeasurementErrorNightMode = 58,
    kMeasurementStartDateNightMode = 59,
    kDisplayedErrorCodeNightMode = 60,
    kCreatedDate = 61,
    kDeviceSeries = 62,
  };

  // The properties the queries name in predicates and sort orders.
  enum class Property {
    startDate,
    errorCode,
    isDeleted,
    isHealthAppSynced,
    updatedTimestamp,
    measurementLocalDate,
    ekgID,
    consecutiveMeasurement,
    deviceLocalName,
    isManual,
    isHistoricData,
    isHealthAppHistoricData,
    errorCodeNightMode,
    deviceModel,
    syncTimestamp,
  };
  // A property's name; the property of a name (none for any other text).
  static const char* rawValue(Property property);
  static std::optional<Property> property(std::string_view rawValue);

  static platform::db::SchemaPtr schema();
  // A new record with the defaults (see above).
  BloodPressure();
  explicit BloodPressure(platform::db::Object object) : Object(std::move(object)) {}

  // --- Conversions (BloodPressureConversions.cpp); none fails, nothing is stored. ---

  // A reading received from a monitor with the transfer's device information.
  BloodPressure(const BloodPressureVitalDataModel& vitalData,
                const std::optional<platform::Dictionary>& deviceInfo);
  // A reading object of the cloud; isQuorelSubReading only for an element of a "quorel" array,
  // whose caller sets measurementLocalDate.
  BloodPressure(const platform::Dictionary& dictionary, bool isQuorelSubReading);
  // The cloud's reading object of the record, in the upload's key order.
  platform::Dictionary toDictionary() const;

  // --- Fields ---

  // Systolic pressure, mmHg.
  int64_t systolic() const { return integer(kSystolic); }
  void setSystolic(int64_t v) { set(kSystolic, platform::Value(v)); }
  // Diastolic pressure, mmHg.
  int64_t diastolic() const { return integer(kDiastolic); }
  void setDiastolic(int64_t v) { set(kDiastolic, platform::Value(v)); }
  // Pulse rate, beats a minute.
  int64_t pulse() const { return integer(kPulse); }
  void setPulse(int64_t v) { set(kPulse, platform::Value(v)); }
  // Mean arterial pressure.
  int64_t meanArterialPressure() const { return integer(kMeanArterialPressure); }
  void setMeanArterialPressure(int64_t v) { set(kMeanArterialPressure, platform::Value(v)); }
  // The monitor's positioning indicator.
  int64_t positioningIndicator() const { return integer(kPositioningIndicator); }
  void setPositioningIndicator(int64_t v) { set(kPositioningIndicator, platform::Value(v)); }
  // Room temperature the monitor reported.
  int64_t roomTemperature() const { return integer(kRoomTemperature); }
  void setRoomTemperature(int64_t v) { set(kRoomTemperature, platform::Value(v)); }
  // 1 when the monitor showed the irregular-heartbeat symbol.
  int64_t irregularFlag() const { return integer(kIrregularFlag); }
  void setIrregularFlag(int64_t v) { set(kIrregularFlag, platform::Value(v)); }
  // 1 when the monitor showed the movement-error symbol.
  int64_t movementFlag() const { return integer(kMovementFlag); }
  void setMovementFlag(int64_t v) { set(kMovementFlag, platform::Value(v)); }
  // Cuff-wrap guide value (1 for a new record).
  int64_t cuffFlag() const { return integer(kCuffFlag); }
  void setCuffFlag(int64_t v) { set(kCuffFlag, platform::Value(v)); }
  // Number within a Quorel series (1, 2, 3 ...); 0 for a single measurement and for a group head.
  int64_t consecutiveMeasurement() const { return integer(kConsecutiveMeasurement); }
  void setConsecutiveMeasurement(int64_t v) { set(kConsecutiveMeasurement, platform::Value(v)); }
  // Count of artifact detections.
  int64_t countArtificatDetection() const { return integer(kCountArtificatDetection); }
  void setCountArtificatDetection(int64_t v) { set(kCountArtificatDetection, platform::Value(v)); }
  // Irregular-pulse count.
  int64_t countIrregularHB() const { return integer(kCountIrregularHB); }
  void setCountIrregularHB(int64_t v) { set(kCountIrregularHB, platform::Value(v)); }
  // Irregular-heartbeat detection count.
  int64_t countIrregularHeartBeat() const { return integer(kCountIrregularHeartBeat); }
  void setCountIrregularHeartBeat(int64_t v) { set(kCountIrregularHeartBeat, platform::Value(v)); }
  // Irregular-pulse detection flag.
  int64_t irregularPulseDetection() const { return integer(kIrregularPulseDetection); }
  void setIrregularPulseDetection(int64_t v) { set(kIrregularPulseDetection, platform::Value(v)); }
  // Body-movement detection flag.
  int64_t movementDetection() const { return integer(kMovementDetection); }
  void setMovementDetection(int64_t v) { set(kMovementDetection, platform::Value(v)); }
  // Cuff-wrap detection flag (1 for a new record).
  int64_t cuffWrapDetection() const { return integer(kCuffWrapDetection); }
  void setCuffWrapDetection(int64_t v) { set(kCuffWrapDetection, platform::Value(v)); }
  // Measurement-position detection flag.
  int64_t positionDetection() const { return integer(kPositionDetection); }
  void setPositionDetection(int64_t v) { set(kPositionDetection, platform::Value(v)); }
  // The monitor's internal temperature.
  int64_t internalDeviceTemperature() const { return integer(kInternalDeviceTemperature); }
  void setInternalDeviceTemperature(int64_t v) {
    set(kInternalDeviceTemperature, platform::Value(v));
  }
  // How the measurement was started.
  int64_t measurementStartingMethod() const { return integer(kMeasurementStartingMethod); }
  void setMeasurementStartingMethod(int64_t v) {
    set(kMeasurementStartingMethod, platform::Value(v));
  }
  // Metabolic equivalents reported with the reading.
  double mets() const { return real(kMets); }
  void setMets(double v) { set(kMets, platform::Value(v)); }
  // The monitor's flag that the measurement time is valid.
  int64_t dateEnable() const { return integer(kDateEnable); }
  void setDateEnable(int64_t v) { set(kDateEnable, platform::Value(v)); }
  // Measurement error details.
  int64_t errorDetails() const { return integer(kErrorDetails); }
  void setErrorDetails(int64_t v) { set(kErrorDetails, platform::Value(v)); }
  // Measurement error code; 0 for a valid reading.
  int64_t errorCode() const { return integer(kErrorCode); }
  void setErrorCode(int64_t v) { set(kErrorCode, platform::Value(v)); }
  // AFib detection; 1 or more when AFib was detected.
  int64_t atrialFibrillationDetection() const { return integer(kAtrialFibrillationDetection); }
  void setAtrialFibrillationDetection(int64_t v) {
    set(kAtrialFibrillationDetection, platform::Value(v));
  }
  // The start, the monitor's slot, names and transfer, the offset, the health-store mark and the
  // upload bookkeeping come from DeviceReadingFields: the monitor's local name is kept lower-cased,
  // and a syncTimestamp of -1 keeps the reading out of every upload.
  // The time difference the monitor reports with the reading.
  int64_t timeZoneDevice() const { return integer(kTimeZoneDevice); }
  void setTimeZoneDevice(int64_t v) { set(kTimeZoneDevice, platform::Value(v)); }
  // The phone's latitude when the reading was transferred.
  std::optional<std::string> latitude() const { return optionalText(kLatitude); }
  void setLatitude(const std::optional<std::string>& v) { setOptionalText(kLatitude, v); }
  // The phone's longitude then.
  std::optional<std::string> longitude() const { return optionalText(kLongitude); }
  void setLongitude(const std::optional<std::string>& v) { setOptionalText(kLongitude, v); }
  // The postal code then.
  std::optional<std::string> zipCode() const { return optionalText(kZipCode); }
  void setZipCode(const std::optional<std::string>& v) { setOptionalText(kZipCode, v); }
  // The user's note.
  std::string notes() const { return string(kNotes); }
  void setNotes(const std::string& v) { set(kNotes, platform::Value(v)); }
  // Deleted by the user; kept so that the deletion can be uploaded.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  // Entered by hand.
  bool isManual() const { return boolean(kIsManual); }
  void setIsManual(bool v) { set(kIsManual, platform::Value(v)); }
  // Marked as historic data by the health-store paths.
  bool isHealthAppHistoricData() const { return boolean(kIsHealthAppHistoricData); }
  void setIsHealthAppHistoricData(bool v) { set(kIsHealthAppHistoricData, platform::Value(v)); }
  // Reserved.
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
  // Origin marker received from the cloud.
  std::optional<std::string> app() const { return optionalText(kApp); }
  void setApp(const std::optional<std::string>& v) { setOptionalText(kApp, v); }
  // The ECG recording taken together with the reading.
  std::optional<std::string> ekgID() const { return optionalText(kEkgID); }
  void setEkgID(const std::optional<std::string>& v) { setOptionalText(kEkgID, v); }
  // The single measurements of a Quorel averaged reading.
  std::vector<BloodPressureWithQuorel> quorel() const;
  void setQuorel(const std::vector<BloodPressureWithQuorel>& v);
  // Diary: consumed items of the catalogue.
  std::vector<NormalConsumed> normalConsumed() const;
  void setNormalConsumed(const std::vector<NormalConsumed>& v);
  // Diary: consumed items the user typed.
  std::vector<ManualConsumed> manualConsumed() const;
  void setManualConsumed(const std::vector<ManualConsumed>& v);
  // Diary: symptoms of the catalogue.
  std::vector<NormalSymptom> normalSymptoms() const;
  void setNormalSymptoms(const std::vector<NormalSymptom>& v);
  // Diary: symptoms the user typed.
  std::vector<ManualSymptom> manualSymptoms() const;
  void setManualSymptoms(const std::vector<ManualSymptom>& v);
  // Local wall-clock time of the measurement written as if it were UTC, milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // Set by the save path of read-all transfers.
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  // Error code of a night-mode measurement; 0 for none.
  int64_t errorCodeNightMode() const { return integer(kErrorCodeNightMode); }
  void setErrorCodeNightMode(int64_t v) { set(kErrorCodeNightMode, platform::Value(v)); }
  // Measurement mode code 0 to 5.
  int64_t measurementMode() const { return integer(kMeasurementMode); }
  void setMeasurementMode(int64_t v) { set(kMeasurementMode, platform::Value(v)); }
  // The monitor's AFib mode.
  int64_t atrialFibrillationMode() const { return integer(kAtrialFibrillationMode); }
  void setAtrialFibrillationMode(int64_t v) { set(kAtrialFibrillationMode, platform::Value(v)); }
  // Kind of night-mode measurement.
  int64_t measurementKindNightMode() const { return integer(kMeasurementKindNightMode); }
  void setMeasurementKindNightMode(int64_t v) {
    set(kMeasurementKindNightMode, platform::Value(v));
  }
  // Successful night-mode measurements.
  int64_t countMeasurementSuccessNightMode() const {
    return integer(kCountMeasurementSuccessNightMode);
  }
  void setCountMeasurementSuccessNightMode(int64_t v) {
    set(kCountMeasurementSuccessNightMode, platform::Value(v));
  }
  // Failed night-mode measurements.
  int64_t countMeasurementErrorNightMode() const {
    return integer(kCountMeasurementErrorNightMode);
  }
  void setCountMeasurementErrorNightMode(int64_t v) {
    set(kCountMeasurementErrorNightMode, platform::Value(v));
  }
  // Start of the night-mode series (seconds since 1970 from a monitor).
  int64_t measurementStartDateNightMode() const { return integer(kMeasurementStartDateNightMode); }
  void setMeasurementStartDateNightMode(int64_t v) {
    set(kMeasurementStartDateNightMode, platform::Value(v));
  }
  // Error code the monitor displayed for the night-mode series.
  int64_t displayedErrorCodeNightMode() const { return integer(kDisplayedErrorCodeNightMode); }
  void setDisplayedErrorCodeNightMode(int64_t v) {
    set(kDisplayedErrorCodeNightMode, platform::Value(v));
  }
  // The monitor's series; "ppw" for monitors that also send a pulse-wave series.
  std::string deviceSeries() const { return string(kDeviceSeries); }
  void setDeviceSeries(const std::string& v) { set(kDeviceSeries, platform::Value(v)); }

  // --- Category colour (BloodPressureGuidelines.cpp) ---

  // The colour of the category of the given pair, or of the record's own systolic and diastolic
  // when either value is absent (a single given value is never mixed with the record's), under
  // the region's guideline read at this call: "ESH", "JSH" or the default bands of "AHA".
  platform::graphics::Color classificationColor(
      std::optional<int64_t> systolic = std::nullopt,
      std::optional<int64_t> diastolic = std::nullopt) const;

  // --- Local date and diary ---

  // measurementLocalDate = startDate + the integer value of timeZone x 1000 (localDate()).
  void updateMeasurementLocalDate();
  // startDate + offset x 1000, the offset being the leading integer of the text (0 without
  // digits). An offset whose milliseconds, or a sum, beyond the 64-bit range counts 0.
  static int64_t localDate(int64_t startDate, const std::string& timeZone);

  // Replaces both consumed lists (respectively both symptom lists) by selected entries of the
  // keys: keys without "MANUAL" as catalogue entries, then those with it as typed entries.
  void setConsumed(const std::vector<std::string>& keys);
  void setSymptoms(const std::vector<std::string>& keys);
  // The selected keys mapped to 1, catalogue entries first.
  platform::Dictionary consumedDictionary() const;
  platform::Dictionary symptomsDictionary() const;
  // Applies the diary screen's items: a typed item toggles its entry, a catalogue item sets its
  // entry's selection (adding it when missing); updatedTimestamp becomes now, then the sync-time
  // rule of the modifier applies.
  void updateConsumed(const std::vector<WhatIConsumed>& items,
                      const BloodPressureSyncTimeModifierCase& syncTimeModifier);
  void updateSymptoms(const std::vector<SymptomInfo>& items,
                      const BloodPressureSyncTimeModifierCase& syncTimeModifier);
  // Whether a typed entry's key (its text before "_MANUAL_") equals a title, ignoring case; a key
  // without text before the mark matches no title.
  static bool manualKeyMatches(const std::string& key, const std::string& title);
  static bool manualKeyDiffers(const std::string& key, const std::string& title);

  // --- Queries and writes (BloodPressureQueries.cpp) ---
  // T, the tomorrow bound, is tomorrowBound() taken by each call. A valid reading is not deleted,
  // has errorCode 0 and errorCodeNightMode 0 and measurementLocalDate <= T.

  // The start of tomorrow (startOfTomorrowMilliseconds()) as a local wall-clock time written as if
  // it were UTC, the way measurementLocalDate counts, so that every reading of today is within
  // the bound in every time zone.
  static int64_t tomorrowBound();

  // The newest reading matching `prefix` AND measurementLocalDate <= T AND errorCode == 0 AND
  // errorCodeNightMode == 0, by measurementLocalDate; none when nothing matches.
  static std::optional<BloodPressure> fetchLatestReading(platform::db::Database& database,
                                                         const platform::db::Predicate& prefix);
  static std::optional<BloodPressure> fetchLatestValidReading(platform::db::Database& database);
  static std::optional<BloodPressure> fetchLatestDeletedReading(platform::db::Database& database);
  // The first reading with exactly that local time; none when there is none.
  static std::optional<BloodPressure> fetch(int64_t measurementLocalDate,
                                            platform::db::Database& database);
  // With exactMatch the reading of that startDate; otherwise the first, in stored order, whose
  // startDate's decimal digits begin with the value's (a time in whole seconds finds the reading of
  // that second).
  static std::optional<BloodPressure> findReading(int64_t startDate,
                                                  bool exactMatch,
                                                  platform::db::Database& database);
  // The reading of that startDate in the default database; none when there is none or the
  // database cannot be opened.
  static std::optional<BloodPressure> fetch(int64_t startDate);
  // The first valid reading linked to that ECG recording.
  static std::optional<BloodPressure> fetchReading(const std::string& ekgID,
                                                   platform::db::Database& database);
  // The readings of a local-time range (from and to in UTC milliseconds, compared as local times)
  // that are not deleted and have errorCode 0, up to T, ordered by measurementLocalDate; the night
  // mode's error code is not tested. None when the table is empty or the handle is no longer
  // valid.
  static std::optional<platform::db::Results<BloodPressure>>
  fetchReadings(int64_t from, int64_t to, bool ascending, platform::db::Database& database);
  // The valid readings of the combined blood-pressure and ECG monitor in the range that carry no
  // ECG link, ordered; none when the table is empty.
  static std::optional<std::vector<BloodPressure>> fetchUnlinkedDuetraReadings(
      int64_t from,
      int64_t to,
      bool ascending,
      platform::db::Database& database);
  // Every valid reading of the combined monitor (any date), in stored order; none when the table
  // is empty.
  static std::optional<std::vector<BloodPressure>> fetchDuetraReadings(
      platform::db::Database& database);
  static std::optional<BloodPressure> fetchLatestDuetraReading(platform::db::Database& database);
  // Whether fetchLatestDuetraReading finds a reading. Several views of a screen ask in a row: the
  // answer is kept for the handle (one per thread) until its file changes (a write of the handle,
  // a commit of another connection) or the day's bound moves.
  static bool hasDuetraReading(platform::db::Database& database);
  // The readings of the combined monitor: the local name holds "00000151" or "00000251", or the
  // model holds "RQ-4410T_E3".
  static platform::db::Predicate combinedDeviceFilter();
  // combinedDeviceFilter() on a reading's stored local name and model (none for a column without
  // value), as the engine evaluates it: true, false, or none where it knows neither (no part
  // found and a column without value). For lists that read the two texts instead of asking the
  // engine to search every row.
  static std::optional<bool> combinedDeviceTest(std::optional<std::string_view> deviceLocalName,
                                                std::optional<std::string_view> deviceModel);

  // Detached copies of every valid reading, ordered by measurementLocalDate, handed to the
  // completion on the main queue; read on the background queue. Empty when the database cannot
  // be opened (the failure is logged).
  static void fetchValidReadingsAsync(bool ascending,
                                      std::function<void(std::vector<BloodPressure>)> completion);
  // The same read for a caller that needs only some of the valid readings: those that also match
  // `filter`, ordered by measurementLocalDate when `ascending` is given (else in the database's
  // order, which reads fewer rows), at most `limit` of them.
  struct ValidReadingsQuery {
    std::optional<bool> ascending = std::nullopt;
    std::optional<platform::db::Predicate> filter = std::nullopt;
    std::optional<size_t> limit = std::nullopt;
  };
  static void fetchValidReadingsAsync(ValidReadingsQuery query,
                                      std::function<void(std::vector<BloodPressure>)> completion);
  // Readings of the pulse-wave series with AFib detected (deviceSeries "ppw",
  // atrialFibrillationDetection above 0).
  static platform::db::Predicate ppwAfibFilter();
  // Stores a copy of the reading on the background queue in one silent write (the sync-time rule,
  // then add or replace by startDate); the completion gets, on the main queue, whether the write
  // committed.
  static void saveAsync(const BloodPressure& reading, std::function<void(bool)> completion);
  // In one silent write on `database`, on the record of its startDate as stored then (the given
  // reading when none is): updatedTimestamp now, notes, the sync-time rule, stored. The stored
  // reading, or none when the write failed or the reading was deleted meanwhile.
  static std::optional<BloodPressure> updateNotes(const std::string& notes,
                                                  BloodPressure reading,
                                                  const BloodPressureSyncTimeModifierCase& modifier,
                                                  platform::db::Database& database);
  // In one write on `database` that notifies its observers: updatedTimestamp now, isDeleted true,
  // isHealthAppSynced false, the sync-time rule, stored; true when the write committed (a failure
  // is logged). The record stays so that the deletion can be uploaded.
  static bool markDeleted(BloodPressure reading,
                          const BloodPressureSyncTimeModifierCase& modifier,
                          platform::db::Database& database);
  // Inside the caller's write transaction, on a stored reading: clears isHistoricData and
  // isHealthAppHistoricData as asked, sets syncTimestamp, then the sync-time rule.
  static void markUploaded(BloodPressure& reading,
                           int64_t syncTimestamp,
                           bool clearHistoric,
                           bool clearHealthAppHistoric,
                           const BloodPressureSyncTimeModifierCase& useCase);
  // Sets isHealthAppSynced of the stored reading of that startDate on the background queue; the
  // completion (if any) gets whether the write committed, on the main queue, or false at once on
  // the calling thread when the reading is not stored.
  static void setHealthAppSyncedAsync(const BloodPressure& reading,
                                      bool synced,
                                      std::function<void(bool)> completion = nullptr);
  // Posts the blood-pressure data-changed notification, then runs `then`.
  static void postReadingsChanged(const std::function<void()>& then);

 protected:
  // A new record of a kind with the same fields (the Quorel sub-readings), with the defaults.
  explicit BloodPressure(platform::db::SchemaPtr schema);
  // The fields of a blood-pressure reading under a kind's name, keyed by startDate or key-less.
  static platform::db::RecordSchema makeSchema(const char* kind, bool keyed);

 private:
  void applyNewRecordDefaults();
  std::optional<std::string> optionalText(size_t index) const {
    const std::string* s = value(index).asString();
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }
  void setOptionalText(size_t index, const std::optional<std::string>& v) {
    set(index, v ? platform::Value(*v) : platform::Value());
  }
};

// The selected region asks for consent before pulse-wave AFib readings are shown or counted.
bool regionRequiresPPWConsent();

}  // namespace vantaline
