// The check, after an upload run, whether records of a category are still unsynced although the
// category's last-upload time says they should be up: GetUnsyncedDataUseCase asks the category's
// repository for its unsynced records since a time; UnsyncedDataErrorUseCase turns a non-empty
// answer into an UnsyncedDataError (case lowerSyncTime) whose description reports the counts and
// times. makeUnsyncedDataErrorUseCase builds the check of a category on an open database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/VitalDataCategory.h"
#include "vitals/sleep/SleepGetUnsyncedDataUse.h"
#include "vitals/temperature/TemperatureGetUnsyncedDataUse.h"

namespace platform::db {
class Database;
}

namespace vantaline {

struct DataSyncEventErrorInfo {
  VitalDataCategory category;
  int numberOfError = 0;
  int64_t vitalSyncTimestamp = 0;
  double lastSyncTimestamp = 0;
  double paginationTimestamp = 0;
};

struct UnsyncedDataError {
  enum class Case { lowerSyncTime };
  Case errorCase = Case::lowerSyncTime;
  DataSyncEventErrorInfo info;

  std::string localizedDescription() const;
};

// What an unsynced query found: how many, and the first one's syncTimestamp.
struct UnsyncedRecords {
  size_t count = 0;
  int64_t firstSyncTimestamp = 0;
};

class GetUnsyncedDataUseCase {
 public:
  virtual ~GetUnsyncedDataUseCase() = default;
  // The category's unsynced records since the time (ms); none when the query failed (the error
  // is logged and recorded).
  virtual std::optional<UnsyncedRecords> unsyncedRecords(int64_t since) const = 0;
};

// Temperature's reader: its own use case, which logs and reports a failed read its own way.
class TemperatureUnsyncedDataReader : public GetUnsyncedDataUseCase {
 public:
  explicit TemperatureUnsyncedDataReader(TemperatureGetUnsyncedDataUse use) : use(std::move(use)) {}
  std::optional<UnsyncedRecords> unsyncedRecords(int64_t since) const override;

  TemperatureGetUnsyncedDataUse use;
};

// Sleep's reader: the sleep use case.
class SleepUnsyncedDataReader : public GetUnsyncedDataUseCase {
 public:
  explicit SleepUnsyncedDataReader(SleepGetUnsyncedDataUse use) : use(std::move(use)) {}
  std::optional<UnsyncedRecords> unsyncedRecords(int64_t since) const override;

  SleepGetUnsyncedDataUse use;
};

class UnsyncedDataErrorUseCase {
 public:
  UnsyncedDataErrorUseCase(VitalDataCategory category,
                           std::shared_ptr<const GetUnsyncedDataUseCase> unsyncedData,
                           double lastSyncTimestamp,
                           double paginationTimestamp)
      : category(category),
        unsyncedData(std::move(unsyncedData)),
        lastSyncTimestamp(lastSyncTimestamp),
        paginationTimestamp(paginationTimestamp) {}

  std::optional<UnsyncedDataError> check() const;

  VitalDataCategory category;
  std::shared_ptr<const GetUnsyncedDataUseCase> unsyncedData;
  double lastSyncTimestamp;
  double paginationTimestamp;
};

// The check of bloodPressure, weight, temperature, bloodOxygen, record, ekg, activity,
// activityAH or sleep on the database, with the
// category's last-upload time and the number stored under its raw value + "NextPageKey"; none
// for the other categories.
std::optional<UnsyncedDataErrorUseCase> makeUnsyncedDataErrorUseCase(
    VitalDataCategory category,
    const std::shared_ptr<platform::db::Database>& database);

}  // namespace vantaline
