#include "data/BloodOxygen.h"

#include <cmath>

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "data/DefaultDatabase.h"
#include "data/DownloadedRecords.h"
#include "data/OxygenVitalDataModel.h"
#include "data/ReadingTasks.h"
#include "data/Record.h"
#include "data/RepositoryPredicates.h"
#include "data/TakenTimeAndPlace.h"
#include "data/TransferWriter.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::Database;
using platform::db::field;
using platform::db::Predicate;

const platform::Logger& logger() {
  static const platform::Logger log("Vantaline/BloodOxygen");
  return log;
}

std::string text(const Dictionary& d, const char* key) {
  return DownloadedRecords::text(d.get(key));
}

int64_t integerOrZero(const Dictionary& d, const char* key) {
  return Utilities::integerValue(d, key).value_or(0);
}

Predicate valid() {
  return field("isDeleted") != Value(true) &&
         field("measurementLocalDate") <= Value(BloodOxygen::tomorrowBound());
}

}  // namespace

std::shared_ptr<Database> BloodOxygen::openDefaultDatabase(const char* purpose) {
  return openDefaultDatabaseLogging(logger(), purpose);
}

platform::db::SchemaPtr BloodOxygen::schema() {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  const Value empty("");
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("BloodOxygen")
          .field("oxygenLevel", FieldType::integer, zero)
          .field("pulse", FieldType::integer, zero)
          .field("timeZoneDevice", FieldType::integer, zero)
          .field("startDate", FieldType::integer, zero)
          .field("sequenceNumber", FieldType::integer, zero)
          .field("userNumberInDevice", FieldType::integer, Value(int64_t{1}))
          .field("deviceLocalName", FieldType::string, empty)
          .field("deviceModel", FieldType::string, empty)
          .field("deviceSerialID", FieldType::string, empty)
          .field("transferDate", FieldType::integer, zero)
          .optionalField("latitude", FieldType::string)
          .optionalField("longitude", FieldType::string)
          .optionalField("zipCode", FieldType::string)
          .field("timeZone", FieldType::string, empty)
          .field("isDeleted", FieldType::boolean, Value(false))
          .field("isManual", FieldType::boolean, Value(false))
          .field("isHealthAppSynced", FieldType::boolean, Value(false))
          .field("updatedTimestamp", FieldType::integer, zero)
          .field("syncTimestamp", FieldType::integer, zero)
          .optionalField("app", FieldType::string)
          .field("measurementLocalDate", FieldType::integer, zero)
          .field("errorDetails", FieldType::integer, zero)
          .field("errorCode", FieldType::integer, zero)
          .field("dataSource", FieldType::string, empty)
          .field("appData", FieldType::string, empty)
          .field("amplitudeIndex", FieldType::integer, zero)
          .field("measurementSupportField", FieldType::integer, zero)
          .field("sensorStatus", FieldType::integer, zero)
          .field("createdDate", FieldType::integer, zero)
          .primaryKey("startDate")
          .index("measurementLocalDate"));
  return schema;
}

BloodOxygen::BloodOxygen() : Object(schema()) {
  const int64_t now = currentTimeMilliseconds();
  setStartDate(now);
  setUpdatedTimestamp(now);
  setTimeZone(currentOffsetText());
}

int64_t BloodOxygen::offsetSeconds() const {
  return Record::integerFromText(timeZone());
}

void BloodOxygen::updateMeasurementLocalDate() {
  setMeasurementLocalDate(DownloadedRecords::localMilliseconds(startDate(), timeZone()));
}

