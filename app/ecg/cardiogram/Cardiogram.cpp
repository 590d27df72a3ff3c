/*
 * Turns downloaded cardiogram dictionaries into database records and reads them back by date. A
 * Cardiogram embeds a measurement and an AFib analysis, which in turn can embed a reliability
 * index. While parsing, the measurement's start time and id are copied to the top level, because
 * the queries filter and sort on localTime and the primary key is measurementId.
 * CardiogramDataManager opens the database on each load or save, stores a download one record per
 * write and picks today's newest cardiogram; failures to open or write are logged and come back as
 * nullopt or false.
 */
#include "ecg/cardiogram/Cardiogram.h"

#include "base/Milliseconds.h"
#include "base/PeriodEnd.h"
#include "base/StartOfTomorrow.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "ui/DateHelpers.h"

namespace vantaline {

namespace cardiogramrecords {

using ekgparts::integer;
using ekgparts::text;

platform::Value textValue(const platform::Dictionary& d, const char* key) {
  return platform::Value(text(d, key));
}

// Upper bound that keeps recordings stamped after the start of tomorrow out of latest() and
// cardiograms(); all() does not apply it. The bound itself is included, and it is computed again
// on each call, so it moves on with the day.
platform::db::Predicate upToTomorrow() {
  return platform::db::FieldRef("localTime") <= platform::Value(startOfTomorrowMilliseconds());
}

}  // namespace cardiogramrecords

platform::db::SchemaPtr CardiogramReliabilityIndex::schema() {
  using platform::db::FieldType;
  // Built once, on the first call; later calls return the same shared schema.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("CardiogramReliabilityIndex")
                                   .field("quality", FieldType::string)
                                   .field("regularityIndex", FieldType::string)
                                   .field("peakDetectionIndex", FieldType::string));
  return schema;
}

CardiogramReliabilityIndex CardiogramReliabilityIndex::fromDictionary(
    const platform::Dictionary& d) {
  using cardiogramrecords::textValue;
  CardiogramReliabilityIndex index;
  index.set(kQuality, textValue(d, "quality"));
  index.set(kRegularityIndex, textValue(d, "regularityIndex"));
  index.set(kPeakDetectionIndex, textValue(d, "peakDetectionIndex"));
  return index;
}

platform::db::SchemaPtr CardiogramAfibAnalysis::schema() {
  using platform::db::FieldType;
  // The embedded type is linked by its name as text, so "CardiogramReliabilityIndex" must stay
  // equal to the name that type's own schema() registers.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("CardiogramAfibAnalysis")
                                   .field("afib", FieldType::boolean)
                                   .field("hr", FieldType::string)
                                   .field("respirationRate", FieldType::string)
                                   .field("hrv", FieldType::string)
                                   .embedded("reliabilityIndex", "CardiogramReliabilityIndex")
                                   .field("errorCode", FieldType::string)
                                   .field("analyzedAt", FieldType::integer));
  return schema;
}

CardiogramAfibAnalysis CardiogramAfibAnalysis::fromDictionary(const platform::Dictionary& d) {
  using cardiogramrecords::textValue;
  CardiogramAfibAnalysis analysis;
  // The flag is true only when the text read is exactly "true"; another spelling such as "TRUE" or
  // "yes" is stored as false.
  analysis.set(kAfib, platform::Value(cardiogramrecords::text(d, "afib") == "true"));
  analysis.set(kHr, textValue(d, "hr"));
  analysis.set(kRespirationRate, textValue(d, "respirationRate"));
  analysis.set(kHrv, textValue(d, "hrv"));
  // The embedded index is set only when the entry is a dictionary; otherwise the field is left
  // untouched, which is why reliabilityIndex() returns an optional.
  if (const platform::Dictionary* index = d["reliabilityIndex"].asDictionary())
    analysis.setEmbedded(kReliabilityIndex, CardiogramReliabilityIndex::fromDictionary(*index));
  analysis.set(kErrorCode, textValue(d, "errorCode"));
  analysis.set(kAnalyzedAt, platform::Value(cardiogramrecords::integer(d, "analyzedAt")));
  return analysis;
}

std::optional<CardiogramReliabilityIndex> CardiogramAfibAnalysis::reliabilityIndex() const {
  return ekgparts::embeddedAs<CardiogramReliabilityIndex>(*this, kReliabilityIndex);
}

