// HealthAppManager: the oxygen, temperature and body-mass readings read from the health store,
// their launchers, and the conversion of one blood-pressure correlation.
#include <cmath>
#include <cstdint>

#include "base/StartOfTomorrow.h"
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "health/HealthAppDataSavers.h"
#include "health/HealthAppManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::Database;
using platform::db::FieldRef;
using T = platform::health::SampleTypeIdentifier;
using U = platform::health::Unit;
using Sample = platform::health::Sample;

void logRun(const std::string& message) {
  platform::Log::write(platform::LogLevel::Error, "HealthAppManager", message);
}

// Turns a failed opening into a null pointer plus a log line naming the vital, so callers just
// test the pointer.
std::shared_ptr<Database> openForRun(const std::string& vital) {
  auto database = Database::open();
  if (!database) {
    logRun("No " + vital + " read from the health store this time: the database did not open: " +
           database.error().localizedDescription());
    return nullptr;
  }
  return *database;
}

// A record of the kind starts in the second of `startMilliseconds` (an indexed range on the start,
// deleted records included).
template <typename Record>
bool storedInSameSecond(Database& database, int64_t startMilliseconds) {
  // The integer division cuts the milliseconds: 1700000000456 gives 1700000000000, and the range
  // then runs to 1700000000999 with both ends included.
  const int64_t first = startMilliseconds / 1000 * 1000;
  return !database.objects<Record>()
              .filter(FieldRef("startDate") >= Value(first) &&
                      FieldRef("startDate") <= Value(first + 999))
              .isEmpty();
}

// The keys every oxygen, temperature and body-mass reading has.
Dictionary commonKeys(const Sample& sample) {
  // The start is in milliseconds and the offset in seconds, hence the factor 1000 for the local
  // date: 1700000000000 with an offset of 3600 gives 1700003600000.
  const int64_t start = HealthAppManager::millisecondsOf(sample.startDate);
  const int64_t offset = HealthAppManager::offsetSeconds(sample.startDate);
  Dictionary reading{{"timeZone", Value(std::to_string(offset))},
                     {"timeZoneDevice", Value(offset)},
                     {"measurementLocalDate", Value(start + offset * 1000)},
                     {"measurementDate", Value(start)},
                     {"startDate", Value(start)},
                     {"createdDate", Value(start)},
                     {"dataSource", Value(sample.source.bundleIdentifier)}};
  // The mark is set for samples written by another source than this app; for the app's own samples
  // the key is missing.
  if (sample.source.bundleIdentifier != platform::health::HealthStore::appSource().bundleIdentifier)
    reading.set("appData", Value("AH"));
  return reading;
}

// The value of the answer's sample of the same millisecond, in the unit.
std::optional<double> valueAt(const Sample& sample,
                              const HealthAppManager::SamplesByStart& samples,
                              U unit) {
  // The match is exact to the millisecond. A heart rate one millisecond beside the oxygen sample
  // is not found, and the reading then has no pulse.
  auto it = samples.find(HealthAppManager::millisecondsOf(sample.startDate));
  if (it == samples.end() || !it->second)
    return std::nullopt;
  return it->second->doubleValue(unit);
}

void finish(const HealthAppManager::ReadCompletion& done, bool stored) {
  if (done)
    done(stored);
}

// The common end of the three save steps. The callback gets true just when the save succeeded and
// stored at least one reading; an empty list, a database that does not open, a failed save and a
// save of none all give false.
void saveWith(const std::vector<Dictionary>& readings,
              const HealthAppManager::ReadCompletion& done,
              const std::string& vital,
              const std::function<platform::Result<size_t>(std::shared_ptr<Database>)>& save) {
  // Tested first, so that a run without new readings does not open the database a second time.
  if (readings.empty()) {
    finish(done, false);
    return;
  }
  auto database = openForRun(vital);
  if (!database) {
    finish(done, false);
    return;
  }
  // The save runs here, before the method returns. The callers rely on this, because their lambdas
  // hold the readings by reference.
  auto stored = save(database);
  finish(done, stored && *stored > 0);
}

// The query's answer checked: a failure is kept (and the run has nothing), a success clears the
// kept "read" failures of the type.
bool answered(T type, const std::optional<platform::Error>& error) {
  // The same identifier text serves for recording and clearing; with different texts a success
  // would not find the entry of the earlier failure.
  const std::string identifier = platform::health::identifierText(type);
  if (error) {
    HealthAppManager::recordError(error, AppleHealthErrorType::read, identifier);
    return false;
  }
  HealthAppManager::clearErrors(AppleHealthErrorType::read, identifier);
  return true;
}

