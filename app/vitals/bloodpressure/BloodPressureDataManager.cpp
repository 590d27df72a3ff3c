#include "vitals/bloodpressure/BloodPressureDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "data/PPWData.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "platform/db/Database.h"
#include "platform/db/Projection.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/BloodPressureAHDBRepository.h"
#include "vitals/bloodpressure/BloodPressureDBRepository.h"
#include "vitals/bloodpressure/BloodPressureNHDBRepository.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/PPWDBRepository.h"

namespace vantaline {

namespace bloodpressuremanager {

using platform::Value;

constexpr const char* kUnit = "Vantaline/BloodPressure";
constexpr const char* kKind = "BloodPressure";

void logFailure(const std::string& what, const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, kUnit, what + ": " + error.description());
}

std::shared_ptr<platform::db::Database> openDefault(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    logFailure(std::string("The database could not be opened to ") + purpose, database.error());
    return nullptr;
  }
  return *database;
}

// An integer within the 64-bit range, not a boolean.
std::optional<int64_t> wholeInteger(const Value& value) {
  if (value.kind() == Value::Kind::Int)
    return value.longLongValue();
  if (value.kind() == Value::Kind::UInt &&
      value.unsignedLongLongValue() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return value.longLongValue();
  return std::nullopt;
}

// The region asks for consent before pulse-wave AFib readings may be averaged.
// Sum / n rounded to the nearest integer, halves away from zero; 0 for no values.
double roundedMean(double sum, size_t n) {
  return n == 0 ? 0.0 : std::round(sum / static_cast<double>(n));
}

// The sub-readings ascending by consecutiveMeasurement (equal numbers keep their order).
// What an average reads of one stored Quorel member, as a typed member would read it: the stored
// value, else the field's initial value; a number for the counts, text for the series.
struct QuorelMemberValues {
  int64_t systolic = 0;
  int64_t diastolic = 0;
  bool ppwAFib = false;
};

QuorelMemberValues quorelMember(const platform::Value& stored) {
  static const platform::db::SchemaPtr schema = BloodPressureWithQuorel::schema();
  const platform::Dictionary* fields = stored.asDictionary();
  auto field = [&](std::string_view name) -> platform::Value {
    if (fields)
      if (const platform::Value* value = fields->find(name))
        return *value;
    auto index = schema->fieldIndex(name);
    return index ? schema->initialValue(*index) : platform::Value();
  };
  auto number = [&](std::string_view name) {
    const platform::Value value = field(name);
    return value.isNumber() ? value.longLongValue() : int64_t{0};
  };
  QuorelMemberValues values;
  values.systolic = number("systolic");
  values.diastolic = number("diastolic");
  const platform::Value series = field("deviceSeries");
  values.ppwAFib = series.isString() && *series.asString() == "ppw" &&
                   number("atrialFibrillationDetection") >= 1;
  return values;
}

std::vector<BloodPressureWithQuorel> byMeasurementNumber(
    std::vector<BloodPressureWithQuorel> list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.consecutiveMeasurement() < b.consecutiveMeasurement();
  });
  return list;
}

// The last n elements of the list (all when shorter; none for a negative n).
template <class T>
std::vector<T> lastElements(std::vector<T> list, int64_t n) {
  const size_t keep = n < 0 ? 0 : static_cast<size_t>(n);
  if (list.size() > keep)
    list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(keep));
  return list;
}

}  // namespace bloodpressuremanager

namespace bpm = bloodpressuremanager;

BloodPressureDataManager& BloodPressureDataManager::shared() {
  static BloodPressureDataManager* manager = new BloodPressureDataManager;
  return *manager;
}

// --- Building and saving ---

