#include "vitals/weight/WeightDataManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Milliseconds.h"
#include "base/PeriodEnd.h"
#include "base/StartOfTomorrow.h"
#include "base/units/Util.h"
#include "data/DefaultDatabase.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "data/RepositoryPredicates.h"
#include "data/WeightProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/weight/WeightDBRepository.h"
#include "vitals/weight/WeightNHDBRepository.h"

namespace vantaline {

namespace {

using platform::Value;
using platform::db::Database;
using platform::db::FieldRef;
using platform::db::Predicate;

const platform::Logger& logger() {
  static const platform::Logger log("Vantaline/Weight");
  return log;
}

std::shared_ptr<Database> openDefault(const char* purpose) {
  return openDefaultDatabaseLogging(logger(), purpose);
}

bool hasReadings(Database& database) {
  return database.objects<Weight>().first().has_value();
}

Predicate notAfterTomorrow() {
  return FieldRef("measurementLocalDate") <= Value(startOfTomorrowLocalMilliseconds());
}

// The newest kept reading of a weight above 0, measured not after T.
double latestPositiveWeight(Database& database) {
  auto latest =
      database.objects<Weight>()
          .filter(FieldRef("isDeleted") != Value(true) && FieldRef("isDiscarded") == Value(false) &&
                  notAfterTomorrow() && FieldRef("measurement") > Value(0.0))
          .sorted("measurementLocalDate", false)
          .first();
  return latest ? latest->measurement() : 0;
}

// The user's filtering tolerance in kilograms; -1 when filtering is off or not set up.
double filteringTolerance(Database& database) {
  auto profile = WeightProfile::current(database);
  if (!profile || !profile->isWeightFilteringActive || profile->weightRange == -1)
    return -1;
  return static_cast<double>(profile->weightRange);
}

// Whether a weight lies beyond the tolerance around the latest one. Compared in grams: in binary
// 64.4 - 5 is a little above 59.4, and a reading exactly at the tolerance is kept.
bool outsideTolerance(double kilograms, double latest, double tolerance) {
  const auto grams = [](double kg) { return std::llround(kg * 1000); };
  if (!std::isfinite(kilograms) || !std::isfinite(latest) || std::fabs(kilograms) > 1e12 ||
      std::fabs(latest) > 1e12 || std::fabs(tolerance) > 1e12)
    return kilograms > latest + tolerance || kilograms < latest - tolerance;
  const int64_t difference = grams(kilograms) - grams(latest);
  return difference > grams(tolerance) || difference < -grams(tolerance);
}

bool isFilteringScale(const std::optional<platform::Dictionary>& deviceInformation) {
  if (!deviceInformation)
    return false;
  std::string name =
      DownloadedRecords::text(deviceInformation->get("VELMODeviceInformationLocalNameKey"));
  for (auto& c : name)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  const int32_t included = Util::getDeviceGroupIncludedId(name);
  const Value group = Util::getDeviceGroupIds(name).get(Util::deviceGroupIDKey);
  return (group.isNumber() ? group.longLongValue() : DownloadedRecords::leadingInteger(group)) ==
             1 &&
         (included == 530 || included == 531);
}

}  // namespace

WeightDataManager& WeightDataManager::shared() {
  static WeightDataManager* manager = new WeightDataManager;
  return *manager;
}

// --- Queries ---

std::any WeightDataManager::latestReading() {
  auto database = openDefault("latest reading");
  if (!database)
    return {};
  auto latest = fetchLatestReading(false, *database);
  return latest ? std::any(*latest) : std::any();
}

std::optional<Weight> WeightDataManager::fetchLatestReading(bool includeDiscarded,
                                                            Database& database) {
  Predicate predicate = FieldRef("isDeleted") != Value(true) && notAfterTomorrow();
  if (!includeDiscarded)
    predicate = predicate && FieldRef("isDiscarded") != Value(true);
  return database.objects<Weight>().filter(predicate).sorted("measurementLocalDate", false).first();
}

std::optional<std::vector<Weight>> WeightDataManager::fetchReadings(bool ascending,
                                                                    bool includeDeleted,
                                                                    bool discarded,
                                                                    Database& database) {
  Predicate predicate = FieldRef("isDiscarded") == Value(discarded) && notAfterTomorrow();
  if (!includeDeleted)
    predicate = FieldRef("isDeleted") != Value(true) && predicate;
  auto list = database.objects<Weight>()
                  .filter(predicate)
                  .sorted("measurementLocalDate", ascending)
                  .toVector();
  if (list.empty())
    return std::nullopt;
  return list;
}

std::vector<Weight> WeightDataManager::fetchPositiveReadings(bool ascending,
                                                             bool includeDeleted,
                                                             bool discarded) {
  auto database = openDefault("positive readings");
  if (!database)
    return {};
  std::vector<Weight> out;
  for (auto& reading : fetchReadings(ascending, includeDeleted, discarded, *database)
                           .value_or(std::vector<Weight>()))
    if (reading.measurement() > 0)
      out.push_back(std::move(reading));
  return out;
}

std::vector<Weight> WeightDataManager::dashboardWeightReadings() {
  auto database = openDefault("dashboard readings");
  if (!database)
    return {};
  auto results = database->objects<Weight>().filter(
      FieldRef("isDeleted") != Value(true) && FieldRef("isDiscarded") != Value(true) &&
      notAfterTomorrow() && FieldRef("measurement") > Value(0.0));
  auto configuration = RegionAppDisplaySettingsConfiguration::selected();
  if (configuration && configuration->dashboardFeatures.weight == FeatureType::STANDARD) {
    auto newest = results.sorted("measurementLocalDate", false).prefix(10).toVector();
    std::reverse(newest.begin(), newest.end());
    return newest;
  }
  return results.sorted("measurementLocalDate", true).toVector();
}

std::vector<Weight> WeightDataManager::muscleFatDashboardReadings() {
  auto database = openDefault("muscle and fat readings");
  if (!database)
    return {};
  auto newest =
      database->objects<Weight>()
          .filter(FieldRef("isDeleted") != Value(true) && FieldRef("isDiscarded") != Value(true) &&
                  notAfterTomorrow() && FieldRef("measurement") > Value(0.0) &&
                  FieldRef("bodyFatPercentage") > Value(0.0) &&
                  FieldRef("skeletalMusclePercentage") > Value(0.0))
          .sorted("measurementLocalDate", false)
          .prefix(10)
          .toVector();
  std::reverse(newest.begin(), newest.end());
  return newest;
}

std::optional<std::vector<Weight>> WeightDataManager::fetchReadings(int64_t fromMilliseconds,
                                                                    int64_t toMilliseconds,
                                                                    bool ascending,
                                                                    Database& database) {
  const int64_t from = Utilities::localTimestamp(fromMilliseconds);
  const int64_t to = Utilities::localTimestamp(periodEndThroughLastSecond(toMilliseconds));
  if (!hasReadings(database))
    return std::nullopt;
  return database.objects<Weight>()
      .filter(FieldRef("measurementLocalDate") >= Value(from) &&
              FieldRef("measurementLocalDate") <= Value(to) && notAfterTomorrow() &&
              FieldRef("isDeleted") != Value(true) && FieldRef("isDiscarded") != Value(true))
      .sorted("measurementLocalDate", ascending)
      .toVector();
}

std::vector<Weight> WeightDataManager::fetchReadings(platform::Date from,
                                                     platform::Date to,
                                                     bool ascending) {
  auto database = openDefault("readings of a period");
  if (!database)
    return {};
  return fetchReadings(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<Weight>());
}

std::vector<Weight> WeightDataManager::graphReadings(int64_t from,
                                                     int64_t to,
                                                     const std::vector<Weight>& list) {
  if (list.empty())
    return {};
  constexpr __int128 kStep = 8'640'000;
  __int128 low = from;
  __int128 high = to;
  auto inWindow = [&] {
    std::vector<size_t> at;
    for (size_t i = 0; i < list.size(); ++i) {
      const __int128 t = list[i].measurementLocalDate();
      if (t >= low && t <= high)
        at.push_back(i);
    }
    return at;
  };
  auto window = inWindow();
  if (window.empty()) {
    // An empty window is widened by a step on both sides while the list's first reading lies
    // after the widened lower bound and its last before the widened upper bound. Both conditions
    // only get easier as the window grows, so when the first widening is allowed every later one
    // is, and the answer is the window widened by the fewest steps that reach a reading.
    const __int128 first = list.front().measurementLocalDate();
    const __int128 last = list.back().measurementLocalDate();
    if (!(low - kStep < first && last < high + kStep))
      return {};
    __int128 steps = -1;
    for (const auto& reading : list) {
      const __int128 t = reading.measurementLocalDate();
      const __int128 distance = t < low ? low - t : t - high;
      const __int128 n = (distance + kStep - 1) / kStep;
      if (steps < 0 || n < steps)
        steps = n;
    }
    low -= steps * kStep;
    high += steps * kStep;
    window = inWindow();
  }
  auto firstWith = [&](int64_t t) {
    size_t i = 0;
    while (list[i].measurementLocalDate() != t)
      ++i;
    return i;
  };
  std::vector<Weight> out;
  const size_t head = firstWith(list[window.front()].measurementLocalDate());
  if (head > 0)
    out.push_back(list[head - 1]);
  for (size_t i : window)
    out.push_back(list[i]);
  const size_t tail = firstWith(list[window.back()].measurementLocalDate());
  if (tail + 1 < list.size())
    out.push_back(list[tail + 1]);
  return out;
}

std::optional<Weight> WeightDataManager::fetchReading(int64_t measurementLocalDate,
                                                      Database& database) {
  return database.objects<Weight>()
      .filter(FieldRef("measurementLocalDate") == Value(measurementLocalDate))
      .first();
}

std::optional<Weight> WeightDataManager::fetchReading(int64_t startDate,
                                                      bool exact,
                                                      Database& database) {
  if (exact)
    return Weight::reading(startDate, database);
  return database.objects<Weight>().filter(decimalPrefixPredicate("startDate", startDate)).first();
}

platform::Array WeightDataManager::fetchUnsyncedReadings(int64_t limit, bool historic) {
  platform::Array out;
  if (limit == 0)
    return out;
  auto database = openDefault("readings to upload");
  if (!database)
    return out;
  auto provider = std::make_shared<RealmProvider>(database);
  const int64_t since = lastSyncTimestamp(VitalDataCategory::weight);
  std::any found;
  if (historic) {
    WeightDBRepository repository(provider);
    auto result = repository.fetchUnsyncedData(since);
    if (result)
      found = *result;
  } else {
    WeightNHDBRepository repository(provider);
    auto result = repository.fetchUnsyncedData(since);
    if (result)
      found = *result;
  }
  const auto* results = std::any_cast<platform::db::Results<Weight>>(&found);
  if (!results)
    return out;
  auto selected = limit > 0 ? results->prefix(static_cast<size_t>(limit)) : *results;
  for (const auto& reading : selected.toVector()) {
    PendingSync::handOut("Weight", Value(reading.startDate()), reading.updatedTimestamp());
    out.push_back(Value(reading.uploadDictionary()));
  }
  return out;
}

platform::Dictionary WeightDataManager::singleUploadRecord(const Weight& reading) {
  PendingSync::handOut("Weight", Value(reading.startDate()), reading.updatedTimestamp());
  return reading.uploadDictionary();
}

bool WeightDataManager::hasUnsyncedReadings() {
  auto database = openDefault("readings to upload");
  if (!database)
    return false;
  WeightNHDBRepository repository(std::make_shared<RealmProvider>(database));
  auto result = repository.fetchUnsyncedData(lastSyncTimestamp(VitalDataCategory::weight));
  if (!result)
    return false;
  const auto* results = std::any_cast<platform::db::Results<Weight>>(&*result);
  return results && results->first().has_value();
}

std::string WeightDataManager::bmiCategory(const std::optional<Weight>& reading) {
  if (!reading || !(reading->bmi() >= 0))
    return "--";
  const double bmi = reading->bmi();
  if (bmi < 18.5)
    return localized("def_underweight");
  if (bmi <= 24.9)
    return localized("def_normal");
  if (bmi <= 29.9)
    return localized("def_overweight");
  return localized("def_obese");
}

// --- Writes ---

std::optional<Weight> WeightDataManager::save(Weight reading, bool markSynced, Database& database) {
  auto written = database.write([&] { reading.save(database, markSynced); });
  if (!written) {
    logger().error("A reading was not stored: " + written.error().localizedDescription());
    return std::nullopt;
  }
  return reading;
}

platform::Result<size_t> WeightDataManager::writeTransferred(Database& database,
                                                             std::vector<Weight>& readings,
                                                             bool historic,
                                                             bool filteringScale) {
  size_t stored = 0;
  auto committed = database.writeSilently([&] {
    for (auto& reading : readings) {
      if (historic) {
        if (WeightDataManager::shared().fetchReading(reading.measurementLocalDate(), database))
          continue;
        reading.setIsHistoricData(true);
      }
      // A start stored already keeps the stored reading (its note, deletion and sync state).
      if (database.object<Weight>(Value(reading.startDate())))
        continue;
      if (filteringScale) {
        const double tolerance = filteringTolerance(database);
        const double latest = latestPositiveWeight(database);
        if (latest != 0 && tolerance != -1)
          reading.setIsDiscarded(outsideTolerance(reading.measurement(), latest, tolerance));
      }
      if (reading.startDate() == 0)
        reading.setIsDeleted(true);
      reading.save(database, false);
      ++stored;
    }
  });
  if (!committed)
    return platform::fail(committed.error());
  return stored;
}

bool WeightDataManager::saveTransferredReadings(
    const std::vector<WeightVitalDataModel>& models,
    const std::optional<platform::Dictionary>& deviceInformation,
    bool historic,
    TransferWriter::Completion written) {
  const bool filteringScale = isFilteringScale(deviceInformation);
  std::vector<Weight> readings;
  readings.reserve(models.size());
  for (const auto& model : models) {
    Weight reading(model, deviceInformation);
    if (reading.bmi() < 0) {
      // Pounds only when the scale sent them, else the kilograms.
      double kilograms = -1;
      if (reading.weightInLbs() > 0)
        kilograms = Util::conversionKgLbsStLb(Util::unitPound, Util::unitKilogram, 0,
                                              static_cast<float>(reading.weightInLbs()));
      else if (reading.measurement() > 0)
        kilograms = reading.measurement();
      reading.setBmi(kilograms > 0 ? Weight::calculateBMI(kilograms) : -1);
    }
    readings.push_back(std::move(reading));
  }
  TransferWriter::runInBackground(
      [readings = std::move(readings), historic,
       filteringScale](Database& database) mutable -> platform::Result<void> {
        auto outcome = writeTransferred(database, readings, historic, filteringScale);
        if (!outcome)
          return platform::fail(outcome.error());
        return {};
      },
      [written = std::move(written)](platform::Result<void> committed) {
        if (!committed)
          logger().error("A transfer's readings were not stored: " +
                         committed.error().localizedDescription());
        if (written)
          written(committed);
      });
  return !models.empty();
}

bool WeightDataManager::saveDownloadedReadings(const platform::Array& downloaded,
                                               bool markSynced,
                                               bool healthAppSynced) {
  if (downloaded.empty())
    return true;
  auto database = openDefault("downloaded readings");
  if (!database)
    return false;
  std::vector<const platform::Dictionary*> readings;
  readings.reserve(downloaded.size());
  for (const auto& item : downloaded) {
    const auto* dictionary = item.asDictionary();
    if (!dictionary)
      continue;
    if (!Utilities::integerValue(*dictionary, "measurementDate")) {
      logger().warning("A downloaded reading without an integer measurementDate was skipped");
      continue;
    }
    readings.push_back(dictionary);
  }
  // Inside the caller's write transaction.
  auto store = [&](const platform::Dictionary& dictionary) {
    Weight reading(dictionary);
    reading.setIsHealthAppSynced(healthAppSynced);
    auto stored = database->object<Weight>(Value(reading.startDate()));
    const auto modified = DownloadedRecords::cloudModified(dictionary);
    // A local change waiting for upload that is newer than the cloud's copy stays.
    if (stored && stored->syncTimestamp() < stored->updatedTimestamp() &&
        (!modified || *modified <= stored->updatedTimestamp()))
      return;
    if (stored && modified && *modified > stored->updatedTimestamp())
      reading.setUpdatedTimestamp(*modified);
    reading.save(*database, markSynced);
  };
  // The page goes in one transaction; when it fails, each reading is stored on its own so that
  // one that cannot be written leaves the others stored.
  if (database->write([&] {
        for (const auto* dictionary : readings)
          store(*dictionary);
      }))
    return true;
  bool allStored = true;
  for (const auto* dictionary : readings) {
    auto written = database->write([&] { store(*dictionary); });
    if (!written) {
      logger().error("A downloaded reading was not stored: " +
                     written.error().localizedDescription());
      allStored = false;
    }
  }
  return allStored;
}

void WeightDataManager::saveMigratedReadings(const std::vector<Weight>& readings,
                                             TransferWriter::Completion written) {
  // A reading is told apart by its moment: two readings of the hour repeated when daylight saving
  // ends share a local time.
  TransferWriter::writeCopiesInBackground(readings, std::string("startDate"), std::move(written));
}

void WeightDataManager::markReadingsSynced(const platform::Array& results, bool clearHistoric) {
  const auto named = PendingSync::takeHandedOutStarts("Weight", results);
  if (named.empty())
    return;
  auto database = openDefault("mark uploaded readings");
  if (!database)
    return;
  const int64_t now = currentTimeMilliseconds();
  auto written = database->write([&] {
    for (const auto& [start, handed] : named) {
      auto stored = database->object<Weight>(Value(start));
      // Changed while its batch was in flight: it stays pending.
      if (!stored || stored->updatedTimestamp() != handed)
        continue;
      if (clearHistoric)
        stored->setIsHistoricData(false);
      stored->setSyncTimestamp(now);
    }
  });
  if (!written)
    logger().error("Uploaded readings were not marked: " + written.error().localizedDescription());
}

}  // namespace vantaline