// Decides the length of the import window. A database that does not open counts as nothing stored,
// so vitalImportStart then picks the long window.
template <typename Record>
bool anyStored() {
  auto database = Database::open();
  if (!database) {
    logRun("The import window counts no stored reading: the database did not open: " +
           database.error().localizedDescription());
    return false;
  }
  return !(*database)->objects<Record>().isEmpty();
}

// Weights have a test of their own: discarded records and those dated after the start of tomorrow
// do not count. If just such records exist, the import uses the long window as if the table were
// empty.
bool anyWeightStored() {
  auto database = Database::open();
  if (!database) {
    logRun("The import window counts no stored reading: the database did not open: " +
           database.error().localizedDescription());
    return false;
  }
  return !(*database)
              ->objects<Weight>()
              .filter(FieldRef("isDiscarded") != Value(true) &&
                      FieldRef("measurementLocalDate") <= Value(startOfTomorrowLocalMilliseconds()))
              .isEmpty();
}

}  // namespace

// Rounds to the nearest millisecond, because a double seldom holds a decimal fraction exactly and
// cutting could land one too low. The index and its lookups both use this method, so equal dates
// give equal keys.
int64_t HealthAppManager::millisecondsOf(platform::Date date) {
  return static_cast<int64_t>(std::llround(date.timeIntervalSince1970 * 1000.0));
}

// Gives the zone's offset at the time of the sample by taking the present offset and correcting it
// for daylight saving. With 7200 now, of which 3600 is saving, a winter sample gets 7200 - 3600 =
// 3600. Read in winter, a summer sample gets 3600 - (0 - 3600) = 7200.
int64_t HealthAppManager::offsetSeconds(platform::Date sampleStart) {
  const platform::TimeZone zone = platform::TimeZone::current();
  const platform::Date now = platform::Clock::now();
  int64_t offset = zone.secondsFromGMT(now);
  const double savingNow = zone.daylightSavingTimeOffset(now);
  const double savingThen = zone.daylightSavingTimeOffset(sampleStart);
  if (savingNow != savingThen)
    offset -= static_cast<int64_t>(savingNow - savingThen);
  return offset;
}

// Cuts towards zero after a tiny push away from zero. A real fraction is still cut, so 72.9 gives
// 72; the push takes the sign of the value, so -3.0 stays -3.
int64_t HealthAppManager::wholePart(double value) {
  // A product such as 0.57 × 100 lands just below the whole number it stands for.
  return static_cast<int64_t>(std::trunc(value + std::copysign(1e-7, value)));
}

bool HealthAppManager::startsAtSameMillisecond(const Sample& sample, platform::Date date) {
  return millisecondsOf(sample.startDate) == millisecondsOf(date);
}

// Maps the start in milliseconds to a pointer into the given vector. The vector must outlive the
// index and must not be changed or moved meanwhile. For two samples of the same millisecond,
// emplace does not replace the one already there.
HealthAppManager::SamplesByStart HealthAppManager::indexByStart(
    const std::vector<Sample>& samples) {
  SamplesByStart index;
  index.reserve(samples.size());
  for (const auto& sample : samples)
    index.emplace(millisecondsOf(sample.startDate), &sample);
  return index;
}

// Chooses where an import begins. With nothing stored it is 1 May 2021, otherwise seven days ago
// but not before that day. On 10 June 2024 with stored data it is 3 June 2024; on 4 May 2021 a
// week back would be 27 April, so 1 May is used. There is no start if the clock is before 1 May
// 2021 or a date cannot be formed.
std::optional<platform::Date> HealthAppManager::vitalImportStart(bool anyStored) {
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date now = platform::Clock::now();
  platform::DateComponents first;
  first.year = 2021;
  first.month = 5;
  first.day = 1;
  const auto earliest = calendar.date(first);
  if (!earliest || now.timeIntervalSince1970 < earliest->timeIntervalSince1970)
    return std::nullopt;
  if (!anyStored)
    return earliest;
  // Goes through the calendar and not through 7 × 24 hours, so a change of daylight saving within
  // the week keeps the time of day.
  const auto weekAgo = calendar.dateByAdding(platform::Calendar::Component::day, -7, now);
  if (!weekAgo)
    return std::nullopt;
  return weekAgo->timeIntervalSince1970 < earliest->timeIntervalSince1970 ? *earliest : *weekAgo;
}