std::vector<BloodPressure> BloodPressureDataManager::makeReadings(
    const std::vector<BloodPressureVitalDataModel>& vitalData,
    const platform::Array& records,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool fromRecords) {
  std::vector<BloodPressure> built;
  if (fromRecords && !records.empty()) {
    auto database = bpm::openDefault("compare downloaded readings");
    for (const auto& record : records)
      if (const auto* dictionary = record.asDictionary())
        if (auto reading = newerReading(*dictionary, database.get()))
          built.push_back(*reading);
  } else {
    built.reserve(vitalData.size());
    for (const auto& model : vitalData)
      built.emplace_back(model, deviceInfo);
  }
  std::stable_sort(built.begin(), built.end(), [](const BloodPressure& a, const BloodPressure& b) {
    return a.measurementLocalDate() > b.measurementLocalDate();
  });
  std::vector<BloodPressure> result;
  for (auto& reading : built)
    groupQuorelReading(reading, result);
  for (auto& reading : result)
    averageQuorelReading(reading);
  return result;
}

std::optional<BloodPressure> BloodPressureDataManager::newerReading(
    const platform::Dictionary& record) {
  auto database = bpm::openDefault("compare a downloaded reading");
  return newerReading(record, database.get());
}

std::optional<BloodPressure> BloodPressureDataManager::newerReading(
    const platform::Dictionary& record,
    platform::db::Database* database) {
  if (record.empty())
    return std::nullopt;
  const auto startDate = bpm::wholeInteger(record.get("measurementDate"));
  const auto modified = bpm::wholeInteger(record.get("modifiedDate"));
  if (!startDate || !modified)
    return std::nullopt;
  std::optional<BloodPressure> stored;
  if (database)
    stored = database->object<BloodPressure>(platform::Value(*startDate));
  if (stored && stored->updatedTimestamp() >= *modified)
    return std::nullopt;
  BloodPressure reading(record, false);
  if (stored || reading.updatedTimestamp() < *modified)
    reading.setUpdatedTimestamp(*modified);
  return reading;
}

platform::Result<bool> BloodPressureDataManager::writeTransferred(
    platform::db::Database& database,
    std::vector<BloodPressure>& readings,
    bool readAllData,
    const TransferWriter::RecordHook& afterEach) {
  bool written = false;
  const auto modifier = BloodPressureSyncTimeModifierCase::make(database.shared_from_this());
  auto committed = database.writeSilently([&] {
    const int64_t now = currentTimeMilliseconds();
    for (size_t i = 0; i < readings.size(); ++i) {
      auto& reading = readings[i];
      if (readAllData) {
        if (BloodPressure::fetch(reading.measurementLocalDate(), database))
          continue;
        if (auto stored = BloodPressure::findReading(reading.startDate(), true, database)) {
          // Met again by a read-all transfer: the stored values stay, the reading is uploaded
          // again.
          stored->setUpdatedTimestamp(now);
          modifier.modifySyncTime(*stored);
          written = true;
          if (afterEach)
            afterEach(i);
          continue;
        }
        reading.setIsHistoricData(true);
      }
      // A reading without a usable time is kept, out of the history.
      if (reading.startDate() == 0)
        reading.setIsDeleted(true);
      if (BloodPressure::fetch(reading.measurementLocalDate(), database))
        continue;
      modifier.modifySyncTime(reading);
      database.add(reading, platform::db::UpdatePolicy::all);
      written = true;
      if (afterEach)
        afterEach(i);
    }
  });
  if (!committed)
    return platform::fail(committed.error());
  return written;
}

void BloodPressureDataManager::saveTransferredReadings(
    const std::vector<BloodPressureVitalDataModel>& models,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool readAllData,
    std::function<void(platform::Result<bool>)> completion) {
  auto readings = makeReadings(models, {}, deviceInfo, false);
  if (readings.empty()) {
    // Answered on the queue all the same, after the writes queued before.
    TransferWriter::queue()->async([completion = std::move(completion)] {
      if (completion)
        completion(false);
    });
    return;
  }
  auto written = std::make_shared<bool>(false);
  TransferWriter::runInBackground(
      [readings = std::move(readings), readAllData,
       written](platform::db::Database& database) mutable -> platform::Result<void> {
        auto outcome = writeTransferred(database, readings, readAllData, nullptr);
        if (!outcome)
          return platform::fail(outcome.error());
        *written = *outcome;
        return {};
      },
      [written, completion = std::move(completion)](platform::Result<void> committed) {
        if (!committed)
          bpm::logFailure("A transfer's readings were not stored", committed.error());
        if (!completion)
          return;
        if (committed)
          completion(*written);
        else
          completion(platform::fail(committed.error()));
      });
}