platform::db::SchemaPtr CardiogramMeasurement::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("CardiogramMeasurement")
                                   .field("startTime", FieldType::integer)
                                   .field("endTime", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("deviceManufacturer", FieldType::string)
                                   .field("deviceModel", FieldType::string)
                                   .field("osVersion", FieldType::string)
                                   .field("comment", FieldType::string)
                                   .field("applicationVersion", FieldType::string)
                                   .field("checkSum", FieldType::string)
                                   .field("apiVersion", FieldType::string)
                                   .field("measurementId", FieldType::string));
  return schema;
}

CardiogramMeasurement CardiogramMeasurement::fromDictionary(const platform::Dictionary& d) {
  using cardiogramrecords::textValue;
  CardiogramMeasurement measurement;
  measurement.set(kStartTime, platform::Value(cardiogramrecords::integer(d, "startTime")));
  measurement.set(kEndTime, platform::Value(cardiogramrecords::integer(d, "endTime")));
  const char* texts[] = {"timeZone",     "deviceManufacturer", "deviceModel", "osVersion",
                         "comment",      "applicationVersion", "checkSum",    "apiVersion",
                         "measurementId"};
  // Field constants are reached by offset: i = 0 writes kTimeZone, i = 1 the device manufacturer,
  // i = 8 the measurement id. The constants from kTimeZone on must therefore stay consecutive and
  // in the order of texts; inserting or moving a field in one place only would store values under
  // the wrong fields.
  for (size_t i = 0; i < std::size(texts); ++i)
    measurement.set(kTimeZone + i, textValue(d, texts[i]));
  return measurement;
}

platform::db::SchemaPtr Cardiogram::schema() {
  using platform::db::FieldType;
  // measurementId stands here as well as inside the embedded measurement because the primary key
  // has to be a field of this record; localTime is likewise a top-level copy that the queries can
  // filter and sort on.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Cardiogram")
                                   .field("localTime", FieldType::integer)
                                   .field("measurementId", FieldType::string)
                                   .embedded("measurement", "CardiogramMeasurement")
                                   .embedded("afibAnalysis", "CardiogramAfibAnalysis")
                                   .field("afibState", FieldType::string)
                                   .field("afibReason", FieldType::string)
                                   .field("afibVersion", FieldType::string)
                                   .field("graphEnvelope", FieldType::list)
                                   .field("graphEnvelopeFreq", FieldType::string)
                                   .primaryKey("measurementId"));
  return schema;
}

Cardiogram Cardiogram::fromDictionary(const platform::Dictionary& d) {
  using cardiogramrecords::textValue;
  Cardiogram cardiogram;
  cardiogram.set(kAfibState, textValue(d, "afibState"));
  cardiogram.set(kAfibReason, textValue(d, "afibReason"));
  cardiogram.set(kAfibVersion, textValue(d, "afibVersion"));
  cardiogram.set(kGraphEnvelopeFreq, textValue(d, "graphEnvelopeFreq"));
  // Kept outside the if block because localTime and measurementId are derived from it further
  // down.
  std::optional<CardiogramMeasurement> measurement;
  if (const platform::Dictionary* m = d["measurement"].asDictionary()) {
    measurement = CardiogramMeasurement::fromDictionary(*m);
    cardiogram.setEmbedded(kMeasurement, *measurement);
  }
  if (const platform::Dictionary* a = d["afibAnalysis"].asDictionary())
    cardiogram.setEmbedded(kAfibAnalysis, CardiogramAfibAnalysis::fromDictionary(*a));
  platform::Array envelope;
  if (const platform::Array* samples = d["graphEnvelope"].asArray()) {
    // The envelope is taken whole or not at all: a single sample that is not a string, as in
    // ["0.1", 0.2], leaves it empty, so a partly readable curve is not stored with samples
    // missing.
    const bool texts = std::all_of(samples->begin(), samples->end(),
                                   [](const platform::Value& v) { return v.isString(); });
    if (texts)
      envelope = *samples;
  }
  cardiogram.set(kGraphEnvelope, platform::Value(std::move(envelope)));
  // A measurement starting at 1700000000000 gives the record the same localTime. Without a
  // measurement the value is 0, which places the record before later recordings in an ascending
  // list.
  cardiogram.set(kLocalTime, platform::Value(measurement ? measurement->startTime() : int64_t{0}));
  cardiogram.set(kMeasurementId,
                 platform::Value(measurement ? measurement->measurementId() : std::string()));
  return cardiogram;
}

std::optional<CardiogramMeasurement> Cardiogram::measurement() const {
  return ekgparts::embeddedAs<CardiogramMeasurement>(*this, kMeasurement);
}

std::optional<CardiogramAfibAnalysis> Cardiogram::afibAnalysis() const {
  return ekgparts::embeddedAs<CardiogramAfibAnalysis>(*this, kAfibAnalysis);
}