// --- Converters ---

std::optional<Dictionary> HealthAppManager::makeOxygenReading(const Sample& sample,
                                                              const SamplesByStart& oxygen,
                                                              const SamplesByStart* heartRates,
                                                              Database& database) {
  const int64_t start = millisecondsOf(sample.startDate);
  // A stored record of the same second stops the conversion, so overlapping import windows do not
  // bring in a sample again. Records marked as deleted count too, which keeps a deleted reading
  // from coming back.
  if (storedInSameSecond<BloodOxygen>(database, start))
    return std::nullopt;
  Dictionary reading = commonKeys(sample);
  // The store gives a fraction, the reading holds whole percent: 0.97 becomes 97. Without a value
  // above zero the key is left out, but the reading is still returned.
  if (auto fraction = valueAt(sample, oxygen, U::percent); fraction && *fraction > 0)
    reading.set("oxygenLevel", Value(wholePart(*fraction * 100.0)));
  // A null index means the heart rates could not be read; the pulse is then simply missing.
  if (heartRates)
    if (auto pulse = valueAt(sample, *heartRates, U::countPerMinute); pulse && *pulse > 0)
      reading.set("pulse", Value(wholePart(*pulse)));
  return reading;
}

// Skips a sample whose second is already stored. Otherwise it returns a reading even without a
// usable value, in which case the three temperature keys are missing.
std::optional<Dictionary> HealthAppManager::makeTemperatureReading(const Sample& sample,
                                                                   const SamplesByStart& samples,
                                                                   Database& database) {
  if (storedInSameSecond<Temperature>(database, millisecondsOf(sample.startDate)))
    return std::nullopt;
  Dictionary reading = commonKeys(sample);
  // The value is read in the unit set for this type, and that unit also decides the conversion and
  // the unit flag below.
  const U in = unit(platform::health::identifierText(T::bodyTemperature));
  if (auto value = valueAt(sample, samples, in); value && *value > 0) {
    const bool fahrenheit = in == U::degreeFahrenheit;
    reading.set("temperature", Value(*value));
    // The Celsius value is always present beside the original: 98.6 °F gives (98.6 - 32) × 5 / 9 =
    // 37. A value read in Celsius is taken over as it is.
    reading.set("temperatureInCelsius", Value(fahrenheit ? (*value - 32.0) * 5.0 / 9.0 : *value));
    // 1 stands for Fahrenheit and 0 for any other unit.
    reading.set("deviceTemperatureUnit", Value(int64_t{fahrenheit ? 1 : 0}));
  }
  return reading;
}

// Follows the same pattern as the temperature, but reads in kilograms and stores the weight as
// text made by Weight::decimalText. A value of zero or below leaves the key out.
std::optional<Dictionary> HealthAppManager::makeWeightReading(const Sample& sample,
                                                              const SamplesByStart& samples,
                                                              Database& database) {
  if (storedInSameSecond<Weight>(database, millisecondsOf(sample.startDate)))
    return std::nullopt;
  Dictionary reading = commonKeys(sample);
  if (auto kilograms = valueAt(sample, samples, U::kilogram); kilograms && *kilograms > 0)
    reading.set("weight", Value(Weight::decimalText(*kilograms)));
  return reading;
}

// Turns one correlation into one reading with systolic, diastolic and, if a heart rate of the same
// millisecond exists, pulse. Gives nothing for a sample that is not a correlation, or for one
// already stored when the caller wants just new ones.
std::optional<Dictionary> HealthAppManager::makeBloodPressureReading(
    const Sample& correlation,
    bool includeStored,
    const SamplesByStart& heartRates,
    Database& database) {
  if (platform::health::kindOf(correlation.type) != platform::health::ObjectKind::correlation)
    return std::nullopt;
  const int64_t start = millisecondsOf(correlation.startDate);
  // With includeStored set, the database is not asked at all, because the first operand ends the
  // test.
  if (!includeStored && storedInSameSecond<BloodPressure>(database, start))
    return std::nullopt;
  const int64_t offset = offsetSeconds(correlation.startDate);
  // Does not use commonKeys: here the device offset and the local date are text, while commonKeys
  // stores them as numbers. The start and creation dates and the app mark are not set either.
  Dictionary reading{{"timeZone", Value(std::to_string(offset))},
                     {"timeZoneDevice", Value(std::to_string(offset))},
                     {"measurementLocalDate", Value(std::to_string(start + offset * 1000))},
                     {"dataSource", Value(correlation.source.bundleIdentifier)},
                     {"measurementDate", Value(start)}};
  // The two pressures are separate members of the correlation. Members of other types are passed
  // over, and a member without a value in mmHg leaves its key out.
  for (const auto& member : correlation.objects) {
    const char* key = member.type == T::bloodPressureSystolic    ? "systolic"
                      : member.type == T::bloodPressureDiastolic ? "diastolic"
                                                                 : nullptr;
    if (!key)
      continue;
    if (auto value = member.doubleValue(U::millimeterOfMercury))
      reading.set(key, Value(wholePart(*value)));
  }
  if (auto pulse = valueAt(correlation, heartRates, U::countPerMinute); pulse && *pulse > 0)
    reading.set("pulse", Value(wholePart(*pulse)));
  return reading;
}