void BloodPressureDataManager::saveMigratedReadings(const std::vector<BloodPressure>& readings,
                                                    TransferWriter::Completion written) {
  TransferWriter::writeCopiesInBackground(readings, std::string("startDate"), std::move(written));
}

void BloodPressureDataManager::saveReadingsOneByOne(std::vector<BloodPressure> readings,
                                                    std::function<void()> completion) {
  auto database = readings.empty() ? nullptr : bpm::openDefault("store readings one by one");
  size_t next = 0;
  while (database && next < readings.size()) {
    BloodPressure reading = readings[next++];
    if (BloodPressure::fetch(reading.measurementLocalDate(), *database))
      continue;
    BloodPressure toStore = reading;
    if (auto stored = BloodPressure::findReading(reading.startDate(), true, *database)) {
      toStore = BloodPressure(stored->detachedCopy());
      toStore.setUpdatedTimestamp(currentTimeMilliseconds());
      toStore.setSyncTimestamp(0);
    }
    readings.erase(readings.begin(), readings.begin() + static_cast<std::ptrdiff_t>(next));
    BloodPressure::saveAsync(
        toStore, [rest = std::move(readings), completion = std::move(completion)](bool) mutable {
          BloodPressureDataManager::shared().saveReadingsOneByOne(std::move(rest),
                                                                  std::move(completion));
        });
    return;
  }
  // Done (or nothing can be stored): answered once, on the main queue.
  platform::DispatchQueue::main()->async([completion = std::move(completion)] {
    if (completion)
      completion();
  });
}

void BloodPressureDataManager::saveDownloadedReadings(
    const std::vector<BloodPressureVitalDataModel>& vitalData,
    const platform::Array& records,
    bool synced,
    bool historic,
    std::function<void(bool)> completion) {
  auto readings = makeReadings(vitalData, records, std::nullopt, true);
  for (auto& reading : readings) {
    if (synced)
      reading.setSyncTimestamp(reading.updatedTimestamp());
    if (historic)
      reading.setSyncTimestamp(0);
    reading.setIsHealthAppHistoricData(historic);
  }
  auto allStored = std::make_shared<bool>(true);
  TransferWriter::runInBackground(
      [readings = std::move(readings),
       allStored](platform::db::Database& database) mutable -> platform::Result<void> {
        const auto modifier = BloodPressureSyncTimeModifierCase::make(database.shared_from_this());
        // Inside a write transaction.
        auto store = [&](BloodPressure& reading) {
          auto stored = database.object<BloodPressure>(platform::Value(reading.startDate()));
          // Changed here after the cloud's copy, or changed here and not yet sent (a diary entry,
          // a note, a deletion): the local change stays and goes up with the next upload.
          if (stored && (stored->updatedTimestamp() >= reading.updatedTimestamp() ||
                         (stored->syncTimestamp() >= 0 &&
                          stored->updatedTimestamp() > stored->syncTimestamp())))
            return;
          if (stored)
            reading.setIsHealthAppSynced(stored->isHealthAppSynced());
          modifier.modifySyncTime(reading);
          database.add(reading, platform::db::UpdatePolicy::all);
        };
        // The page goes in one transaction; when it fails, each reading is written on its own
        // (from a copy, the failed transaction having taken it in) so that one that cannot be
        // written leaves the others stored.
        if (database.writeSilently([&] {
              for (auto& reading : readings)
                store(reading);
            }))
          return {};
        for (auto& reading : readings) {
          BloodPressure copy(reading.detachedCopy());
          auto written = database.writeSilently([&] { store(copy); });
          if (!written) {
            bpm::logFailure("A downloaded reading was not stored", written.error());
            *allStored = false;
          }
        }
        return {};
      },
      [allStored, completion = std::move(completion)](platform::Result<void> opened) {
        if (!opened)
          bpm::logFailure("Downloaded readings were not stored", opened.error());
        platform::DispatchQueue::main()->async(
            [completion, stored = opened.has_value() && *allStored] {
              if (completion)
                completion(stored);
            });
      });
}

