#include "data/Temperature.h"

#include "base/Milliseconds.h"
#include "data/BloodOxygen.h"
#include "data/DownloadedRecords.h"
#include "data/ReadingTasks.h"
#include "data/RepositoryPredicates.h"
#include "data/TakenTimeAndPlace.h"
#include "data/TemperatureVitalDataModel.h"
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

const platform::Logger& temperatureLog() {
  static const platform::Logger log("Vantaline/Temperature");
  return log;
}

std::string temperatureText(const Dictionary& d, const char* key) {
  return DownloadedRecords::text(d.get(key));
}

int64_t temperatureInteger(const Dictionary& d, const char* key, int64_t fallback) {
  return Utilities::integerValue(d, key).value_or(fallback);
}

Predicate validTemperature() {
  return field("isDelete") != Value(true) && field("levelKey") == Value(int64_t{-1}) &&
         field("measurementLocalDate") <= Value(BloodOxygen::tomorrowBound());
}

}  // namespace

platform::db::SchemaPtr Temperature::schema() {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  const Value empty("");
  const Value no(false);
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("Temperature")
          .field("transferDate", FieldType::integer, zero)
          .field("temperatureInCelsius", FieldType::real, Value(0.0))
          .field("temperature", FieldType::real, Value(0.0))
          .field("temperatureUnit", FieldType::integer, zero)
          .field("sequenceNumber", FieldType::integer, zero)
          .field("isManual", FieldType::boolean, no)
          .field("timeZone", FieldType::string, empty)
          .field("userNumberInDevice", FieldType::integer, Value(int64_t{1}))
          .field("app", FieldType::string, empty)
          .field("deviceModel", FieldType::string, empty)
          .field("deviceSerialID", FieldType::string, empty)
          .field("deviceLocalName", FieldType::string, empty)
          .field("measurementLocalDate", FieldType::integer, zero)
          .field("timeZoneDevice", FieldType::integer, zero)
          .field("isDelete", FieldType::boolean, no)
          .field("isHealthAppSynced", FieldType::boolean, no)
          .field("isHistoricData", FieldType::boolean, no)
          .field("levelKey", FieldType::integer, Value(int64_t{-1}))
          .field("startDate", FieldType::integer, zero)
          .field("dataSource", FieldType::string, empty)
          .field("appData", FieldType::string, empty)
          .field("createdDate", FieldType::integer, zero)
          .field("updatedTimestamp", FieldType::integer, zero)
          .field("syncTimestamp", FieldType::integer, zero)
          .primaryKey("startDate")
          .index("measurementLocalDate"));
  return schema;
}

Temperature::Temperature() : Object(schema()) {
  const int64_t now = currentTimeMilliseconds();
  setStartDate(now);
  setUpdatedTimestamp(now);
  setTimeZone(currentOffsetText());
}

double Temperature::celsius(double value, int64_t unit) {
  return unit == 1 ? (value - 32.0) * 5.0 / 9.0 : value;
}

void Temperature::updateMeasurementLocalDate() {
  setMeasurementLocalDate(DownloadedRecords::localMilliseconds(startDate(), timeZone()));
}

void Temperature::stampLocalTime() {
  stampTakenTime(*this);
}

Temperature::Temperature(const Dictionary& d) : Temperature() {
  const Value record(d);
  // The service has given the time and the device offset both as numbers and as decimal text.
  setStartDate(DownloadedRecords::integerOrText(d.get("measurementDate")));
  if (auto v = DownloadedRecords::decimalText(d.get("temperatureInCelsius")))
    setTemperatureInCelsius(*v);
  if (auto v = DownloadedRecords::decimalText(d.get("temperature")))
    setTemperature(*v);
  setSequenceNumber(DownloadedRecords::leadingInteger(d.get("sequenceNo")));
  setTemperatureUnit(temperatureInteger(d, "deviceTemperatureUnit", 0));
  setTransferDate(temperatureInteger(d, "transferDate", 0));
  setTimeZone(temperatureText(d, "timeZone"));
  setTimeZoneDevice(DownloadedRecords::integerOrText(d.get("timeZoneDevice")));
  setMeasurementLocalDate(temperatureInteger(d, "measurementLocalDate", 0));
  setIsManual(intValue("isManualEntry", record).value_or(0) != 0);
  setIsDelete(intValue("deleteFlag", record).value_or(0) != 0);
  setDeviceLocalName(temperatureText(d, "deviceLocalName"));
  setDeviceModel(temperatureText(d, "deviceModel"));
  setDeviceSerialID(temperatureText(d, "deviceSerialID"));
  setUserNumberInDevice(intValue("userNumberInDevice", record).value_or(0));
  setLevelKey(temperatureInteger(d, "levelKey", -1));
  setAppData(temperatureText(d, "appData"));
  setDataSource(temperatureText(d, "dataSource"));
  setCreatedDate(temperatureInteger(d, "createdDate", 0));
}

Temperature::Temperature(const TemperatureVitalDataModel& m,
                         const std::optional<Dictionary>& deviceInfo)
    : Temperature() {
  setTemperatureInCelsius(m.temperatureInCelsius.value_or(0.0));
  setStartDate(m.startDate ? millisecondsOfSeconds(*m.startDate) : 0);
  setSequenceNumber(m.sequence.value_or(0));
  setTemperature(m.temperature.value_or(0.0));
  setTemperatureUnit(m.temperatureUnit.value_or(0));
  setLevelKey(m.temperatureLevel.value_or(-1));
  const int64_t now = currentTimeMilliseconds();
  setTransferDate(now);
  setUserNumberInDevice(m.userId.value_or(1));
  setCreatedDate(now);
  stampLocalTime();
  if (deviceInfo) {
    setDeviceLocalName(asciiLowercase(temperatureText(*deviceInfo, "deviceLocalName")));
    setDeviceSerialID(temperatureText(*deviceInfo, "deviceSerialID"));
    setDeviceModel(temperatureText(*deviceInfo, "displayName"));
  }
}