// --- Save steps ---

void HealthAppManager::saveOxygenReadings(const std::vector<Dictionary>& readings,
                                          const ReadCompletion& done) {
  // Capturing by reference is fine here because saveWith calls the lambda before it returns.
  saveWith(readings, done, "oxygen", [&](std::shared_ptr<Database> database) {
    return BloodOxygenHealthAppDataSaver(std::move(database)).save(readings);
  });
}

void HealthAppManager::saveTemperatureReadings(const std::vector<Dictionary>& readings,
                                               const ReadCompletion& done) {
  saveWith(readings, done, "temperature", [&](std::shared_ptr<Database> database) {
    return TemperatureHealthAppDataSaver(std::move(database)).save(readings);
  });
}

void HealthAppManager::saveWeightReadings(const std::vector<Dictionary>& readings,
                                          const ReadCompletion& done) {
  saveWith(readings, done, "weight", [&](std::shared_ptr<Database> database) {
    return WeightHealthAppDataSaver(std::move(database)).save(readings);
  });
}

// --- Readers ---

namespace {

using Converter = std::function<
    std::optional<Dictionary>(const Sample&, const HealthAppManager::SamplesByStart&, Database&)>;
using SaveStep = void (*)(const std::vector<Dictionary>&, const HealthAppManager::ReadCompletion&);

// One type's read: the answer checked, each sample converted, the save step.
void readOneType(const std::shared_ptr<platform::health::HealthStore>& store,
                 T type,
                 platform::Date from,
                 const std::string& vital,
                 Converter convert,
                 SaveStep save,
                 HealthAppManager::ReadCompletion done) {
  // Fetches from the start date up to now. The callback ends in done on each path: directly with
  // false for a failed query or a database that does not open, otherwise through the save step.
  store->samples(type, from, platform::Clock::now(),
                 [type, vital, convert = std::move(convert), save, done = std::move(done)](
                     std::vector<Sample> samples, std::optional<platform::Error> error) {
                   if (!answered(type, error)) {
                     finish(done, false);
                     return;
                   }
                   auto database = openForRun(vital);
                   if (!database) {
                     finish(done, false);
                     return;
                   }
                   // The index points into samples, which the callback owns and leaves unchanged
                   // while converting.
                   const auto index = HealthAppManager::indexByStart(samples);
                   std::vector<Dictionary> readings;
                   // The converter gives nothing for samples that are already stored, so the list
                   // holds new readings only.
                   for (const auto& sample : samples)
                     if (auto reading = convert(sample, index, *database))
                       readings.push_back(std::move(*reading));
                   // Gives up this handle before saving, since the save step opens the database
                   // for itself.
                   database.reset();
                   save(readings, done);
                 });
}

}  // namespace

// Needs the authorisation, a store and readable protected data. If one is missing, done gets false
// at once and no query is sent.
void HealthAppManager::readBodyTemperature(bool protectedDataAvailable,
                                           platform::Date from,
                                           ReadCompletion done) {
  auto store = healthKitStore();
  if (!isSharingAuthorised(T::bodyTemperature) || !store || !protectedDataAvailable) {
    finish(done, false);
    return;
  }
  readOneType(store, T::bodyTemperature, from, "temperature", makeTemperatureReading,
              saveTemperatureReadings, std::move(done));
}