std::any BloodPressureDataManager::latestReading() {
  auto database = bpm::openDefault("read the latest reading");
  if (!database)
    return {};
  if (auto reading = BloodPressure::fetchLatestValidReading(*database))
    return *reading;
  return {};
}

// --- Quorel grouping and averages ---

void BloodPressureDataManager::groupQuorelReading(BloodPressure reading,
                                                  std::vector<BloodPressure>& result) {
  const int64_t number = reading.consecutiveMeasurement();
  if (number < 1 || reading.isManual()) {
    result.push_back(reading);
    return;
  }
  const auto subReading = BloodPressureWithQuorel::copying(reading);
  auto startGroup = [&] {
    auto list = reading.quorel();
    list.push_back(subReading);
    reading.setQuorel(list);
    reading.setConsecutiveMeasurement(0);
    result.push_back(reading);
  };
  if (result.empty())
    return startGroup();
  BloodPressure& last = result.back();
  auto members = last.quorel();
  const int64_t lastNumber = members.empty() ? 0 : members.back().consecutiveMeasurement();
  if (number >= lastNumber || reading.deviceLocalName() != last.deviceLocalName() ||
      std::any_of(members.begin(), members.end(),
                  [&](const auto& m) { return m.consecutiveMeasurement() == number; }))
    return startGroup();
  members.insert(members.begin(), subReading);
  last.setQuorel(members);
  mergeDetectionFlags(&last, subReading);
}

void BloodPressureDataManager::mergeDetectionFlags(BloodPressure* head,
                                                   const BloodPressure& subReading) {
  if (!head)
    return;
  for (auto field : {BloodPressure::kPositioningIndicator, BloodPressure::kMovementFlag,
                     BloodPressure::kIrregularFlag, BloodPressure::kCuffFlag,
                     BloodPressure::kIrregularPulseDetection, BloodPressure::kMovementDetection,
                     BloodPressure::kCuffWrapDetection, BloodPressure::kPositionDetection})
    if (head->integer(field) < subReading.integer(field))
      head->set(field, platform::Value(subReading.integer(field)));
}

void BloodPressureDataManager::averageQuorelReading(BloodPressure& reading) {
  auto members = reading.quorel();
  if (members.empty())
    return;
  const bool errorSeries = std::any_of(members.begin(), members.end(), [](const auto& m) {
    return m.systolic() == 0 && m.diastolic() == 0 && m.pulse() == 0;
  });
  if (errorSeries) {
    for (auto& member : members) {
      member.setSystolic(0);
      member.setDiastolic(0);
      member.setPulse(0);
    }
    reading.setQuorel(members);
  }
  const auto& last = members.back();
  if (errorSeries ||
      (reading.systolic() == last.systolic() && reading.diastolic() == last.diastolic())) {
    const std::vector<BloodPressure> list(members.begin(), members.end());
    const auto average = averageOfReadings(list);
    reading.setSystolic(static_cast<int64_t>(average.systolic));
    reading.setDiastolic(static_cast<int64_t>(average.diastolic));
    reading.setAtrialFibrillationDetection(average.afib ? 1 : 0);
    const int64_t cuff = hasProperCuffWrap(list) ? 0 : 1;
    reading.setCuffFlag(cuff);
    reading.setCuffWrapDetection(cuff);
  }
  double pulses = 0;
  for (const auto& member : members)
    pulses += static_cast<double>(member.pulse());
  reading.setPulse(static_cast<int64_t>(bpm::roundedMean(pulses, members.size())));
}

bool BloodPressureDataManager::hasProperCuffWrap(const std::vector<BloodPressure>& readings) {
  return std::any_of(readings.begin(), readings.end(), [](const BloodPressure& r) {
    return r.cuffFlag() == 0 && r.cuffWrapDetection() == 0;
  });
}

bool BloodPressureDataManager::isPPWAFibReading(const BloodPressure& reading) {
  return reading.deviceSeries() == "ppw" && reading.atrialFibrillationDetection() >= 1;
}

