/*
 * Sends the average heart rate of ECG recordings to the health store and marks those that were
 * written. An inserted recording triggers exportIfNeeded(), which queues a run; the run hands each
 * recording to exportReading() and goes on when `next` is called. The average comes from the
 * installed EKGHealthAppServices, so install() must precede the first authorised export.
 */
#include "health/EKGHealthAppManager.h"

#include <atomic>

#include "base/MissingService.h"
#include "base/ZKMUUIDs.h"
#include "health/HealthAppManager.h"
#include "health/VitalHealthAppOperations.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

using T = platform::health::SampleTypeIdentifier;

// A function-local static is built on first use, so install() works however early it is called.
std::shared_ptr<EKGHealthAppServices>& installedServices() {
  static std::shared_ptr<EKGHealthAppServices> services;
  return services;
}

void logFailure(const std::string& what, const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, "EKGHealthAppManager",
                       what + ": " + error.localizedDescription());
}

}  // namespace

void EKGHealthAppServices::install(std::shared_ptr<EKGHealthAppServices> services) {
  installedServices() = std::move(services);
}

std::shared_ptr<EKGHealthAppServices> EKGHealthAppServices::shared() {
  return requireService(installedServices(), "EKGHealthAppServices");
}

EKGHealthAppManager& EKGHealthAppManager::shared() {
  // The initialiser runs once, so the reset hook is registered once. The instance is never deleted
  // here, which keeps the pointer captured by the hook valid.
  static EKGHealthAppManager* instance = [] {
    auto* made = new EKGHealthAppManager();
    platform::testing::registerReset("vantaline.EKGHealthAppManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

EKGHealthAppManager::EKGHealthAppManager() : VitalHealthAppManager("EKGHealthAppManager") {}

platform::Dictionary EKGHealthAppManager::makeMetadata() {
  return {{"Manufacturer", sdk::ZKMMakerCompanyName}};
}

void EKGHealthAppManager::exportIfNeeded() {
  if (!HealthAppManager::isSharingAuthorised(T::heartRate))
    return;
  // The first function recognises a run of this export by its dynamic type; the second makes a new
  // one only when it is needed.
  queueOnce(
      [](const platform::Operation& op) {
        return dynamic_cast<const EKGHealthAppOperation*>(&op) != nullptr;
      },
      [] { return std::make_shared<EKGHealthAppOperation>(); });
}

void EKGHealthAppManager::startObservingRecords() {
  if (!HealthAppManager::isSharingAuthorised(T::heartRate))
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    logFailure("Not watching for new recordings: the database did not open", database.error());
    return;
  }
  auto watched = (*database)
                     ->objects<EKGRecord>()
                     .filter(platform::db::FieldRef("isDeleted") != platform::Value(true))
                     .sorted("measurementLocalDate", true);
  // Without a recording there is nothing to watch yet: the next start looks again.
  if (watched.isEmpty())
    return;
  // Only insertions count. Marking a recording as written also changes a watched record, and
  // reacting to that would ask for another export after each successful one.
  keepObservation(watched.observe([](const platform::db::CollectionChange& change) {
    if (change.kind == platform::db::CollectionChange::Kind::update && !change.insertions.empty())
      EKGHealthAppManager::shared().exportIfNeeded();
  }));
}

void EKGHealthAppManager::exportReading(const EKGRecord& record, Next next) {
  std::optional<double> heartRate;
  // Authorisation is checked again because the user can withdraw it while the run waits. The
  // services are asked only after that check, so an unauthorised export does not need them
  // installed.
  if (HealthAppManager::isSharingAuthorised(T::heartRate))
    heartRate = EKGHealthAppServices::shared()->averageHeartRate(record);
  if (!heartRate) {
    next();
    return;
  }
  // The completion keeps the uuid, not the record: it opens the database itself and looks the
  // recording up again, so one removed in the meantime is simply not marked.
  const std::string uuid = record.uuid();
  // The completion captures the writer as well, which keeps it alive until the health store has
  // answered.
  auto writer = std::make_shared<HealthAppManager>();
  // The integer division comes before the cast and drops the milliseconds: 1700000000999 becomes
  // 1700000000 seconds.
  writer->saveQuantitySample(
      T::heartRate, *heartRate,
      platform::Date(static_cast<double>(record.measurementDate() / 1000)), std::nullopt,
      makeMetadata(),
      [writer, uuid, next = std::move(next)](bool ok, std::optional<platform::Error> error) {
        if (ok && !error) {
          if (auto database = platform::db::Database::open(); !database) {
            logFailure("Health-store export not marked", database.error());
          } else if (auto stored = EKGRecord::find(uuid, **database)) {
            auto written =
                (*database)->write([&] { stored->setHealthAppSynced(true, **database); });
            if (!written)
              logFailure("Health-store export not marked", written.error());
          }
        }
        // Outside the success branch, so a failed write or a failed mark does not hold up the
        // recordings that follow.
        next();
      });
}

}  // namespace vantaline