// Has the same preconditions as the temperature read and differs in the type, the converter and
// the save step handed to readOneType.
void HealthAppManager::readBodyMass(bool protectedDataAvailable,
                                    platform::Date from,
                                    ReadCompletion done) {
  auto store = healthKitStore();
  if (!isSharingAuthorised(T::bodyMass) || !store || !protectedDataAvailable) {
    finish(done, false);
    return;
  }
  readOneType(store, T::bodyMass, from, "weight", makeWeightReading, saveWeightReadings,
              std::move(done));
}

// Does not use readOneType, because a second query must supply the pulse. Both oxygen and heart
// rate have to be authorised: a missing heart-rate authorisation stops the whole read, while a
// heart-rate query that fails later costs just the pulse.
void HealthAppManager::readOxygenSaturation(bool protectedDataAvailable,
                                            platform::Date from,
                                            ReadCompletion done) {
  auto store = healthKitStore();
  if (!isSharingAuthorised(T::oxygenSaturation) || !isSharingAuthorised(T::heartRate) || !store ||
      !protectedDataAvailable) {
    finish(done, false);
    return;
  }
  // Fixed once so that the oxygen and the heart rates come from the same window.
  const platform::Date to = platform::Clock::now();
  store->samples(
      T::oxygenSaturation, from, to,
      [store, from, to, done = std::move(done)](std::vector<Sample> oxygen,
                                                std::optional<platform::Error> error) mutable {
        // A failed oxygen query ends the run before heart rates are asked for.
        if (!answered(T::oxygenSaturation, error)) {
          finish(done, false);
          return;
        }
        store->samples(
            T::heartRate, from, to,
            [oxygen = std::move(oxygen), done = std::move(done)](
                std::vector<Sample> heartRates, std::optional<platform::Error> error) {
              // Without heart rates the readings go without their pulse.
              const bool withPulse = answered(T::heartRate, error);
              auto database = openForRun("oxygen");
              if (!database) {
                finish(done, false);
                return;
              }
              // Built here and not before the second query, because the oxygen vector was moved
              // into this callback and the index must point into its final place.
              const auto oxygenIndex = indexByStart(oxygen);
              const auto pulseIndex = indexByStart(heartRates);
              std::vector<Dictionary> readings;
              for (const auto& sample : oxygen)
                if (auto reading = makeOxygenReading(sample, oxygenIndex,
                                                     withPulse ? &pulseIndex : nullptr, *database))
                  readings.push_back(std::move(*reading));
              // As in readOneType, the handle is released before the save step opens its own.
              database.reset();
              saveOxygenReadings(readings, done);
            });
      });
}

// --- Launchers ---

void HealthAppManager::importBodyMass(ReadCompletion completion) {
  // Opens the database to see whether a weight counts as stored; the answer picks between the long
  // window and the last week.
  auto start = vitalImportStart(anyWeightStored());
  if (!start) {
    finish(completion, false);
    return;
  }
  // The availability is passed on to the read, which then refuses to run without protected data.
  // The activity import ignores this answer.
  checkProtectedDataAvailable(platform::health::identifierText(T::bodyMass),
                              [this, start = *start, completion](bool available) {
                                readBodyMass(available, start, completion);
                              });
}

// Runs the follow-up however the import ends, so a chain of imports goes on after a failure or a
// refused read. The follow-up is not told the result.
void HealthAppManager::importOxygenSaturation(std::function<void()> followUp) {
  auto then = [followUp = std::move(followUp)](bool) {
    if (followUp)
      followUp();
  };
  // The window depends on stored oxygen records alone, so a first oxygen import reaches back to
  // May 2021 even when other vitals were imported before.
  auto start = vitalImportStart(anyStored<BloodOxygen>());
  if (!start) {
    then(false);
    return;
  }
  checkProtectedDataAvailable(platform::health::identifierText(T::oxygenSaturation),
                              [this, start = *start, then](bool available) {
                                readOxygenSaturation(available, start, then);
                              });
}

// Works like the oxygen import, with the window taken from the stored temperatures. If there is no
// start date, the follow-up runs before this method returns; otherwise it runs later, after the
// check on the main queue.
void HealthAppManager::importBodyTemperature(std::function<void()> followUp) {
  auto then = [followUp = std::move(followUp)](bool) {
    if (followUp)
      followUp();
  };
  auto start = vitalImportStart(anyStored<Temperature>());
  if (!start) {
    then(false);
    return;
  }
  checkProtectedDataAvailable(platform::health::identifierText(T::bodyTemperature),
                              [this, start = *start, then](bool available) {
                                readBodyTemperature(available, start, then);
                              });
}

}  // namespace vantaline