BloodPressureAverage BloodPressureDataManager::averageOfReadings(
    const std::vector<BloodPressure>& readings) {
  const bool rule = regionRequiresPPWConsent();
  BloodPressureAverage average;
  average.afib = std::any_of(readings.begin(), readings.end(), isPPWAFibReading);
  double systolic = 0;
  double diastolic = 0;
  size_t n = 0;
  auto take = [&](const BloodPressure& r) {
    systolic += static_cast<double>(r.systolic());
    diastolic += static_cast<double>(r.diastolic());
    ++n;
  };
  for (const auto& reading : readings) {
    // The members are read in place (only what the average needs); their order does not change
    // the sums of whole numbers.
    const platform::Array* members = reading.value(BloodPressure::kQuorel).asArray();
    const bool hasMembers =
        members && std::any_of(members->begin(), members->end(),
                               [](const platform::Value& member) { return member.isDictionary(); });
    if (!hasMembers) {
      if (!(rule && isPPWAFibReading(reading)))
        take(reading);
      continue;
    }
    if (rule && std::any_of(members->begin(), members->end(), [](const platform::Value& member) {
          return bpm::quorelMember(member).ppwAFib;
        }))
      continue;
    for (const platform::Value& member : *members) {
      if (!member.asDictionary())
        continue;
      const auto values = bpm::quorelMember(member);
      systolic += static_cast<double>(values.systolic);
      diastolic += static_cast<double>(values.diastolic);
      ++n;
    }
  }
  average.systolic = bpm::roundedMean(systolic, n);
  average.diastolic = bpm::roundedMean(diastolic, n);
  return average;
}

BloodPressureAverage BloodPressureDataManager::averageOfRange(platform::Date from,
                                                              platform::Date to,
                                                              bool requireMinimum) {
  const auto list = fetchReadings(from, to, false, false, false);
  const bool afib = std::any_of(list.begin(), list.end(), isPPWAFibReading);
  if (requireMinimum && static_cast<int64_t>(list.size()) < minimumBPReadingForAverage)
    return {afib, 120, 80};
  auto average = averageOfReadings(list);
  average.afib = afib;
  return average;
}

void BloodPressureDataManager::expandQuorelReadings(
    const std::vector<BloodPressure>& readings,
    int64_t limit,
    const std::function<void(std::vector<BloodPressure>)>& completion) {
  std::vector<BloodPressure> expanded;
  for (const auto& reading : bpm::lastElements(readings, limit)) {
    auto members = reading.quorel();
    if (members.empty()) {
      expanded.push_back(reading);
      continue;
    }
    for (const auto& member : bpm::byMeasurementNumber(std::move(members)))
      expanded.push_back(member);
  }
  if (completion)
    completion(bpm::lastElements(std::move(expanded), limit));
}

int64_t BloodPressureDataManager::lastQuorelSubReadingStartDate(const BloodPressure& reading) {
  auto members = bpm::byMeasurementNumber(reading.quorel());
  return members.empty() ? 0 : members.back().startDate();
}

void BloodPressureDataManager::hasRepeatedPPWAFib(const std::vector<BloodPressure>& readings,
                                                  const std::function<void(bool)>& completion) {
  int found = 0;
  for (const auto& reading : readings) {
    if (reading.deviceSeries() == "ppw" && reading.atrialFibrillationDetection() > 0)
      ++found;
    if (found >= 3)
      break;
  }
  if (completion)
    completion(found >= 2);
}

// --- Queries, upload state and pulse-wave data ---

std::vector<BloodPressure> BloodPressureDataManager::fetchReadings(platform::Date from,
                                                                   platform::Date to,
                                                                   bool ascending,
                                                                   bool includeNightModeErrors,
                                                                   bool ppwOnly) {
  auto database = bpm::openDefault("read the readings of a period");
  if (!database)
    return {};
  auto results =
      BloodPressure::fetchReadings(milliseconds(from), milliseconds(to), ascending, *database);
  if (!results)
    return {};
  auto selected = *results;
  if (!includeNightModeErrors)
    selected =
        selected.filter(platform::db::field("errorCodeNightMode") == platform::Value(int64_t{0}));
  if (ppwOnly)
    selected = selected.filter(platform::db::field("deviceSeries") == platform::Value("ppw"));
  return std::move(selected).toVector();
}