// Returns the samples in stored order; an element that is not a string is skipped.
std::vector<std::string> Cardiogram::graphEnvelope() const {
  std::vector<std::string> out;
  for (const auto& sample : list(kGraphEnvelope))
    if (const std::string* s = sample.asString())
      out.push_back(*s);
  return out;
}

// Sorting by localTime in descending order makes the first match the newest one; the result is
// nullopt when no record passes the bound.
std::optional<Cardiogram> Cardiogram::latest(platform::db::Database& database) {
  return database.objects<Cardiogram>()
      .filter(cardiogramrecords::upToTomorrow())
      .sorted("localTime", false)
      .first();
}

// An empty table gives nullopt, so a returned vector has at least one element.
std::optional<std::vector<Cardiogram>> Cardiogram::all(bool ascending,
                                                       platform::db::Database& database) {
  auto found = database.objects<Cardiogram>().sorted("localTime", ascending).toVector();
  if (found.empty())
    return std::nullopt;
  return found;
}

// Both ends are needed and are compared with localTime, which holds milliseconds. nullopt means a
// missing end or an empty table, while a window without matches gives an empty vector, so callers
// have to check for both.
std::optional<std::vector<Cardiogram>> Cardiogram::cardiograms(std::optional<int64_t> from,
                                                               std::optional<int64_t> to,
                                                               bool ascending,
                                                               platform::db::Database& database) {
  if (!from || !to || database.objects<Cardiogram>().isEmpty())
    return std::nullopt;
  using platform::db::FieldRef;
  // All three conditions must hold: at or after from, at or before the extended end, and not past
  // the start of tomorrow. A window reaching into next week is thus still cut off at tomorrow.
  return database.objects<Cardiogram>()
      .filter(FieldRef("localTime") >= platform::Value(*from) &&
              FieldRef("localTime") <= platform::Value(periodEndThroughLastSecond(*to)) &&
              cardiogramrecords::upToTomorrow())
      .sorted("localTime", ascending)
      .toVector();
}

CardiogramDataManager& CardiogramDataManager::shared() {
  // The instance is created on first use and is not deleted, so the reference stays valid even
  // while other static objects are destroyed at exit.
  static CardiogramDataManager* manager = new CardiogramDataManager();
  return *manager;
}

// Finds the newest cardiogram of the current day. nullopt stands for a database that cannot be
// opened as well as for a day without recordings; only the first case is logged.
std::optional<Cardiogram> CardiogramDataManager::todaysCardiogram() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "CardiogramDataManager",
        "The database could not be opened: " + database.error().localizedDescription());
    return std::nullopt;
  }
  // The clock is read once so that both ends of the window belong to the same day, even if
  // midnight passes between the two calculations.
  const platform::Date now = platform::Clock::now();
  auto today = Cardiogram::cardiograms(milliseconds(startOfDay(now)), milliseconds(endOfDay(now)),
                                       false, **database);
  if (!today || today->empty())
    return std::nullopt;
  // The query sorted in descending order, so the front element is the latest of the day.
  return today->front();
}

// Without a cardiogram the result is an empty list, so the result of todaysCardiogram() can be
// passed in directly.
std::vector<std::string> CardiogramDataManager::graphEnvelope(
    const std::optional<Cardiogram>& cardiogram) {
  return cardiogram ? cardiogram->graphEnvelope() : std::vector<std::string>();
}

// Returns true when no write failed, which includes an empty array and one whose entries were all
// skipped.
bool CardiogramDataManager::saveDownloadedCardiograms(const platform::Array& cardiograms) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "CardiogramDataManager",
        "The database could not be opened: " + database.error().localizedDescription());
    return false;
  }
  bool allStored = true;
  for (const auto& value : cardiograms) {
    const platform::Dictionary* d = value.asDictionary();
    // An entry that is not a dictionary is passed over without a log line and does not affect the
    // result.
    if (!d)
      continue;
    Cardiogram cardiogram = Cardiogram::fromDictionary(*d);
    // Each record has its own write, so a failure costs only that record and the loop goes on: if
    // the second of three fails, the first and third are still stored and the result is false. The
    // update policy lets a repeated download with a known measurementId update the stored record
    // instead of adding a duplicate.
    auto written =
        (*database)->write([&] { (*database)->add(cardiogram, platform::db::UpdatePolicy::all); });
    if (!written) {
      platform::Log::write(
          platform::LogLevel::Error, "CardiogramDataManager",
          "A cardiogram was not stored: " + written.error().localizedDescription());
      allStored = false;
    }
  }
  return allStored;
}

}  // namespace vantaline