BloodOxygen::BloodOxygen(const Dictionary& d) : BloodOxygen() {
  const Value record(d);
  const Value app = d.get("app");
  setApp(app.isString() ? std::optional<std::string>(app.stringValue()) : std::nullopt);
  setStartDate(integerOrZero(d, "measurementDate"));
  setTransferDate(integerOrZero(d, "transferDate"));
  // Both come as integer text; a number is read as well.
  setOxygenLevel(intValue("oxygenLevel", record).value_or(0));
  setPulse(intValue("pulse", record).value_or(0));
  setTimeZone(text(d, "timeZone"));
  setDeviceModel(text(d, "deviceModel"));
  setDeviceLocalName(text(d, "deviceLocalName"));
  setDeviceSerialID(text(d, "deviceSerialID"));
  setIsManual(intValue("isManualEntry", record).value_or(0) != 0);
  setIsDeleted(intValue("deleteFlag", record).value_or(0) != 0);
  setUserNumberInDevice(intValue("userNumberInDevice", record).value_or(0));
  setAmplitudeIndex(integerOrZero(d, "amplitudeIndex"));
  setMeasurementSupportField(integerOrZero(d, "measurementSupportField"));
  setSensorStatus(integerOrZero(d, "sensorStatus"));
  setAppData(text(d, "appData"));
  setDataSource(text(d, "dataSource"));
  setTimeZoneDevice(DownloadedRecords::leadingInteger(d.get("timeZoneDevice")));
  setSequenceNumber(DownloadedRecords::leadingInteger(d.get("sequenceNumber")));
  setCreatedDate(integerOrZero(d, "createdDate"));
  updateMeasurementLocalDate();
  const int64_t now = currentTimeMilliseconds();
  setUpdatedTimestamp(now);
  setSyncTimestamp(d.contains("measurementLocalDate") ? now : 0);
}

BloodOxygen::BloodOxygen(const OxygenVitalDataModel& m,
                         const std::optional<Dictionary>& deviceInformation)
    : BloodOxygen() {
  setPulse(DataMeasurement::integerValue(m.spo2PulseRate));
  setOxygenLevel(DataMeasurement::integerValue(m.spo2));
  setStartDate(millisecondsOfWholeSeconds(Utilities::timeInterval(m.startDate)));
  setSequenceNumber(m.sequenceNo.value_or(0));
  setUserNumberInDevice(m.userId.value_or(1));
  const int64_t now = currentTimeMilliseconds();
  setTransferDate(now);
  setCreatedDate(now);
  setAmplitudeIndex(DataMeasurement::integerValue(m.amplitude));
  setMeasurementSupportField(DataMeasurement::integerValue(m.measurementSupportField));
  setSensorStatus(DataMeasurement::integerValue(m.sensorStatus));
  stampTakenTimeAndPlace(*this);
  if (deviceInformation) {
    setDeviceLocalName(
        asciiLowercase(text(*deviceInformation, "VELMODeviceInformationLocalNameKey")));
    setDeviceSerialID(text(*deviceInformation, "VELMODeviceInformationSerialIdKey"));
    setDeviceModel(text(*deviceInformation, "VELMODeviceInformationDisplayNameKey"));
  }
}

Dictionary BloodOxygen::uploadDictionary() const {
  auto flag = [](bool v) { return Value(v ? "1" : "0"); };
  auto decimal = [](int64_t v) { return Value(std::to_string(v)); };
  Dictionary d;
  d.set("measurementDate", Value(startDate()));
  d.set("oxygenLevel", decimal(oxygenLevel()));
  d.set("pulse", decimal(pulse()));
  d.set("transferDate", Value(transferDate()));
  d.set("timeZone", Value(timeZone()));
  d.set("deviceModel", Value(deviceModel()));
  d.set("deviceLocalName", Value(deviceLocalName()));
  d.set("deviceSerialID", Value(deviceSerialID()));
  d.set("isManualEntry", flag(isManual()));
  d.set("deleteFlag", flag(isDeleted()));
  d.set("userNumberInDevice", decimal(userNumberInDevice()));
  d.set("timeZoneDevice", decimal(timeZoneDevice()));
  d.set("sequenceNumber", decimal(sequenceNumber()));
  d.set("measurementLocalDate", Value(measurementLocalDate()));
  d.set("amplitudeIndex", Value(amplitudeIndex()));
  d.set("measurementSupportField", Value(measurementSupportField()));
  d.set("sensorStatus", Value(sensorStatus()));
  d.set("deviceType", Value("ios"));
  d.set("dataSource", Value(dataSource()));
  d.set("appData", Value(appData()));
  d.set("createdDate", Value(createdDate()));
  d.set("platform", Value("ios"));
  addPhoneFields(d);
  return d;
}