std::vector<BloodPressure> BloodPressureDataManager::fetchUnlinkedDuetraReadings(
    platform::Date from,
    platform::Date to,
    bool ascending) {
  auto database = bpm::openDefault("read the combined monitor's readings");
  if (!database)
    return {};
  return BloodPressure::fetchUnlinkedDuetraReadings(milliseconds(from), milliseconds(to), ascending,
                                                    *database)
      .value_or(std::vector<BloodPressure>());
}

std::vector<BloodPressure> BloodPressureDataManager::readings(
    const std::vector<BloodPressure>& list,
    int64_t from,
    int64_t to) {
  std::vector<BloodPressure> out;
  for (const auto& reading : list)
    if (reading.measurementLocalDate() >= from && reading.measurementLocalDate() <= to)
      out.push_back(reading);
  return out;
}

platform::Array BloodPressureDataManager::fetchUnsyncedReadings(int64_t limit,
                                                                bool historic,
                                                                bool healthAppHistoric) {
  auto provider = RealmProvider::open();
  if (!provider) {
    bpm::logFailure("The database could not be opened to read the readings to upload",
                    provider.error());
    return {};
  }
  const int64_t tomorrow = BloodPressure::tomorrowBound();
  std::optional<std::vector<BloodPressure>> pending;
  if (healthAppHistoric)
    pending = BloodPressureAHDBRepository(*provider, tomorrow).fetchUnsyncedRecords(limit, 0);
  else if (historic)
    pending = BloodPressureDBRepository(*provider, tomorrow).fetchUnsyncedRecords(limit, 0);
  else
    pending = BloodPressureNHDBRepository(*provider, tomorrow).fetchUnsyncedRecords(limit, 0);
  platform::Array out;
  if (!pending)
    return out;
  out.reserve(pending->size());
  for (const auto& reading : *pending) {
    PendingSync::handOut(bpm::kKind, platform::Value(reading.startDate()),
                         reading.updatedTimestamp());
    out.push_back(platform::Value(reading.toDictionary()));
  }
  return out;
}

platform::Dictionary BloodPressureDataManager::singleUploadRecord(const BloodPressure& reading) {
  PendingSync::handOut(bpm::kKind, platform::Value(reading.startDate()),
                       reading.updatedTimestamp());
  return reading.toDictionary();
}

bool BloodPressureDataManager::hasUnsyncedReadings() {
  auto provider = RealmProvider::open();
  if (!provider) {
    bpm::logFailure("The database could not be opened to look for readings to upload",
                    provider.error());
    return false;
  }
  auto pending = BloodPressureNHDBRepository(*provider).fetchUnsyncedRecords(1, 0);
  return pending && !pending->empty();
}

