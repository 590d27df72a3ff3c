/*
 * Turns batches of reading dictionaries into stored records. Every save hands its loop to
 * inOneWrite, which runs it inside one transaction and passes back the loop's count or the
 * failure. Oxygen and temperature share storeReadings, where takeNumbers is the step that differs
 * by record type; weight and blood pressure have loops of their own because they treat an already
 * stored reading differently.
 */
#include "health/HealthAppDataSavers.h"

#include "base/Milliseconds.h"
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "logging/CrashReporter.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::Database;
using platform::db::UpdatePolicy;

// A value that is not an integer gives none rather than 0, so callers leave the field alone
// instead of setting a made-up date or unit.
std::optional<int64_t> storedInteger(const Dictionary& dictionary, const char* key) {
  const Value value = dictionary.get(key);
  if (value.isInteger())
    return value.integerValue();
  return std::nullopt;
}

// Runs the batch in one transaction; the count it stored, or the logged and recorded error.
platform::Result<size_t> inOneWrite(const std::shared_ptr<Database>& database,
                                    const char* vital,
                                    const std::function<size_t()>& body) {
  // The loops dereference the database without a test of their own, so a null one has to be
  // stopped before the body runs.
  if (!database)
    return platform::fail(platform::Error(
        "HealthAppDataSaver", 1,
        Value(Dictionary{{"NSLocalizedDescription", "No database to store into."}})));
  // Declared outside the lambda so that it outlives the transaction; it is returned only once the
  // write has succeeded, so a failed batch reports no partial count.
  size_t stored = 0;
  auto written = database->write([&] { stored = body(); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "HealthAppDataSaver",
                         std::string("The ") + vital +
                             " readings of the health store were not stored: " +
                             written.error().localizedDescription());
    CrashReporter::shared().recordError(written.error());
    return platform::fail(written.error());
  }
  return stored;
}

// Takes both kinds of number, since a whole reading such as 37 may be held as an integer.
std::optional<double> realOf(const Dictionary& dictionary, const char* key) {
  const Value value = dictionary.get(key);
  if (value.isInteger() || value.isDouble())
    return value.doubleValue();
  return std::nullopt;
}

// The entries the cloud's form of the record reads as text, given here as numbers.
void takeNumbers(BloodOxygen&, const Dictionary&) {}
void takeNumbers(Temperature& record, const Dictionary& dictionary) {
  if (auto value = realOf(dictionary, "temperature"))
    record.setTemperature(*value);
  if (auto value = realOf(dictionary, "temperatureInCelsius"))
    record.setTemperatureInCelsius(*value);
  if (auto unit = storedInteger(dictionary, "deviceTemperatureUnit"))
    record.setTemperatureUnit(*unit);
}

// Oxygen and temperature: a new record of the dictionary, changed now and waiting for upload,
// unless the stored reading of its start came from the store already.
template <typename Record>
size_t storeReadings(Database& database, const std::vector<Dictionary>& readings) {
  size_t stored = 0;
  for (const auto& dictionary : readings) {
    Record record(dictionary);
    takeNumbers(record, dictionary);
    if (auto localDate = storedInteger(dictionary, "measurementLocalDate"))
      record.setMeasurementLocalDate(*localDate);
    record.setUpdatedTimestamp(currentTimeMilliseconds());
    record.setSyncTimestamp(0);
    // Tests the stored record's flag, not the new one's, which is set only below. Passed-over
    // readings are not counted: of 5 readings, 2 with such a stored record, the answer is 3.
    auto existing = database.object<Record>(Value(record.startDate()));
    if (existing && existing->isHealthAppSynced())
      continue;
    record.setIsHealthAppSynced(true);
    database.add(record, UpdatePolicy::all);
    ++stored;
  }
  return stored;
}

}  // namespace

platform::Result<size_t> BloodOxygenHealthAppDataSaver::save(
    const std::vector<Dictionary>& readings) {
  return inOneWrite(database_, "oxygen",
                    [&] { return storeReadings<BloodOxygen>(*database_, readings); });
}

platform::Result<size_t> TemperatureHealthAppDataSaver::save(
    const std::vector<Dictionary>& readings) {
  return inOneWrite(database_, "temperature",
                    [&] { return storeReadings<Temperature>(*database_, readings); });
}

platform::Result<size_t> WeightHealthAppDataSaver::save(const std::vector<Dictionary>& readings) {
  return inOneWrite(database_, "weight", [&] {
    size_t stored = 0;
    for (const auto& dictionary : readings) {
      Weight reading(dictionary);
      if (auto start = storedInteger(dictionary, "measurementDate")) {
        auto existing = Weight::reading(*start, *database_);
        auto modified = storedInteger(dictionary, "modifiedDate");
        // With a stored change time of 1000, a modifiedDate of 1500 is taken over, while 1000 or
        // 900 leaves the time the constructor gave. Without a stored reading the entry is not
        // applied here.
        if (existing && modified && *modified > existing->updatedTimestamp())
          reading.setUpdatedTimestamp(*modified);
      }
      reading.setIsHealthAppSynced(true);
      reading.setIsManual(true);
      reading.setSyncTimestamp(0);
      database_->add(reading, UpdatePolicy::all);
      ++stored;
    }
    return stored;
  });
}

platform::Result<size_t> BloodPressureHealthAppDataSaver::save(
    const std::vector<Dictionary>& readings) {
  // Comes before inOneWrite, so an empty batch answers 0 without a transaction, even when there is
  // no database.
  if (readings.empty())
    return size_t{0};
  return inOneWrite(database_, "blood-pressure", [&] {
    size_t stored = 0;
    for (const auto& dictionary : readings) {
      BloodPressure reading(dictionary, false);
      reading.updateMeasurementLocalDate();
      reading.setSyncTimestamp(0);
      reading.setIsHealthAppHistoricData(true);
      // Unlike the oxygen and temperature loop, this one lets any stored reading of the start win,
      // whatever its isHealthAppSynced flag.
      if (database_->object<BloodPressure>(Value(reading.startDate())))
        continue;
      reading.setIsHealthAppSynced(true);
      // Must follow setSyncTimestamp(0): the modifier may replace that 0, and setting it
      // afterwards would undo the rule.
      modifier_.modifySyncTime(reading);
      database_->add(reading, UpdatePolicy::all);
      ++stored;
    }
    return stored;
  });
}

}  // namespace vantaline