std::vector<BloodOxygen> BloodOxygen::unmanagedCopies(const std::vector<BloodOxygen>& readings) {
  std::vector<BloodOxygen> out;
  out.reserve(readings.size());
  for (const auto& reading : readings)
    out.emplace_back(reading.detachedCopy());
  return out;
}

// --- Queries ---

int64_t BloodOxygen::tomorrowBound() {
  return startOfTomorrowLocalMilliseconds();
}

std::optional<BloodOxygen> BloodOxygen::latestReading(Database& database) {
  return database.objects<BloodOxygen>()
      .filter(valid())
      .sorted("measurementLocalDate", false)
      .first();
}

std::optional<BloodOxygen> BloodOxygen::readingWithStartDate(int64_t startDate,
                                                             Database& database) {
  return database.object<BloodOxygen>(Value(startDate));
}

std::optional<BloodOxygen> BloodOxygen::reading(int64_t startDate,
                                                bool exactMatch,
                                                Database& database) {
  if (exactMatch)
    return readingWithStartDate(startDate, database);
  return database.objects<BloodOxygen>()
      .filter(decimalPrefixPredicate("startDate", startDate))
      .first();
}

std::optional<BloodOxygen> BloodOxygen::readingMeasurementLocalDate(int64_t measurementLocalDate,
                                                                    Database& database) {
  return database.objects<BloodOxygen>()
      .filter(field("measurementLocalDate") == Value(measurementLocalDate))
      .first();
}

std::optional<std::vector<BloodOxygen>> BloodOxygen::readings(int64_t fromMilliseconds,
                                                              int64_t toMilliseconds,
                                                              bool ascending,
                                                              Database& database) {
  return readingtasks::readingsInLocalRange<BloodOxygen>(fromMilliseconds, toMilliseconds,
                                                         ascending, valid(), database);
}

std::optional<std::vector<BloodOxygen>> BloodOxygen::allReadings(bool ascending,
                                                                 Database& database) {
  return readingtasks::allReadings<BloodOxygen>(ascending, database);
}

std::vector<BloodOxygen> BloodOxygen::fetchReadingsPendingHealthApp() {
  auto database = BloodOxygen::openDefaultDatabase("readings for the health store");
  if (!database)
    return {};
  return database->objects<BloodOxygen>()
      .filter(field("isHealthAppSynced") != Value(true) &&
              field("measurementLocalDate") <= Value(tomorrowBound()) &&
              field("errorCode") == Value(int64_t{0}))
      .toVector();
}

// --- Asynchronous operations ---

void BloodOxygen::fetchValidReadingsAsync(
    bool ascending,
    std::function<void(std::vector<BloodOxygen>)> completion) {
  readingtasks::fetchAsync<BloodOxygen>(
      [] { return BloodOxygen::openDefaultDatabase("valid readings"); },
      [ascending](Database& database) {
        return database.objects<BloodOxygen>()
            .filter(valid())
            .sorted("startDate", ascending)
            .toVector();
      },
      std::move(completion));
}

void BloodOxygen::save(const BloodOxygen& reading, std::function<void(bool)> completion) {
  readingtasks::save(reading, std::move(completion), logger());
}

void BloodOxygen::markDeleted(BloodOxygen& reading, Database& database) {
  reading.setSyncTimestamp(0);
  reading.setUpdatedTimestamp(currentTimeMilliseconds());
  reading.setIsDeleted(true);
  reading.setIsHealthAppSynced(false);
  database.add(reading, platform::db::UpdatePolicy::all);
}

void BloodOxygen::setHealthAppSyncedAsync(const BloodOxygen& reading,
                                          bool synced,
                                          std::function<void(bool)> completion) {
  readingtasks::setHealthAppSynced<BloodOxygen>(
      reading.startDate(), synced, std::move(completion),
      BloodOxygen::openDefaultDatabase("health-store mark"),
      [](int64_t start, Database& database) { return readingWithStartDate(start, database); });
}

}  // namespace vantaline