void BloodPressureDataManager::applySyncResult(bool historic,
                                               bool healthAppHistoric,
                                               const platform::Array& records) {
  const bool clearHistoric = !healthAppHistoric && historic;
  // The readings named by the answers that were handed out for upload, with the updatedTimestamp
  // they had then.
  std::vector<std::pair<int64_t, int64_t>> named;
  named.reserve(records.size());
  for (const auto& item : records) {
    const auto* dictionary = item.asDictionary();
    const auto startDate =
        dictionary ? bpm::wholeInteger(dictionary->get("measurementDate")) : std::nullopt;
    if (!startDate)
      continue;
    if (const auto handedOut = PendingSync::takeHandedOut(bpm::kKind, platform::Value(*startDate)))
      named.emplace_back(*startDate, *handedOut);
  }
  if (named.empty())
    return;
  auto database = bpm::openDefault("record an upload");
  if (!database)
    return;
  const auto modifier = BloodPressureSyncTimeModifierCase::make(database);
  // Only a reading handed out for upload, and unchanged since, counts as uploaded.
  auto mark = [&](int64_t startDate, int64_t handedOut) {
    auto stored = database->object<BloodPressure>(platform::Value(startDate));
    if (!stored || stored->updatedTimestamp() != handedOut)
      return;
    // Later than the change that was uploaded, so the reading leaves the upload selection.
    const int64_t now = std::max(currentTimeMilliseconds(), stored->updatedTimestamp());
    BloodPressure::markUploaded(*stored, now, clearHistoric, healthAppHistoric, modifier);
  };
  // The whole batch: the stored updatedTimestamp of the named readings read in one pass, and those
  // unchanged since they were handed out marked together. The sync-time rule leaves a stored
  // reading's mark as it is, so it has nothing to change here. A reading changed at a time after
  // now keeps its own mark (its updatedTimestamp), written on its own.
  auto markBatch = [&] {
    const int64_t now = currentTimeMilliseconds();
    std::unordered_map<int64_t, int64_t> handedOutOf;
    platform::Array keys;
    keys.reserve(named.size());
    for (const auto& [startDate, handedOut] : named)
      if (handedOutOf.emplace(startDate, handedOut).second)
        keys.push_back(platform::Value(startDate));
    const auto readings = database->objects<BloodPressure>();
    platform::Array unchanged;
    unchanged.reserve(keys.size());
    std::vector<std::pair<int64_t, int64_t>> changedLater;
    platform::db::forEachRow(
        readings.filter(platform::db::field("startDate").in(std::move(keys))),
        {"startDate", "updatedTimestamp"}, {},
        [&](const platform::db::ProjectedRow& row) {
          const int64_t startDate = row.integer(0);
          const auto handedOut = handedOutOf.find(startDate);
          if (handedOut == handedOutOf.end() || row.integer(1) != handedOut->second)
            return;
          if (handedOut->second > now)
            changedLater.emplace_back(startDate, handedOut->second);
          else
            unchanged.push_back(platform::Value(startDate));
        },
        platform::db::RowIds::notRead);
    if (!unchanged.empty()) {
      std::vector<std::pair<std::string, platform::Value>> marks{
          {"syncTimestamp", platform::Value(now)}};
      if (clearHistoric)
        marks.emplace_back("isHistoricData", platform::Value(false));
      if (healthAppHistoric)
        marks.emplace_back("isHealthAppHistoricData", platform::Value(false));
      database->setValues(
          readings.filter(platform::db::field("startDate").in(std::move(unchanged))), marks);
    }
    for (const auto& [startDate, handedOut] : changedLater)
      mark(startDate, handedOut);
  };
  // The batch's marks go in one transaction; when it fails, each reading is tried on its own so
  // that one that cannot be written leaves the others marked.
  auto written = database->writeSilently(markBatch);
  if (written)
    return;
  for (const auto& [startDate, handedOut] : named) {
    auto one = database->writeSilently([&] { mark(startDate, handedOut); });
    if (!one)
      bpm::logFailure("An upload was not recorded", one.error());
  }
}

platform::Array BloodPressureDataManager::fetchLatestPPWData(int64_t limit) {
  auto provider = RealmProvider::open();
  if (!provider) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/PPWData",
                         "The database could not be opened to read the pulse-wave series: " +
                             provider.error().description());
    return {};
  }
  auto series = PPWDBRepository(*provider).fetchUnsyncedRecords(limit < 0 ? 10 : limit, 0);
  platform::Array out;
  if (!series)
    return out;
  for (const auto& record : *series) {
    const platform::Value data = record.toDictionary().get("data");
    if (const auto* list = data.asArray())
      for (const auto& element : *list)
        if (element.isDictionary())
          out.push_back(element);
  }
  return out;
}

void BloodPressureDataManager::deleteUploadedPPWData(const platform::Array& records) {
  for (const auto& item : records) {
    const auto* dictionary = item.asDictionary();
    const auto date =
        dictionary ? bpm::wholeInteger(dictionary->get("measurementDate")) : std::nullopt;
    if (!date)
      continue;
    auto database = platform::db::Database::open();
    if (!database) {
      platform::Log::write(platform::LogLevel::Error, "Vantaline/PPWData",
                           "Error deleting synced PPW entries: " + database.error().description());
      continue;
    }
    if (auto stored = (*database)->object<PPWData>(platform::Value(*date)))
      PPWData::deleteSynced(*stored);
  }
}

}  // namespace vantaline
