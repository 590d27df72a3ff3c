/*
 * Fills in the two steps of an export run that differ by vital: choosing the pending records and
 * handing one record to its manager. The base class calls selectPending() once on a global queue,
 * then exportRecord() for one record at a time, each started by the previous record's `next`. For
 * blood pressure and temperature, a database that does not open or a fetch that fails gives an
 * empty list, so the run finishes at once and the records wait for a later run.
 */
#include "health/VitalHealthAppOperations.h"

#include <any>

#include "base/StartOfTomorrow.h"
#include "data/RealmProvider.h"
#include "health/EKGHealthAppManager.h"
#include "health/TemperatureAHNCDBRepository.h"
#include "health/VitalHealthAppManagers.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/BloodPressureAHNCDBRepository.h"

namespace vantaline {

namespace {

template <typename Record>
std::vector<Record> detached(const std::vector<Record>& stored) {
  // The run uses the records after selectPending() has returned and its local provider is gone, so
  // each is copied while the results are still live. The order is kept.
  std::vector<Record> copies;
  copies.reserve(stored.size());
  for (const auto& record : stored)
    copies.emplace_back(record.detachedCopy());
  return copies;
}

void logUnopened(const char* vital, const platform::Error& error) {
  platform::Log::write(
      platform::LogLevel::Error, "HealthAppExport",
      std::string("No ") + vital +
          " export this run: the database did not open: " + error.localizedDescription());
}

}  // namespace

std::vector<BloodPressure> BloodPressureHealthAppOperation::selectPending() {
  auto provider = RealmProvider::open();
  if (!provider) {
    logUnopened("blood-pressure", provider.error());
    return {};
  }
  BloodPressureAHNCDBRepository repository(*provider);
  // measurementLocalDate is a wall-clock time, so the bound is tomorrow's midnight on that clock.
  repository.tomorrowTime = startOfTomorrowLocalMilliseconds();
  auto found = repository.fetchUnsyncedData(0);
  if (!found) {
    logUnopened("blood-pressure", found.error());
    return {};
  }
  // The pointer form of any_cast gives null instead of throwing when another type is held; the run
  // then has nothing to export.
  const auto* results = std::any_cast<platform::db::Results<BloodPressure>>(&*found);
  return results ? detached(results->toVector()) : std::vector<BloodPressure>{};
}

void BloodPressureHealthAppOperation::exportRecord(const BloodPressure& reading,
                                                   std::function<void()> next) {
  // Exactly one branch receives `next`. The manager must call it even on failure, since the run
  // neither advances nor finishes without it.
  if (reading.isDeleted())
    BPHealthAppManager::shared().deleteReading(reading, std::move(next));
  else
    BPHealthAppManager::shared().exportReading(reading, std::move(next));
}

std::vector<BloodOxygen> BloodOxygenHealthAppOperation::selectPending() {
  return detached(BloodOxygen::fetchReadingsPendingHealthApp());
}

void BloodOxygenHealthAppOperation::exportRecord(const BloodOxygen& reading,
                                                 std::function<void()> next) {
  if (reading.isDeleted())
    BloodOxygenHealthAppManager::shared().deleteReading(reading, std::move(next));
  else
    BloodOxygenHealthAppManager::shared().exportReading(reading, std::move(next));
}

std::vector<Temperature> TemperatureHealthAppOperation::selectPending() {
  auto provider = RealmProvider::open();
  if (!provider) {
    logUnopened("temperature", provider.error());
    return {};
  }
  TemperatureAHNCDBRepository repository(*provider);
  auto found = repository.fetchUnsyncedData(0);
  if (!found) {
    logUnopened("temperature", found.error());
    return {};
  }
  const auto* results = std::any_cast<platform::db::Results<Temperature>>(&*found);
  return results ? detached(results->toVector()) : std::vector<Temperature>{};
}

void TemperatureHealthAppOperation::exportRecord(const Temperature& reading,
                                                 std::function<void()> next) {
  if (reading.isDelete())
    TemperatureHealthAppManager::shared().deleteReading(reading, std::move(next));
  else
    TemperatureHealthAppManager::shared().exportReading(reading, std::move(next));
}

std::vector<Sleep> SleepHealthAppOperation::selectPending() {
  return detached(Sleep::fetchHealthAppUnsynced());
}

void SleepHealthAppOperation::exportRecord(const Sleep& night, std::function<void()> next) {
  // A night without length is not a sample the store takes: passed over, left as it is.
  if (night.startDate() >= night.endDate()) {
    // Called directly, so several such nights in a row nest one call chain inside another. Nothing
    // is marked here, so the night stays pending and later runs meet it again.
    next();
    return;
  }
  SleepHealthAppManager::shared().exportReading(night, std::move(next));
}

std::vector<EKGRecord> EKGHealthAppOperation::selectPending() {
  return detached(EKGRecord::recordsPendingHealthExport());
}

void EKGHealthAppOperation::exportRecord(const EKGRecord& record, std::function<void()> next) {
  // There is no removal branch as for the readings above, because deleted recordings are not
  // selected.
  EKGHealthAppManager::shared().exportReading(record, std::move(next));
}

}  // namespace vantaline