Dictionary Temperature::uploadDictionary() const {
  auto flag = [](bool v) { return Value(v ? "1" : "0"); };
  auto decimal = [](int64_t v) { return Value(std::to_string(v)); };
  Dictionary d;
  d.set("measurementDate", Value(startDate()));
  d.set("temperatureInCelsius", Value(shortestDecimalText(temperatureInCelsius())));
  d.set("temperature", Value(shortestDecimalText(temperature())));
  d.set("deviceTemperatureUnit", Value(temperatureUnit()));
  d.set("transferDate", Value(transferDate()));
  d.set("timeZone", Value(timeZone()));
  d.set("sequenceNo", decimal(sequenceNumber()));
  d.set("timeZoneDevice", decimal(timeZoneDevice()));
  d.set("measurementLocalDate", Value(measurementLocalDate()));
  d.set("isManualEntry", flag(isManual()));
  d.set("deleteFlag", flag(isDelete()));
  d.set("deviceLocalName", Value(deviceLocalName()));
  d.set("deviceModel", Value(deviceModel()));
  d.set("deviceSerialID", Value(deviceSerialID()));
  d.set("userNumberInDevice", decimal(userNumberInDevice()));
  d.set("levelKey", Value(levelKey()));
  d.set("deviceType", Value("ios"));
  d.set("dataSource", Value(dataSource()));
  d.set("appData", Value(appData()));
  d.set("platform", Value("ios"));
  d.set("createdDate", Value(createdDate()));
  addPhoneFields(d);
  return d;
}

std::vector<Temperature> Temperature::unmanagedCopies(const std::vector<Temperature>& readings) {
  std::vector<Temperature> out;
  out.reserve(readings.size());
  for (const auto& reading : readings)
    out.emplace_back(reading.detachedCopy());
  return out;
}

// --- Queries ---

std::optional<Temperature> Temperature::fetchValidReadings(Database& database) {
  return database.objects<Temperature>()
      .filter(validTemperature())
      .sorted("measurementLocalDate", false)
      .first();
}

std::optional<std::vector<Temperature>> Temperature::readings(int64_t fromMilliseconds,
                                                              int64_t toMilliseconds,
                                                              bool ascending,
                                                              Database& database) {
  return readingtasks::readingsInLocalRange<Temperature>(fromMilliseconds, toMilliseconds,
                                                         ascending, validTemperature(), database);
}

std::optional<std::vector<Temperature>> Temperature::allReadings(bool ascending,
                                                                 Database& database) {
  return readingtasks::allReadings<Temperature>(ascending, database);
}

std::optional<Temperature> Temperature::fetch(int64_t measurementLocalDate, Database& database) {
  return database.objects<Temperature>()
      .filter(field("measurementLocalDate") == Value(measurementLocalDate))
      .first();
}

std::optional<Temperature> Temperature::fetch(int64_t startDate,
                                              bool exactMatch,
                                              Database& database) {
  if (exactMatch)
    return first(startDate, database);
  return database.objects<Temperature>()
      .filter(decimalPrefixPredicate("startDate", startDate))
      .first();
}

std::optional<Temperature> Temperature::first(int64_t startDate, Database& database) {
  return database.object<Temperature>(Value(startDate));
}

// --- Writes ---

void Temperature::upsert(Temperature& reading, bool markSynced, Database& database) {
  if (markSynced)
    reading.setSyncTimestamp(currentTimeMilliseconds());
  if (reading.startDate() == 0)
    reading.setIsDelete(true);
  database.add(reading, platform::db::UpdatePolicy::all);
}

void Temperature::markDeleted(Temperature& reading, Database& database) {
  reading.setUpdatedTimestamp(currentTimeMilliseconds());
  reading.setSyncTimestamp(0);
  reading.setIsDelete(true);
  reading.setIsHealthAppSynced(false);
  database.add(reading, platform::db::UpdatePolicy::all);
}

// --- Asynchronous operations ---

void Temperature::saveAsync(const Temperature& reading, std::function<void(bool)> completion) {
  readingtasks::save(reading, std::move(completion), temperatureLog());
}

void Temperature::setHealthAppSyncedAsync(const Temperature& reading,
                                          bool synced,
                                          std::function<void(bool)> completion) {
  readingtasks::setHealthAppSynced<Temperature>(
      reading.startDate(), synced, std::move(completion),
      BloodOxygen::openDefaultDatabase("health-store mark"),
      [](int64_t start, Database& database) { return first(start, database); });
}

void Temperature::fetchValidReadingsAsync(
    bool ascending,
    std::function<void(std::vector<Temperature>)> completion) {
  readingtasks::fetchAsync<Temperature>(
      [] { return BloodOxygen::openDefaultDatabase("valid readings"); },
      [ascending](Database& database) {
        return database.objects<Temperature>()
            .filter(validTemperature())
            .sorted("startDate", ascending)
            .toVector();
      },
      std::move(completion));
}

}  // namespace vantaline
